#pragma once
#include "maps/Place.h"

#include <QtCore/QStringList>
#include <functional>
#include <vector>

// The places AreaPlaces computes from the installed outlines, kept in a small file so that a
// start reads a few hundred records instead of every point of every outline. The file names
// the size and modification time of each source file; it is used only while they all match,
// and written again (whole, or not at all) when it is missing, stale or unreadable.
namespace AreaPlacesCache {
// `sources`: the files the places are computed from; `cacheFile`: where they are kept;
// `compute`: makes them afresh when the file cannot be used. `fromCache`, when given, says
// whether the file served.
std::vector<Place> load(const QStringList& sources, const QString& cacheFile,
                        const std::function<std::vector<Place>()>& compute, bool* fromCache = nullptr);
// "area-places.bin" in the program's cache folder.
QString defaultFile();
} // namespace AreaPlacesCache
