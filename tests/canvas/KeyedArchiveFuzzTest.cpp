#include "document/LayerListArchive.h"
#include "platform/Log.h"
#include "platform/Uuid.h"
#include "tests/canvas/KeyedArchiveFixtures.h"
#include "tests/canvas/PosterlyBinary.h"
#include "tests/support/TestEnv.h"

#include <QtCore/QDir>
#include <QtCore/QJsonDocument>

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

namespace {

// The string objects of a binary property list: where each one's characters start, and how many bytes they
// take.
struct StringObject {
    qsizetype marker, content, bytes;
};

std::vector<StringObject> stringObjects(const QByteArray& data) {
    std::vector<StringObject> found;
    if (data.size() < 8 + 32)
        return found;
    const auto* b = reinterpret_cast<const uchar*>(data.constData());
    const auto be = [&](qsizetype at, int n) {
        quint64 v = 0;
        for (int i = 0; i < n; ++i)
            v = (v << 8) | b[at + i];
        return v;
    };
    const qsizetype trailer = data.size() - 32;
    const int offsetSize = b[trailer + 6];
    const quint64 count = be(trailer + 8, 8), table = be(trailer + 24, 8);
    if (offsetSize < 1 || offsetSize > 8 || table >= quint64(trailer) ||
        count > (quint64(trailer) - table) / quint64(offsetSize))
        return found;
    for (quint64 i = 0; i < count; ++i) {
        const quint64 at = be(qsizetype(table + i * quint64(offsetSize)), offsetSize);
        if (at < 8 || at >= table)
            continue;
        const uchar m = b[at];
        if (m >> 4 != 5 && m >> 4 != 6)
            continue;
        qsizetype content = qsizetype(at) + 1;
        quint64 length = m & 0xF;
        if (length == 0xF) {
            const int n = 1 << (b[content] & 0xF);
            if (b[content] >> 4 != 1 || n > 8 || content + 1 + n > qsizetype(table))
                continue;
            length = be(content + 1, n);
            content += 1 + n;
        }
        const quint64 bytes = length * (m >> 4 == 6 ? 2 : 1);
        if (bytes <= quint64(table) - quint64(content))
            found.push_back({qsizetype(at), content, qsizetype(bytes)});
    }
    return found;
}

// One change inside a string object: a NUL character, a long run of 0xFF, or another marker.
void mutateString(QByteArray& data, std::mt19937& rng) {
    const std::vector<StringObject> strings = stringObjects(data);
    if (strings.empty())
        return mutate(data, rng);
    const StringObject& s = strings[rng() % strings.size()];
    const bool utf16 = uchar(data[s.marker]) >> 4 == 6;
    switch (rng() % 3) {
    case 0: { // U+0000 somewhere in the text
        if (s.bytes == 0)
            break;
        const qsizetype unit = utf16 ? 2 : 1;
        const qsizetype at = s.content + qsizetype(rng() % quint32(s.bytes / unit)) * unit;
        for (qsizetype i = 0; i < unit; ++i)
            data[at + i] = '\0';
        break;
    }
    case 1: { // 0xFF over the text and maybe past it
        const qsizetype at = s.content + (s.bytes ? qsizetype(rng() % quint32(s.bytes)) : 0);
        const qsizetype run = std::min<qsizetype>(8 + qsizetype(rng() % 120), data.size() - at);
        for (qsizetype i = 0; i < run; ++i)
            data[at + i] = char(0xFF);
        break;
    }
    default: { // another kind or length: ASCII and UTF-16 swapped, data, or a length nibble changed
        const uchar m = uchar(data[s.marker]);
        const uchar kinds[] = {uchar(utf16 ? 0x50 : 0x60), 0x40, uchar(m & 0xF0)};
        data[s.marker] = char(kinds[rng() % 3] | (rng() % 2 ? (m & 0xF) : uchar(rng() % 16)));
        break;
    }
    }
}

} // namespace

// The reader as a user meets it: `posterly info` on a folder whose layer list is damaged, in a child
// process, so an abort or a sanitizer report inside a library fails the test like a crash would.
TEST(LayerListArchiveFuzz, PosterlyInfoSurvivesDamagedStringsInAChildProcess) {
    const QString binary = posterly_process::binary();
    ASSERT_FALSE(binary.isEmpty()) << "the posterly binary is not built";
    std::vector<QByteArray> seeds;
    for (const QString& file : fixtures::allArchives())
        seeds.push_back(fixtures::read(file));
    TestEnv env;
    const QString folder = env.documents() + "/design";
    QDir().mkpath(folder);

    // First the case that was found this way: a UTF-16 layer name ending in U+0000 ("Ébauche – \0").
    std::vector<QByteArray> runs;
    {
        QByteArray known = fixtures::read("c_unicode.layers.txt");
        for (const StringObject& s : stringObjects(known))
            if (uchar(known[s.marker]) >> 4 == 6 && s.bytes >= 2) {
                known[s.content + s.bytes - 2] = '\0';
                known[s.content + s.bytes - 1] = '\0';
                break;
            }
        runs.push_back(known);
    }
    std::mt19937 rng(0x5eed0);
    while (runs.size() < 100) {
        QByteArray data = seeds[rng() % seeds.size()];
        for (int n = 1 + int(rng() % 3); n > 0; --n)
            rng() % 4 ? mutateString(data, rng) : mutate(data, rng);
        runs.push_back(data);
    }

    for (std::size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(i);
        QFile f(folder + "/layers.txt");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(runs[i]);
        f.close();
        const posterly_process::Result r = posterly_process::run({"info", folder});
        ASSERT_TRUE(r.finished) << "posterly info crashed or hung; stderr:\n" << r.err.toStdString();
        EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 1) << r.exitCode << "\n" << r.err.toStdString();
        EXPECT_FALSE(r.err.contains("Sanitizer") || r.err.contains("runtime error")) << r.err.toStdString();
        if (r.exitCode == 0) {
            QJsonParseError error;
            QJsonDocument::fromJson(r.out, &error);
            EXPECT_EQ(error.error, QJsonParseError::NoError) << r.out.toStdString();
        }
        if (i == 0) {
            EXPECT_EQ(r.exitCode, 0) << "the sound layers of the known case open";
            EXPECT_TRUE(r.out.contains("NUL")) << "with a warning: " << r.out.toStdString();
        }
    }
}
