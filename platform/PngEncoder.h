#pragma once
#include <QtCore/QByteArray>
#include <QtGui/QImage>

// Writes PNG files quickly: the rows are filtered in one pass and compressed
// in one call by a fast deflate library. The result is a plain 8-bit RGBA
// (or RGB, for images without alpha) PNG with a single image-data chunk that
// every reader decodes; the pixels are the same as those of Qt's own writer.
//
// Layer pictures and undo steps are written in the background while the user
// draws, so the settings favour speed over the last few percent of size.
namespace PngEncoder {
enum class Filter {
    None,    // rows stored as they are
    Sub,     // each byte minus the one a pixel to the left
    Up,      // each byte minus the one in the row above
    Adaptive // per row, whichever of the three above leaves the smallest sum of differences
};

struct Settings {
    int level = 1; // 1 (fastest) .. 12 (smallest)
    Filter filter = Filter::Sub;
};

// The settings the layers and undo steps are written with.
Settings layerSettings();

// The PNG bytes of an image (any format; premultiplied pixels are
// un-premultiplied as Qt's writer does). Empty for a null image or when
// memory runs out.
QByteArray encode(const QImage& image, Settings settings = layerSettings());
} // namespace PngEncoder
