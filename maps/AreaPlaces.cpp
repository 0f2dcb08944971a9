/*
 * Builds country and state places from two lists of names and codes and a netCDF file of packed
 * outlines. load reads each list with readList and decodes the matching longitude and latitude
 * arrays into rings split at a break value. It passes the rings to extentOf, which measures each
 * ring with ringArea, keeps the rings that count, and uses widestGap to find the box's longitudes.
 * Countries are read before states so that each state can take its country's full name from the
 * table the countries fill. loadInstalled goes through AreaPlacesCache, so the slow decode runs
 * only when the installed files change.
 */
#include "maps/AreaPlaces.h"

#include "maps/AreaPlacesCache.h"
#include "maps/NetcdfFile.h"

#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QRegularExpression>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {
// These three paths are also the cache's sources, so a change to any one of them makes the stored
// places stale.
const char* const kCountriesList = "/usr/share/gmt-dcw/dcw-countries.txt";
const char* const kStatesList = "/usr/share/gmt-dcw/dcw-states.txt";
const char* const kOutlines = "/usr/share/gmt-dcw/dcw-gmt.nc";
// This value in either coordinate array ends the current ring; it is never a point.
constexpr std::uint16_t kRingBreak = 65535;
// Kilometres in a degree of latitude; ringArea multiplies by its square to turn square degrees
// into km².
constexpr double kKmPerDegree = 111.32;
// A ring smaller than this share of the largest ring's area counts only when it lies near that
// ring (see extentOf).
constexpr double kLargePart = 1.0 / 6;

// (first, second, rest) of each "<a> <b> <name>" line
std::vector<std::array<QString, 3>> readList(const QString& path) {
    std::vector<std::array<QString, 3>> out;
    QFile f(path);
    // A list that cannot be opened gives no entries, so load simply makes fewer places.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return out;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // A name with spaces is rejoined with single spaces: "NA US United States" gives the name
        // "United States", and runs of spaces collapse.
        const QStringList parts = line.split(' ', Qt::SkipEmptyParts);
        if (parts.size() < 3)
            continue;
        out.push_back({parts[0], parts[1], parts.mid(2).join(' ')});
    }
    return out;
}

// Shoelace area on a local flat projection: each edge's longitudes are scaled by the cosine of the
// edge's mean latitude, so a degree east counts for less away from the equator. j starts at the
// last point, which closes the ring. Callers pass at least three points. Example: a 1°×1° square
// at the equator has k about 1, twice = 2, so the area is about 111.32² ≈ 12,392 km².
double ringArea(const std::vector<std::pair<double, double>>& ring) {
    double twice = 0;
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const double k = std::cos((ring[i].second + ring[j].second) / 2 * std::numbers::pi / 180);
        twice += (ring[j].first * k) * ring[i].second - (ring[i].first * k) * ring[j].second;
    }
    return std::abs(twice) / 2 * kKmPerDegree * kKmPerDegree;
}

// Widths are in degrees. west is the point just east of the gap and east is the point just west of
// it, so they become the box's west and east edges.
struct Gap {
    double width, west, east;
};

// The widest step between sorted longitudes, the step round past 360 included; the first of equals.
Gap widestGap(const std::vector<double>& sorted) {
    // Starts with the wrap-around step (first + 360 − last); only a strictly wider inner step
    // replaces it. Example: {10, 20, 350} has a wrap of 20 and steps of 10 and 330, giving a gap
    // of width 330 with west 350 and east 20, a box that crosses 0. The input must not be empty.
    Gap gap{sorted.front() + 360 - sorted.back(), sorted.front(), sorted.back()};
    for (std::size_t i = 1; i < sorted.size(); ++i)
        if (sorted[i] - sorted[i - 1] > gap.width)
            gap = {sorted[i] - sorted[i - 1], sorted[i], sorted[i - 1]};
    return gap;
}
} // namespace

