#pragma once
#include "maps/Gazetteer.h"

#include <optional>

struct GeocodeResult {
    double latitude = 0;
    double longitude = 0;
    QString label;  // the place's own name with its country: "Paris, France"; coordinates as typed
    QString name;   // "Paris"
    QString where;  // what tells it from others of its name: "Texas, United States"
    QString country;
    PlaceKind kind = PlaceKind::Town;
    GeoBox box;     // areas: what the map fits; empty for towns and coordinates
    int rank = 0;   // 0 the whole name, 1 its start, 2 a word of it, 3 a near spelling
    // "Paris — Texas, United States", for a list to choose from
    QString choice() const { return where.isEmpty() ? name : name + QStringLiteral(" — ") + where; }
};

// Resolves what a person types for a place: a town, region, state or country in
// any letter case, with or without accents, in any language the data knows;
// "place, country" or "place, region" (country codes and common forms too); or
// coordinates as "lat, lon" in decimal degrees. The best match is the whole name
// before a name that starts with the text, before a word of a name, before a near
// spelling; then the larger place.
class Geocoder {
public:
    explicit Geocoder(std::shared_ptr<const Gazetteer> gazetteer);

    std::optional<GeocodeResult> geocode(const QString& text) const;
    // every match, best first
    std::vector<GeocodeResult> search(const QString& text, std::size_t limit = 10) const;
    // As a person types: a name's start counts from two letters on, and near spellings are
    // not looked for (cheap enough for every key).
    std::vector<GeocodeResult> suggest(const QString& text, std::size_t limit = 8) const;
    // The places as good as the best one (same rank, different places): more than one means
    // the person should choose.
    static std::vector<GeocodeResult> closeMatches(const std::vector<GeocodeResult>& ranked);

    static std::optional<GeocodeResult> parseCoordinates(const QString& text);

private:
    std::vector<GeocodeResult> find(const QString& text, std::size_t limit, bool typing) const;
    std::shared_ptr<const Gazetteer> gazetteer_;
};
