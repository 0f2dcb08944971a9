#include "maps/WorldShapes.h"

#include "maps/Mercator.h"
#include "maps/NetcdfFile.h"
#include "platform/Log.h"

#include <QtCore/QFileInfo>
#include <cmath>
#include <functional>
#include <map>
#include <optional>

namespace {
const char* const kCountriesFile = "/usr/share/gmt-dcw/dcw-gmt.nc";
const char* const kRiversFile = "/usr/share/gmt-gshhg/binned_river_i.nc";
const char* const kBordersFile = "/usr/share/gmt-gshhg/binned_border_i.nc";
const char* const kShoresFile = "/usr/share/gmt-gshhg/binned_GSHHS_i.nc";
constexpr int kLakeLevel = 2;
// A segment's level, the id of the polygon it is part of (-1 where the file has none) and its points as
// (longitude, latitude), longitudes -180..180.
void forEachBinnedSegment(const QString& path, const std::function<void(int, int, QPolygonF)>& take);
QPolygonF projected(const QPolygonF& lonLat, double shift = 0);
std::vector<QPolygonF> joinCutRings(std::vector<QPolygonF> pieces, std::vector<QPolygonF>& leftOver);
constexpr std::uint16_t kRingBreak = 65535;
constexpr double kCoarseStep = 1.0 / 40000.0; // about 1 km of the Earth's circumference
} // namespace

std::shared_ptr<const WorldShapes> WorldShapes::loadInstalled() {
    auto world = load(kCountriesFile, kRiversFile, kBordersFile);
    std::const_pointer_cast<WorldShapes>(world)->addLakes(kShoresFile);
    return world;
}

std::shared_ptr<const WorldShapes> WorldShapes::load(const QString& countriesFile, const QString& riversFile,
                                                     const QString& bordersFile) {
    auto world = std::make_shared<WorldShapes>();
    world->addCountries(countriesFile);
    world->addRivers(riversFile);
    world->addBorders(bordersFile);
    return world;
}

WorldShapes::Shape WorldShapes::makeShape(QPolygonF points, int level) {
    Shape s;
    s.bounds = points.boundingRect();
    s.level = level;
    double step = kCoarseStep;
    for (QPolygonF& coarse : s.coarse) {
        QPointF last(-1, -1);
        for (const QPointF& p : points)
            if (std::abs(p.x() - last.x()) + std::abs(p.y() - last.y()) >= step) {
                coarse << p;
                last = p;
            }
        if (!points.isEmpty() && coarse.last() != points.last())
            coarse << points.last();
        step *= 10;
    }
    s.points = std::move(points);
    return s;
}

const QPolygonF& WorldShapes::Shape::at(double pixelsPerUnit) const {
    double step = kCoarseStep * 100;
    for (int i = int(coarse.size()) - 1; i >= 0; --i, step /= 10)
        if (step * pixelsPerUnit <= 3.0 && coarse[size_t(i)].size() >= 3)
            return coarse[size_t(i)];
    return points;
}

void WorldShapes::addCountries(const QString& path) {
    if (!QFileInfo(path).isFile()) {
        Log::write(QString("Map data missing: %1").arg(path));
        return;
    }
    NetcdfFile file(path);
    if (!file.isOpen()) {
        Log::write(QString("Map data unreadable: %1").arg(path));
        return;
    }
    for (const QString& var : file.variableNames()) {
        // two-letter codes are countries; longer ones are their states, drawn already
        if (!var.endsWith("_lon") || var.size() != 6)
            continue;
        const QString code = var.left(2);
        const auto lon = file.readUnsigned16(code + "_lon");
        const auto lat = file.readUnsigned16(code + "_lat");
        const auto lonMin = file.attribute(code + "_lon", "min"),
                   lonScale = file.attribute(code + "_lon", "scale");
        const auto latMin = file.attribute(code + "_lat", "min"),
                   latScale = file.attribute(code + "_lat", "scale");
        if (lon.size() != lat.size() || !lonMin || !lonScale || !latMin || !latScale || *lonScale <= 0 ||
            *latScale <= 0)
            continue;
        if (code == "AQ")
            polarCapTop_ = Mercator::project(*latMin, 0).y();
        // Longitudes run 0..360 here: a ring east of 180° is moved a world to the west, and one
        // across 180° is kept twice, so both halves show where the map wraps.
        std::vector<QPointF> ring; // (longitude, latitude)
        auto flush = [&] {
            if (ring.size() >= 3) {
                double east = -1e9, west = 1e9;
                for (const QPointF& p : ring) {
                    east = std::max(east, p.x());
                    west = std::min(west, p.x());
                }
                for (const double shift : {0.0, -360.0}) {
                    if ((shift == 0 && west >= 180) || (shift != 0 && east <= 180))
                        continue;
                    QPolygonF projected;
                    projected.reserve(qsizetype(ring.size()));
                    for (const QPointF& p : ring)
                        projected << Mercator::project(p.y(), p.x() + shift);
                    countries_.push_back(makeShape(std::move(projected), 0));
                }
            }
            ring.clear();
        };
        for (std::size_t i = 0; i < lon.size(); ++i) {
            if (lon[i] == kRingBreak || lat[i] == kRingBreak) {
                flush();
                continue;
            }
            ring.emplace_back(*lonMin + lon[i] / *lonScale, *latMin + lat[i] / *latScale);
        }
        flush();
    }
}

