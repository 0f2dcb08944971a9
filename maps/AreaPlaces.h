#pragma once
#include "maps/Place.h"

#include <vector>

// Countries, and the states and provinces the data divides some of them into, as
// places with their extent and area: names and codes from the lists installed with
// the country outlines, extents and areas from the outlines themselves.
namespace AreaPlaces {
// `countriesList`, `statesList`: lines of "<group> <code> <name>"; `outlines`: the
// netCDF file of "<code>_lon"/"<code>_lat" rings. Missing files give fewer places.
std::vector<Place> load(const QString& countriesList, const QString& statesList, const QString& outlines);
std::vector<Place> loadInstalled();

// The extent of rings of (longitude, latitude) points that people mean by the
// place: every ring of at least a sixth of the largest one's area (a country's
// mainland and its large parts, not every far island); the narrowest longitudes
// around the globe that hold them. `area` gets the total area in km².
GeoBox extentOf(const std::vector<std::vector<std::pair<double, double>>>& rings, double* area);
} // namespace AreaPlaces
