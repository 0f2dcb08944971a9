#pragma once
#include "platform/Image.h"

#include <QtCore/QRectF>

// Where imported pictures land in a layer. Everything is in layer
// coordinates (points); images are drawn into a fresh transparent image of
// the layer size at the main screen's scale. `visible` is the canvas's
// visible drawing rectangle, `centerOffset` its touch centre offset.
namespace ImportGeometry {

// The picture stretched over the visible drawing rectangle (aspect not kept).
Image scaleImageToSize(const Image& image, QSizeF size, QRectF visible);

// "Full Size Aspect Fit" for a photo: tablets fit the picture to the drawing
// band's height, centred horizontally on it; phones fit it to the band's
// width, centred vertically.
QRectF aspectFitRect(QSizeF picture, QRectF touchViewFrame, QRectF containerFrame, QRectF visible, bool pad);

// The premade designs' fitted square: H is the drawing band's height and
// k = H / picture width, both taken when the placement was chosen.
QRectF preserveRatioRect(double H, double k, QRectF visible, double centerOffset, bool pad);

// The picture drawn stretched into rect of a transparent image of the given size.
Image drawImageInRect(const Image& image, QSizeF size, QRectF rect);

} // namespace ImportGeometry