GeoBox AreaPlaces::extentOf(const std::vector<std::vector<std::pair<double, double>>>& rings, double* area) {
    std::vector<double> areas;
    double largest = 0, total = 0;
    for (const auto& r : rings) {
        // Rings of fewer than three points get area zero and are skipped when the box is built.
        areas.push_back(r.size() >= 3 ? ringArea(r) : 0);
        largest = std::max(largest, areas.back());
        total += areas.back();
    }
    if (area)
        *area = total;
    // the largest ring's own box, grown by a third on each side: islands off its coast belong
    double nearSouth = 90, nearNorth = -90, nearWest = 360, nearEast = -360;
    // Every ring whose area equals the largest widens the near box. When no ring has a positive
    // area, the near box stays inverted, every ring is skipped below, and lons stays empty.
    for (std::size_t i = 0; i < rings.size(); ++i)
        if (areas[i] == largest && largest > 0)
            for (const auto& [lon, lat] : rings[i]) {
                nearSouth = std::min(nearSouth, lat);
                nearNorth = std::max(nearNorth, lat);
                nearWest = std::min(nearWest, lon);
                nearEast = std::max(nearEast, lon);
            }
    // Example: a largest ring spanning latitudes 40..55 and longitudes 0..30 widens the near test
    // to 35..60 and −10..40.
    const double growLat = (nearNorth - nearSouth) / 3, growLon = (nearEast - nearWest) / 3;
    // True only when every point lies inside the widened box; a single point outside rejects the
    // whole ring.
    auto near = [&](const std::vector<std::pair<double, double>>& ring) {
        for (const auto& [lon, lat] : ring)
            if (lat < nearSouth - growLat || lat > nearNorth + growLat || lon < nearWest - growLon ||
                lon > nearEast + growLon)
                return false;
        return true;
    };
    GeoBox box;
    std::vector<double> lons;
    box.south = 90;
    box.north = -90;
    for (std::size_t i = 0; i < rings.size(); ++i) {
        // A ring counts when it has area and either reaches a sixth of the largest ring's area or
        // lies near that ring.
        if (areas[i] <= 0 || (areas[i] < largest * kLargePart && !near(rings[i])))
            continue;
        for (const auto& [lon, lat] : rings[i]) {
            box.south = std::min(box.south, lat);
            box.north = std::max(box.north, lat);
            // Folds longitudes into [0, 360) so that rings on both sides of the antimeridian sort
            // together; the double fmod maps −10 to 350.
            lons.push_back(std::fmod(std::fmod(lon, 360.0) + 360.0, 360.0));
        }
    }
    if (lons.empty())
        return {};
    // The box's longitudes leave out the widest gap between the points. Outlines carry up to a
    // million points, so rather than sorting them all, each bin of a tenth of a degree gives its
    // lowest and highest: a gap wider than a bin can only lie between two such ends.
    constexpr int kBins = 3600;
    // The start values lie outside [0, 360), so a bin is empty exactly when its high stays
    // negative.
    std::vector<double> low(kBins, 361), high(kBins, -1);
    for (const double l : lons) {
        // The bin is the longitude times ten, and min keeps a value that rounds up to 360 in the
        // last bin. Example: 12.345 goes to bin 123.
        const auto b = size_t(std::min(kBins - 1, int(l * (kBins / 360.0))));
        low[b] = std::min(low[b], l);
        high[b] = std::max(high[b], l);
    }
    std::vector<double> ends;
    for (std::size_t b = 0; b < kBins; ++b)
        if (high[b] >= 0)
            ends.insert(ends.end(), {low[b], high[b]});
    // ends is already sorted, because the bins ascend and each bin's low comes before its high.
    Gap gap = widestGap(ends);
    // When no gap between bin ends is wider than a bin, the widest gap may lie inside a bin, so
    // every point is sorted and searched.
    if (gap.width < 360.0 / kBins) { // points nearly all round the world
        std::sort(lons.begin(), lons.end());
        gap = widestGap(lons);
    }
    // Longitudes above 180 go back to the signed range; a west greater than east then marks a box
    // that crosses the antimeridian.
    auto signedLon = [](double l) { return l > 180 ? l - 360 : l; };
    box.west = signedLon(gap.west);
    box.east = signedLon(gap.east);
    return box;
}

