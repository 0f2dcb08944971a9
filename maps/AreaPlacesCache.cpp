/*
 * Keeps the places in a binary file made of a magic number, a format number, a stamp for each
 * source file, a count and the records. load reads the file back only when the header and every
 * stamp match and the records end exactly at the end of the file. Otherwise load runs the given
 * computation and writes a new file, but only if the sources did not change during the
 * computation. Writing goes through QSaveFile, so a failed write leaves any earlier file in place.
 */
#include "maps/AreaPlacesCache.h"

#include <QtCore/QDataStream>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtCore/QStandardPaths>
#include <optional>

namespace {
constexpr quint32 kMagic = 0x41524541; // "AREA"
// Raised whenever the computation or the record changes: an older file is then stale.
constexpr quint32 kFormat = 1;
// A count above this marks a damaged file before a vector of that size is allocated.
constexpr quint32 kMostPlaces = 100000;
// Reader and writer both fix the stream version, so the encoding of strings and doubles does not
// move with the Qt release.
constexpr auto kStreamVersion = QDataStream::Qt_6_4;

// A source is compared by path, size and modification time in milliseconds. A missing file has
// size −1 and time 0, so a file that appears or disappears changes its stamp.
struct SourceStamp {
    QString path;
    qint64 size = -1; // -1: missing
    qint64 modified = 0;
    bool operator==(const SourceStamp&) const = default;
};

std::vector<SourceStamp> stampsOf(const QStringList& sources) {
    std::vector<SourceStamp> out;
    for (const QString& path : sources) {
        const QFileInfo info(path);
        SourceStamp s{path};
        if (info.exists()) {
            s.size = info.size();
            s.modified = info.lastModified().toMSecsSinceEpoch();
        }
        out.push_back(s);
    }
    return out;
}

void writeStamps(QDataStream& out, const std::vector<SourceStamp>& stamps) {
    out << quint32(stamps.size());
    for (const SourceStamp& s : stamps)
        out << s.path << s.size << s.modified;
}

// Count and order must both match, since stamps are written in the order the sources are given.
bool stampsMatch(QDataStream& in, const std::vector<SourceStamp>& expected) {
    quint32 n = 0;
    in >> n;
    if (in.status() != QDataStream::Ok || n != expected.size())
        return false;
    for (const SourceStamp& e : expected) {
        SourceStamp s;
        in >> s.path >> s.size >> s.modified;
        if (in.status() != QDataStream::Ok || !(s == e))
            return false;
    }
    return true;
}

void writePlace(QDataStream& out, const Place& p) {
    out << p.name << p.otherNames << p.region << p.country << p.countryCode << p.latitude << p.longitude
        << p.population << qint32(p.kind) << p.box.south << p.box.west << p.box.north << p.box.east << p.area;
}

bool readPlace(QDataStream& in, Place& p) {
    qint32 kind = 0;
    in >> p.name >> p.otherNames >> p.region >> p.country >> p.countryCode >> p.latitude >> p.longitude >>
        p.population >> kind >> p.box.south >> p.box.west >> p.box.north >> p.box.east >> p.area;
    // A kind outside Town..Country rejects the record, and with it the whole file.
    if (kind < qint32(PlaceKind::Town) || kind > qint32(PlaceKind::Country))
        return false;
    p.kind = PlaceKind(kind);
    return in.status() == QDataStream::Ok;
}

std::optional<std::vector<Place>> readCache(const QString& file, const std::vector<SourceStamp>& stamps) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QDataStream in(&f);
    in.setVersion(kStreamVersion);
    quint32 magic = 0, format = 0, count = 0;
    in >> magic >> format;
    // The stamps are read and checked before the count, so a stale file is rejected before any
    // record is read.
    if (in.status() != QDataStream::Ok || magic != kMagic || format != kFormat || !stampsMatch(in, stamps))
        return std::nullopt;
    in >> count;
    if (in.status() != QDataStream::Ok || count > kMostPlaces)
        return std::nullopt;
    std::vector<Place> places(count);
    for (Place& p : places)
        if (!readPlace(in, p))
            return std::nullopt;
    if (!in.atEnd())
        return std::nullopt; // more than was written: not a file of ours
    return places;
}

void writeCache(const QString& file, const std::vector<SourceStamp>& stamps, const std::vector<Place>& places) {
    // Creates the cache folder on first use; if that fails, opening the file fails and nothing is
    // written.
    QDir().mkpath(QFileInfo(file).absolutePath());
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly))
        return;
    QDataStream out(&f);
    out.setVersion(kStreamVersion);
    out << kMagic << kFormat;
    writeStamps(out, stamps);
    out << quint32(places.size());
    for (const Place& p : places)
        writePlace(out, p);
    if (out.status() == QDataStream::Ok)
        f.commit(); // otherwise dropped, and the old file (if any) stays
}
} // namespace

// An empty cacheFile turns off both reading and writing, so compute runs on every call.
std::vector<Place> AreaPlacesCache::load(const QStringList& sources, const QString& cacheFile,
                                         const std::function<std::vector<Place>()>& compute, bool* fromCache) {
    const std::vector<SourceStamp> stamps = stampsOf(sources);
    if (!cacheFile.isEmpty()) {
        if (auto cached = readCache(cacheFile, stamps)) {
            if (fromCache)
                *fromCache = true;
            return std::move(*cached);
        }
    }
    if (fromCache)
        *fromCache = false;
    // The computed places are returned even when they are not written.
    std::vector<Place> places = compute();
    // Sources that changed while they were read give no file: the next start reads them again.
    if (!cacheFile.isEmpty() && stampsOf(sources) == stamps)
        writeCache(cacheFile, stamps, places);
    return places;
}

// Empty when Qt reports no writable cache folder, which turns caching off in load.
QString AreaPlacesCache::defaultFile() {
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    return dir.isEmpty() ? QString() : dir + "/area-places.bin";
}
