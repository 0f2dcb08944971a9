#pragma once
#include "document/DrawingSnapshot.h"

#include <QtCore/QByteArray>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <vector>

// OpenRaster (.ora), the layered format drawing programs exchange: a zip whose
// first entry is "mimetype" (stored), then "stack.xml" (the layer tree, top
// first), one PNG per layer, "mergedimage.png" and "Thumbnails/thumbnail.png".
//
// A layer's opacity is 1 - transparency/100 of our layer; reading it back
// rounds to the nearest whole percent, so what we write reads back exactly.
namespace OpenRaster {
inline constexpr const char* kMimeType = "image/openraster";
inline constexpr const char* kSuffix = "ora";
inline constexpr int kThumbnailSide = 256;

// Limits of what an archive may make the reader allocate or walk.
inline constexpr int kMaxSide = 16384;
inline constexpr qint64 kMaxPixels = 100'000'000;
inline constexpr int kMaxLayers = 10000;
inline constexpr qint64 kMaxArchiveBytes = 1024LL * 1024 * 1024;
inline constexpr qint64 kMaxStackBytes = 32 * 1024 * 1024;
inline constexpr qint64 kMaxPngBytes = 256 * 1024 * 1024;
// All the layers together, as decoded pictures of the image's size.
inline constexpr qint64 kMaxTotalPixels = 1'000'000'000;

// The archive of a design: every layer at the largest layer picture's pixel
// size (a smaller picture is stretched to it, as the canvas shows it), hidden
// and empty layers included. Empty (with the reason in *error) on failure.
QByteArray encode(const DrawingSnapshot& design, QString* error);

struct Layer {
    QString name;
    bool visible = true;
    int transparency = 0; // percent, as our layers keep it
    Image image;          // the image's size, scale 1, with the layer at its offset
};

struct Document {
    bool ok = false;
    QSize size;                // of the image, in pixels
    std::vector<Layer> layers; // top first, nested stacks flattened in order
    QStringList notices;       // what was read differently from the file, for the user
    QString error;             // why nothing could be read, when !ok
};

// Reads an archive. Stacks inside stacks are flattened in order: a layer is
// hidden when it or any stack around it is, its opacity is the product of
// theirs and its offset the sum. A damaged or hostile archive (no stack.xml, a
// missing or undecodable layer, an entry that expands past its limit, a path
// that leaves the archive, too many layers, a huge image) is refused whole.
Document decode(const QByteArray& archive);
Document readFile(const QString& path);

// Opacity in stack.xml for a transparency, and back.
QString opacityText(int transparency);
int transparencyForOpacity(double opacity);
} // namespace OpenRaster
