#include "canvas/model/LayerListArchive.h"
#include "platform/Log.h"
#include "platform/Uuid.h"
#include "tests/canvas/KeyedArchiveFixtures.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// One random change of the kinds that damage files on disk or that an attacker would try.
void mutate(QByteArray& data, std::mt19937& rng) {
    if (data.isEmpty()) {
        data.append(char(rng()));
        return;
    }
    const auto pick = [&](qsizetype n) { return qsizetype(rng() % quint32(n)); };
    switch (rng() % 6) {
    case 0: // bit flip
        data[pick(data.size())] ^= char(1 << (rng() % 8));
        break;
    case 1: // truncation
        data.truncate(pick(data.size()));
        break;
    case 2: { // inserted bytes
        QByteArray junk;
        for (int n = 1 + int(rng() % 8); n > 0; --n)
            junk.append(char(rng()));
        data.insert(pick(data.size() + 1), junk);
        break;
    }
    case 3: { // a 1-byte reference pointed elsewhere: back up the graph, past the end, at nil
        std::vector<qsizetype> uids;
        for (qsizetype i = 8; i + 1 < data.size(); ++i)
            if (uchar(data[i]) == 0x80)
                uids.push_back(i + 1);
        if (!uids.empty())
            data[uids[size_t(pick(qsizetype(uids.size())))]] = char(rng() % 2 ? rng() % 16 : rng());
        break;
    }
    case 4: // the trailer or the offset table just before it
        data[data.size() - 1 - pick(std::min<qsizetype>(data.size(), 96))] = char(rng());
        break;
    default: // any byte
        data[pick(data.size())] = char(rng());
        break;
    }
}

} // namespace

// Whatever the bytes, decode returns, and what it returns is safe to use.
TEST(LayerListArchiveFuzz, MutatedFixturesNeverBreakTheReader) {
    std::vector<QByteArray> seeds;
    for (const QString& file : fixtures::allArchives())
        seeds.push_back(fixtures::read(file));
    ASSERT_GE(seeds.size(), 15u);

    std::mt19937 rng(0x1a7e5);
    LogCapture quiet;
    for (int iteration = 0; iteration < 4000; ++iteration) {
        QByteArray data = seeds[rng() % seeds.size()];
        for (int n = 1 + int(rng() % 4); n > 0; --n)
            mutate(data, rng);
        const auto r = LayerListArchive::decode(data);
        if (!r.ok) {
            EXPECT_TRUE(r.layers.empty()) << iteration;
            EXPECT_FALSE(r.error.isEmpty()) << iteration;
        }
        EXPECT_LE(r.layers.size(), size_t(LayerListArchive::kMaxLayers));
        for (const auto& layer : r.layers) {
            EXPECT_TRUE(Uuid::isUuidString(layer->layerID)) << iteration;
            EXPECT_GE(layer->transparency, 0);
            EXPECT_LE(layer->transparency, 100);
        }
        quiet.clear();
    }
}