void WorldShapes::addBinnedLines(const QString& path, std::vector<Shape>& into) {
    forEachBinnedSegment(
        path, [&](int level, int, QPolygonF line) { into.push_back(makeShape(projected(line), level)); });
}

void WorldShapes::addLakes(const QString& path) {
    // Lakes (level 2), islands in them (3) and ponds on those (4) are all filled as water rings: drawn
    // with the even-odd rule, an island is a hole in its lake.
    std::map<int, std::pair<int, std::vector<QPolygonF>>> cut; // polygon id -> level, pieces
    auto addRing = [&](const QPolygonF& ring, int level) {
        double west = 1e9, east = -1e9;
        for (const QPointF& p : ring) {
            west = std::min(west, p.x());
            east = std::max(east, p.x());
        }
        // a ring across 180° is kept on both sides, so both halves show where the map wraps
        for (const double shift : {-360.0, 0.0, 360.0})
            if (east + shift > -180 && west + shift < 180)
                lakes_.push_back(makeShape(projected(ring, shift), level));
    };
    forEachBinnedSegment(path, [&](int level, int polygon, QPolygonF line) {
        if (level < kLakeLevel || level > kLakeLevel + 2)
            return;
        if (line.size() >= 4 && line.first() == line.last())
            addRing(line, level);
        else if (polygon >= 0) {
            cut[polygon].first = level;
            cut[polygon].second.push_back(std::move(line));
        } else
            lakeShores_.push_back(makeShape(projected(line), level));
    });
    int joined = 0, outlined = 0;
    for (auto& [id, lake] : cut) {
        std::vector<QPolygonF> leftOver;
        for (const QPolygonF& ring : joinCutRings(std::move(lake.second), leftOver)) {
            addRing(ring, lake.first);
            ++joined;
        }
        outlined += leftOver.empty() ? 0 : 1;
        for (const QPolygonF& piece : leftOver)
            lakeShores_.push_back(makeShape(projected(piece), lake.first));
    }
    if (outlined > 0)
        Log::write(QString("Map data: %1 lakes joined across bins, %2 left as shore lines")
                       .arg(joined)
                       .arg(outlined));
}

