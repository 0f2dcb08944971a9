#pragma once
#include "platform/Image.h"

#include <QtCore/QSize>
#include <QtGui/QImage>
#include <functional>
#include <memory>

// Small pictures of layers for the layers panel: the layer's image scaled to
// fit a box, over nothing (the row draws checks behind it). A small layer is
// drawn at once; a large one is drawn on the background queue from a
// copy-on-write capture and handed back on the user-interface thread, so
// opening the panel never stalls on big layers.
namespace LayerThumbnail {
// Above this many pixels a layer is drawn in the background.
constexpr qint64 kBackgroundPixels = 512 * 512;

// The layer's picture fitted into `box` pixels (aspect kept, centred).
QImage draw(const Image& layer, QSize box);

// Calls `done` with the picture: at once for small layers, later (on the
// user-interface thread) for large ones. `alive` going away cancels the hand-over.
void request(const Image& layer, QSize box, std::weak_ptr<void> alive, std::function<void(QImage)> done);
} // namespace LayerThumbnail
