/*
 * Tests the cache that keeps the outlines' places between runs. It must hand back the same places
 * whether they are read from the cache file or made again, and make them again whenever a source
 * file's size, time or presence has changed or the file cannot be read whole. Each case changes
 * one thing, then checks that one load computes and rewrites the file and that the next load reads
 * it back.
 */
#include "maps/AreaPlaces.h"
#include "maps/AreaPlacesCache.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

// The outlines' places kept between starts: used while the sources are unchanged, made afresh
// (and kept again) when the file is missing, stale or unreadable, and the same either way.

namespace {
::testing::AssertionResult samePlaces(const std::vector<Place>& a, const std::vector<Place>& b) {
    // Compares every stored field, including each box edge, so a single field lost in the file
    // fails with that place's index.
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << a.size() << " places instead of " << b.size();
    for (std::size_t i = 0; i < a.size(); ++i) {
        const Place &x = a[i], &y = b[i];
        if (x.name != y.name || x.otherNames != y.otherNames || x.region != y.region || x.country != y.country ||
            x.countryCode != y.countryCode || x.latitude != y.latitude || x.longitude != y.longitude ||
            x.population != y.population || x.kind != y.kind || x.box.south != y.box.south ||
            x.box.west != y.box.west || x.box.north != y.box.north || x.box.east != y.box.east ||
            x.area != y.area)
            return ::testing::AssertionFailure() << "place " << i << " (" << x.name.toStdString() << ") differs";
    }
    return ::testing::AssertionSuccess();
}

// Truncates any old contents, so a shorter write never leaves a tail behind.
void put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Values chosen to survive a round trip only if stored exactly: 1.0 / 3 has no short decimal form,
// a box across 180 degrees, a population above the signed 32-bit range and a name in non-Latin
// script.
std::vector<Place> somePlaces() {
    Place country;
    country.name = "Ruritania";
    country.country = "Ruritania";
    country.countryCode = "RU";
    country.kind = PlaceKind::Country;
    country.box = {41.25, 170.5, 44.125, -175.75}; // across 180°
    country.latitude = 42.6875;
    country.longitude = 1.0 / 3;
    country.area = 12345.678901234;
    Place state = country;
    state.name = "Zabaykalsky Krai";
    state.otherNames = QStringList{"Zabaykal'skiy Kray", "Забайкальский край"};
    state.kind = PlaceKind::State;
    state.region = "Ost";
    state.population = 4000000000u;
    return {country, state};
}
} // namespace

TEST(AreaPlacesCache, KeptWhileTheSourcesStayAndMadeAgainOtherwise) {
    QTemporaryDir dir;
    const QStringList sources{dir.filePath("countries.txt"), dir.filePath("states.txt"), dir.filePath("outlines.nc")};
    for (const QString& s : sources)
        put(s, "data");
    // Neither folder exists yet; the first load must make them.
    const QString cache = dir.filePath("cache/sub/area-places.bin"); // its folder is made when needed
    int computed = 0;
    const auto compute = [&] {
        ++computed;
        return somePlaces();
    };
    bool fromCache = true;
    auto load = [&] { return AreaPlacesCache::load(sources, cache, compute, &fromCache); };

    // The first load computes and writes the file; the second reads it, so compute has run exactly
    // once.
    EXPECT_TRUE(samePlaces(load(), somePlaces()));
    EXPECT_FALSE(fromCache);
    EXPECT_TRUE(QFileInfo::exists(cache));
    EXPECT_TRUE(samePlaces(load(), somePlaces()));
    EXPECT_TRUE(fromCache);
    EXPECT_EQ(computed, 1);

    // A copy of a good file, used below to make cut, padded and garbage versions.
    const QByteArray kept = [&] {
        QFile f(cache);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const struct {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"a source grew", [&] { put(sources[2], "more data"); }},
        {"a source changed in place",
         [&] {
             QFile f(sources[0]);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             // Moves the time back a minute while the size stays the same, so a check on size
             // alone would miss the change.
             f.setFileTime(f.fileTime(QFileDevice::FileModificationTime).addSecs(-60),
                           QFileDevice::FileModificationTime);
         }},
        {"a source went", [&] { QFile::remove(sources[1]); }},
        {"the source came back", [&] { put(sources[1], "data"); }},
        {"the file is gone", [&] { QFile::remove(cache); }},
        {"the file is cut short", [&] { put(cache, kept.left(kept.size() / 2)); }},
        {"the file is garbage", [&] { put(cache, QByteArray(kept.size(), 'x')); }},
        {"the file is empty", [&] { put(cache, {}); }},
        {"the file has more after its places", [&] { put(cache, kept + "tail"); }},
    };
    // The changes build on each other, so "the source came back" restores the file removed by the
    // case before it.
    for (const auto& c : cases) {
        computed = 0;
        c.change();
        EXPECT_TRUE(samePlaces(load(), somePlaces())) << c.name;
        EXPECT_FALSE(fromCache) << c.name;
        EXPECT_EQ(computed, 1) << c.name;
        EXPECT_TRUE(samePlaces(load(), somePlaces())) << c.name;
        EXPECT_TRUE(fromCache) << c.name << ": kept again";
        EXPECT_EQ(computed, 1) << c.name;
    }

    // A cache folder that cannot be made: the places still come, made each time.
    put(dir.filePath("blocked"), "a file, not a folder");
    computed = 0;
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(samePlaces(AreaPlacesCache::load(sources, dir.filePath("blocked/area-places.bin"), compute),
                               somePlaces()));
    // Nothing could be kept, so both loads computed the places.
    EXPECT_EQ(computed, 2);
}

// The installed outlines: what the kept file gives back is exactly what reading them gives.
TEST(AreaPlacesCache, TheInstalledPlacesComeBackExactly) {
    // Needs these outline files to be installed; the size check below makes a missing install fail
    // plainly.
    const QStringList sources{"/usr/share/gmt-dcw/dcw-countries.txt", "/usr/share/gmt-dcw/dcw-states.txt",
                              "/usr/share/gmt-dcw/dcw-gmt.nc"};
    QTemporaryDir dir;
    const QString cache = dir.filePath("area-places.bin");
    const auto compute = [&] { return AreaPlaces::load(sources[0], sources[1], sources[2]); };
    bool fromCache = true;
    const std::vector<Place> fresh = AreaPlacesCache::load(sources, cache, compute, &fromCache);
    ASSERT_FALSE(fromCache);
    ASSERT_GT(fresh.size(), 200u) << "the outlines are installed";
    const std::vector<Place> kept = AreaPlacesCache::load(sources, cache, compute, &fromCache);
    EXPECT_TRUE(fromCache);
    EXPECT_TRUE(samePlaces(kept, fresh));
    // The kept file must stay under 1 << 20 bytes, which is 1 MiB.
    EXPECT_LT(QFileInfo(cache).size(), 1 << 20);
}
