#pragma once
#include <QtGui/QImage>

// A landscape at dusk that looks like a photograph: sky, sun, layered hills,
// a lake with reflections, trees and a little grain. Fixed seed.
namespace SamplePhoto {
QImage draw(int width, int height);
} // namespace SamplePhoto