// A missing outline file gives an empty list. A list entry whose outline is missing or has no box
// is dropped.
std::vector<Place> AreaPlaces::load(const QString& countriesList, const QString& statesList,
                                    const QString& outlines) {
    std::vector<Place> out;
    NetcdfFile file(outlines);
    // Each stored value v becomes min + v / scale; for example, min −10, scale 100 and v 2500 give
    // 15. fill fails when the arrays differ in length or are empty, when an attribute is missing
    // or a scale is not positive, or when extentOf returns an empty box.
    auto fill = [&](Place& p, const QString& var) {
        const auto lon = file.readUnsigned16(var + "_lon");
        const auto lat = file.readUnsigned16(var + "_lat");
        const auto lonMin = file.attribute(var + "_lon", "min"), lonScale = file.attribute(var + "_lon", "scale");
        const auto latMin = file.attribute(var + "_lat", "min"), latScale = file.attribute(var + "_lat", "scale");
        if (lon.size() != lat.size() || lon.empty() || !lonMin || !lonScale || !latMin || !latScale ||
            *lonScale <= 0 || *latScale <= 0)
            return false;
        std::vector<std::vector<std::pair<double, double>>> rings(1);
        for (std::size_t i = 0; i < lon.size(); ++i) {
            if (lon[i] == kRingBreak || lat[i] == kRingBreak) {
                // Consecutive breaks make no empty rings; a trailing empty ring has area zero and
                // is ignored.
                if (!rings.back().empty())
                    rings.emplace_back();
                continue;
            }
            rings.back().emplace_back(*lonMin + lon[i] / *lonScale, *latMin + lat[i] / *latScale);
        }
        p.box = extentOf(rings, &p.area);
        if (p.box.isEmpty())
            return false;
        // The centre is the middle of the box. For a box that crosses the antimeridian, east is
        // raised by 360 first: west 160 and east −170 give east 190 and a centre of 175.
        p.latitude = (p.box.south + p.box.north) / 2;
        double east = p.box.east < p.box.west ? p.box.east + 360 : p.box.east;
        p.longitude = (p.box.west + east) / 2;
        if (p.longitude > 180)
            p.longitude -= 360;
        return true;
    };
    if (!file.isOpen())
        return out;
    // Maps each country code to the country's name. A state whose country code is not listed keeps
    // the code as its country.
    QHash<QString, QString> countryNames;
    for (const auto& [group, code, name] : readList(countriesList)) {
        Place p;
        p.name = name;
        p.country = name;
        p.countryCode = code;
        p.kind = PlaceKind::Country;
        countryNames.insert(code, name);
        if (fill(p, code))
            out.push_back(std::move(p));
    }
    for (const auto& [country, code, name] : readList(statesList)) {
        Place p;
        // "Zabaykalsky Krai (Zabaykal'skiy Kray)": the second spelling is found too
        static const QRegularExpression aside(R"(^(.*?)\s*\((.+)\)\s*$)");
        if (const auto m = aside.match(name); m.hasMatch()) {
            p.name = m.captured(1);
            p.otherNames << m.captured(2);
        } else {
            p.name = name;
        }
        p.country = countryNames.value(country, country);
        p.countryCode = country;
        p.kind = PlaceKind::State;
        // A state's outline variable is its country code followed by its own code.
        if (fill(p, country + code))
            out.push_back(std::move(p));
    }
    return out;
}

// The three installed files are the cache's sources, so replacing any one of them makes the next
// start recompute the places.
std::vector<Place> AreaPlaces::loadInstalled() {
    // Reading every point of the outlines takes seconds: the places are kept from the last start.
    return AreaPlacesCache::load({kCountriesList, kStatesList, kOutlines}, AreaPlacesCache::defaultFile(),
                                 [] { return load(kCountriesList, kStatesList, kOutlines); });
}
