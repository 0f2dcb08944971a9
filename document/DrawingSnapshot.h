#pragma once
#include "document/WBDrawingLayer.h"
#include "platform/Image.h"

#include <QtCore/QRect>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <optional>
#include <vector>

// A design frozen at one moment: copies of the layer records (without their
// views) and the layer images, which share pixels with the views until either
// side writes. Taking one is cheap, and it can be written or flattened on any
// thread while the user goes on drawing.
struct DrawingSnapshot {
    WBDrawingLayerList layers; // stack order, index 0 is the top; no image views
    std::vector<Image> images; // one per layer, null for a layer without an image
    std::optional<QString> title;

    // Copies the records (dropping their views) and the images of the views.
    static DrawingSnapshot of(const WBDrawingLayerList& layers, const std::optional<QString>& title);
};

// Where and how a design is flattened: the layer area in points (every layer
// image is stretched over it), the scale of the composite and the part kept,
// in pixels of the composite.
struct FlattenGeometry {
    QSizeF containerSize;
    double scale = 1;
    QRect cropPixels;
};

// Composites the visible layers bottom first, each at its alpha, over
// transparency, and crops the result to the geometry's rectangle (clipped to
// the composite). The result has scale 1; it is null when nothing of the
// rectangle lies inside the composite.
Image flattenDrawing(const DrawingSnapshot& snapshot, const FlattenGeometry& geometry);

// The part of the image inside a rectangle in pixels, clipped to the image,
// as a new image of scale 1; null when they do not overlap.
Image cropImage(const Image& image, const QRect& pixels);