namespace {
// The segments of a binned file, bin by bin, points as 16-bit fractions of the bin from its south-west
// corner. Line files give each segment's point count and level in two arrays; the shoreline file packs
// them into one number (count above bit 9, level in bits 6-8, entry and exit sides below).
QPolygonF projected(const QPolygonF& lonLat, double shift) {
    QPolygonF out;
    out.reserve(lonLat.size());
    for (const QPointF& p : lonLat)
        out << Mercator::project(p.y(), p.x() + shift);
    return out;
}

// A polygon crossing bins is cut at the bins' edges; each piece ends on an edge exactly where the
// next piece of the same polygon starts (the same point, stored relative to the neighbouring bin). The
// pieces are chained end to start until the chain comes back to its beginning; pieces that never close
// a ring (data missing) are handed back as they are. Longitudes are compared modulo 360: the pieces
// on either side of 0° or 180° carry longitudes a world apart.
std::vector<QPolygonF> joinCutRings(std::vector<QPolygonF> pieces, std::vector<QPolygonF>& leftOver) {
    using Key = std::pair<qint64, qint64>;
    auto key = [](const QPointF& p) {
        const qint64 lon = std::llround(std::fmod(p.x() + 720.0, 360.0) * 1e5) % 36'000'000;
        return Key(lon, std::llround(p.y() * 1e5));
    };
    std::multimap<Key, std::size_t> starts;
    for (std::size_t i = 0; i < pieces.size(); ++i)
        starts.emplace(key(pieces[i].first()), i);
    std::vector<bool> used(pieces.size(), false);
    std::vector<QPolygonF> rings;
    for (std::size_t first = 0; first < pieces.size(); ++first) {
        if (used[first])
            continue;
        used[first] = true;
        std::vector<std::size_t> chain{first};
        QPolygonF ring = pieces[first];
        bool closed = false;
        while (!closed) {
            const Key end = key(ring.last());
            if (chain.size() > 1 && end == key(ring.first())) {
                closed = true;
                break;
            }
            std::optional<std::size_t> next;
            for (auto [it, stop] = starts.equal_range(end); it != stop && !next; ++it)
                if (!used[it->second])
                    next = it->second;
            if (!next) {
                // a single piece may close itself across a bin's corner
                closed = end == key(ring.first()) && ring.size() >= 4;
                break;
            }
            used[*next] = true;
            chain.push_back(*next);
            const QPolygonF& piece = pieces[*next];
            const double shift = 360.0 * std::round((ring.last().x() - piece.first().x()) / 360.0);
            for (qsizetype p = 1; p < piece.size(); ++p)
                ring << piece[p] + QPointF(shift, 0);
        }
        if (closed)
            rings.push_back(std::move(ring));
        else
            for (std::size_t i : chain)
                leftOver.push_back(std::move(pieces[i]));
    }
    return rings;
}

void forEachBinnedSegment(const QString& path, const std::function<void(int, int, QPolygonF)>& take) {
    if (!QFileInfo(path).isFile()) {
        Log::write(QString("Map data missing: %1").arg(path));
        return;
    }
    NetcdfFile file(path);
    const auto binMinutes = file.readInt32("Bin_size_in_minutes");
    const auto binsAcross = file.readInt32("N_bins_in_360_longitude_range");
    const auto firstSegment = file.readInt32("Id_of_first_segment_in_a_bin");
    const auto segmentsInBin = file.readUnsigned16("N_segments_in_a_bin");
    const auto firstPoint = file.readInt32("Id_of_first_point_in_a_segment");
    const auto dx = file.readUnsigned16("Relative_longitude_from_SW_corner_of_bin");
    const auto dy = file.readUnsigned16("Relative_latitude_from_SW_corner_of_bin");
    const auto packed = file.readInt32("Embedded_npts_levels_exit_entry_for_a_segment");
    const auto polygonIds = file.readInt32("Id_of_GSHHS_ID"); // the shoreline file only
    std::vector<std::size_t> counts(firstPoint.size());
    std::vector<int> levels(firstPoint.size());
    if (!packed.empty() && packed.size() == firstPoint.size()) {
        for (std::size_t s = 0; s < packed.size(); ++s) {
            counts[s] = std::size_t(std::uint32_t(packed[s]) >> 9);
            levels[s] = (packed[s] >> 6) & 7;
        }
    } else {
        const auto n = file.readUnsigned16("N_points_for_a_segment");
        const auto l = file.readUnsigned16("Hierarchial_level_of_a_segment");
        if (n.size() != firstPoint.size() || l.size() != firstPoint.size())
            counts.clear();
        for (std::size_t s = 0; s < counts.size(); ++s) {
            counts[s] = n[s];
            levels[s] = l[s];
        }
    }
    if (binMinutes.empty() || binsAcross.empty() || binMinutes[0] <= 0 || binsAcross[0] <= 0 ||
        firstSegment.size() != segmentsInBin.size() || counts.size() != firstPoint.size() ||
        firstPoint.empty() || dx.size() != dy.size()) {
        Log::write(QString("Map data unreadable: %1").arg(path));
        return;
    }
    const double binSize = binMinutes[0] / 60.0;
    for (std::size_t b = 0; b < firstSegment.size(); ++b) {
        const double west = double(b % std::size_t(binsAcross[0])) * binSize;
        const double south = 90.0 - double(b / std::size_t(binsAcross[0]) + 1) * binSize;
        const double shift = west >= 180 ? -360 : 0;
        for (std::size_t s = std::size_t(firstSegment[b]), end = s + segmentsInBin[b]; s < end; ++s) {
            if (s >= firstPoint.size())
                break;
            const std::size_t p0 = std::size_t(firstPoint[s]), n = counts[s];
            if (firstPoint[s] < 0 || p0 + n > dx.size() || n < 2)
                continue;
            QPolygonF line;
            line.reserve(qsizetype(n));
            for (std::size_t p = p0; p < p0 + n; ++p)
                line << QPointF(west + shift + dx[p] * binSize / 65535.0, south + dy[p] * binSize / 65535.0);
            take(levels[s], s < polygonIds.size() ? polygonIds[s] : -1, std::move(line));
        }
    }
}
} // namespace
