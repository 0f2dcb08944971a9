#pragma once
#include "maps/Geocoder.h"

#include <QtCore/QByteArray>

// Search results as one JSON array, best first: each {"name", "country", "kind",
// "latitude", "longitude", "bbox"}, bbox [south, west, north, east] or null for a
// point (west > east across 180°).
QByteArray placesAsJson(const std::vector<GeocodeResult>& places);
