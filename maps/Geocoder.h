#pragma once
#include "maps/Gazetteer.h"

#include <optional>

struct GeocodeResult {
    double latitude = 0;
    double longitude = 0;
    QString label; // "Paris, Île-de-France Region, France", or the coordinates as typed
};

// Resolves what a person types for a place: a city name in any letter case, with
// or without accents; "city, country" or "city, region" (country codes too); or
// coordinates as "lat, lon" in decimal degrees. The best match is an exact name
// before a name that starts with the text, then the larger population.
class Geocoder {
public:
    explicit Geocoder(std::shared_ptr<const Gazetteer> gazetteer);

    std::optional<GeocodeResult> geocode(const QString& text) const;
    // every match, best first
    std::vector<GeocodeResult> search(const QString& text, std::size_t limit = 10) const;

    static std::optional<GeocodeResult> parseCoordinates(const QString& text);

private:
    std::shared_ptr<const Gazetteer> gazetteer_;
};
