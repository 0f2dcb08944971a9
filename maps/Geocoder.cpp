#include "maps/Geocoder.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>
#include <algorithm>

Geocoder::Geocoder(std::shared_ptr<const Gazetteer> gazetteer) : gazetteer_(std::move(gazetteer)) {}

std::optional<GeocodeResult> Geocoder::parseCoordinates(const QString& text) {
    static const QRegularExpression re(
        R"(^\s*([+-]?\d{1,3}(?:\.\d+)?)\s*°?\s*[,;\s]\s*([+-]?\d{1,3}(?:\.\d+)?)\s*°?\s*$)");
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const double lat = m.captured(1).toDouble(), lon = m.captured(2).toDouble();
    if (lat < -90 || lat > 90 || lon < -180 || lon > 180)
        return std::nullopt;
    return GeocodeResult{lat, lon, text.trimmed()};
}

namespace {
QString labelOf(const Place& p) {
    QStringList parts{p.name};
    if (!p.region.isEmpty() && p.region != p.name)
        parts << p.region;
    if (!p.country.isEmpty())
        parts << p.country;
    return parts.join(", ");
}

// How well the qualifiers after the first comma fit a place: every one must be its
// region, its country or its country code (whole, or the start of the name).
bool qualifiersFit(const Gazetteer::Entry& e, const QStringList& qualifiers) {
    for (const QString& q : qualifiers) {
        if (q.isEmpty())
            continue;
        const bool fits = e.region == q || e.country == q || e.code == q ||
                          (q.size() >= 3 && (e.region.startsWith(q) || e.country.startsWith(q)));
        if (!fits)
            return false;
    }
    return true;
}
} // namespace

std::vector<GeocodeResult> Geocoder::search(const QString& text, std::size_t limit) const {
    if (auto c = parseCoordinates(text))
        return {*c};
    if (!gazetteer_)
        return {};
    const QStringList parts = text.split(',');
    const QString name = Gazetteer::fold(parts.front());
    if (name.isEmpty())
        return {};
    QStringList qualifiers;
    for (int i = 1; i < parts.size(); ++i)
        qualifiers << Gazetteer::fold(parts[i]);

    struct Hit {
        int rank; // 0 exact, 1 starts with the text, 2 a whole word of the name
        const Place* place;
    };
    std::vector<Hit> hits;
    for (const auto& e : gazetteer_->entries()) {
        int rank;
        if (e.name == name)
            rank = 0;
        else if (e.name.startsWith(name + ' ') || (name.size() >= 3 && e.name.startsWith(name)))
            rank = 1;
        else if (name.size() >= 3 && (" " + e.name + " ").contains(" " + name + " "))
            rank = 2;
        else
            continue;
        if (!qualifiersFit(e, qualifiers))
            continue;
        hits.push_back({rank, &e.place});
    }
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        return a.rank != b.rank ? a.rank < b.rank : a.place->population > b.place->population;
    });
    std::vector<GeocodeResult> out;
    for (const Hit& h : hits) {
        if (out.size() >= limit)
            break;
        out.push_back({h.place->latitude, h.place->longitude, labelOf(*h.place)});
    }
    return out;
}

std::optional<GeocodeResult> Geocoder::geocode(const QString& text) const {
    auto all = search(text, 1);
    if (all.empty())
        return std::nullopt;
    return all.front();
}
