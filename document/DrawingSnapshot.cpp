/*
 * Freezes a layer list into a snapshot and composites snapshots into flat images. of() keeps each
 * layer's image beside its copied record, index for index. flattenDrawing paints those images into
 * an offscreen context and passes the result through cropImage, which clips it and returns a
 * scale-1 copy.
 */
#include "document/DrawingSnapshot.h"

#include "platform/ImageContext.h"
#include "platform/ImageView.h"

DrawingSnapshot DrawingSnapshot::of(const WBDrawingLayerList& layers, const std::optional<QString>& title) {
    DrawingSnapshot s;
    s.title = title;
    s.layers.reserve(layers.size());
    s.images.reserve(layers.size());
    for (const auto& layer : layers) {
        // The copy drops its view so the snapshot has no link to the live canvas; an expired view
        // gives a null image, so images stays aligned with layers.
        auto copy = std::make_shared<WBDrawingLayer>(*layer);
        copy->imageView.reset();
        auto view = layer->imageView.lock();
        s.images.push_back(view ? view->image() : Image());
        s.layers.push_back(std::move(copy));
    }
    return s;
}

Image flattenDrawing(const DrawingSnapshot& snapshot, const FlattenGeometry& geometry) {
    ImageContext context(geometry.containerSize, false, geometry.scale);
    if (!context.isValid())
        return {};
    QPainter& p = context.painter();
    const QRectF bounds(QPointF(0, 0), geometry.containerSize);
    // Index 0 is the top, so counting down from the end paints the bottom layer first and each
    // higher layer over it.
    for (std::size_t i = snapshot.layers.size(); i-- > 0;) {
        const Image& image = i < snapshot.images.size() ? snapshot.images[i] : Image();
        if (!snapshot.layers[i]->visible || image.isNull())
            continue;
        p.setOpacity(snapshot.layers[i]->displayAlpha());
        p.drawImage(bounds, image.qimage(), QRectF(QPointF(0, 0), QSizeF(image.pixelSize())));
    }
    return cropImage(context.end(), geometry.cropPixels);
}

Image cropImage(const Image& image, const QRect& pixels) {
    if (image.isNull())
        return {};
    const QRect r = pixels.intersected(QRect(QPoint(0, 0), image.pixelSize()));
    if (r.isEmpty())
        return {};
    QImage part = image.qimage().copy(r);
    part.setDevicePixelRatio(1.0);
    return Image(std::move(part));
}
