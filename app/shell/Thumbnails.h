#pragma once
#include <QtGui/QImage>

// Gallery thumbnails from a design's "flat.png", decoded off the
// user-interface thread and scaled while decoding, so a full-size flat image
// is never held in memory. A file that is damaged, cut short, not a picture
// or larger than the reader takes gives no image (the gallery keeps its
// placeholder).
namespace Thumbnails {
inline constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;
inline constexpr qint64 kMaxPixels = 100'000'000;
inline constexpr int kMaxSide = 16384;

// The picture fitted inside `box` (the square a card shows it in), its aspect kept: a very tall
// or very wide picture gives a small thumbnail, never one wider or taller than the card.
QImage decode(const QString& path, QSize box);
} // namespace Thumbnails
