#pragma once
#include "document/DrawingSnapshot.h"
#include "document/OpenRaster.h"

#include <QtCore/QRect>
#include <QtCore/QStringList>

// A new design from a read OpenRaster picture. The design's layer pictures are
// designPixels large at the given scale. A picture that fits inside fitArea
// keeps every pixel and is centred on it (with the whole design as the area, one
// of exactly the design's size lands unchanged, so a design written out and
// read back is the same); a larger one is made smaller to fit inside the area,
// aspect kept and centred, as a photo import is, and the notices say so.
namespace OpenRasterImport {
inline constexpr const char* kFittedNotice =
    "The picture is larger than the design (%1 x %2 pixels); it was made smaller to fit.";

struct Result {
    DrawingSnapshot design; // new layer ids, top layer first
    QStringList notices;    // the reader's and the fitting's
};
Result placeInDesign(const OpenRaster::Document& picture, QSize designPixels, QRect fitArea, double scale);
} // namespace OpenRasterImport
