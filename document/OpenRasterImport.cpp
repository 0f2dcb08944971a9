/*
 * Builds a new design from a read OpenRaster picture. One target rectangle is chosen inside
 * fitArea, clipped to the design, and every layer is painted into a transparent picture of the
 * design's size at that rectangle, with a fresh layer id. A picture that fits is copied pixel for
 * pixel; a larger one is scaled smoothly and a notice is added.
 */
#include "document/OpenRasterImport.h"

#include "platform/Uuid.h"

#include <QtGui/QPainter>

namespace OpenRasterImport {

Result placeInDesign(const OpenRaster::Document& picture, QSize designPixels, QRect fitArea, double scale) {
    Result r;
    r.notices = picture.notices;
    const QSize c = picture.size;
    // Any part of fitArea outside the design is ignored.
    const QRect area = fitArea.intersected(QRect(QPoint(0, 0), designPixels));
    const bool fits = c.width() <= area.width() && c.height() <= area.height();
    QRect target;
    if (fits) {
        // Centred in the area: a 60-wide picture in a 100-wide area starts 20 pixels in.
        target = QRect(
            area.topLeft() + QPoint((area.width() - c.width()) / 2, (area.height() - c.height()) / 2), c);
    } else {
        // A 400x200 picture fitted into 100x100 becomes 100x50, placed 25 pixels down; it never
        // becomes smaller than 1x1.
        const QSize s = c.scaled(area.size(), Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
        target = QRect(
            area.topLeft() + QPoint((area.width() - s.width()) / 2, (area.height() - s.height()) / 2), s);
        r.notices << QString(kFittedNotice).arg(c.width()).arg(c.height());
    }
    for (const OpenRaster::Layer& l : picture.layers) {
        auto layer = std::make_shared<WBDrawingLayer>();
        layer->layerID = Uuid::makeString();
        layer->layerName = l.name;
        layer->visible = l.visible;
        layer->transparency = l.transparency;
        QImage pixels(designPixels, QImage::Format_ARGB32_Premultiplied);
        pixels.fill(Qt::transparent);
        {
            QPainter p(&pixels);
            // Source mode copies the layer's alpha as it is instead of blending it over the
            // transparent fill.
            p.setCompositionMode(QPainter::CompositionMode_Source);
            if (fits) {
                p.drawImage(target.topLeft(), l.image.qimage());
            } else {
                p.setRenderHint(QPainter::SmoothPixmapTransform);
                p.drawImage(QRectF(target), l.image.qimage());
            }
        }
        pixels.setDevicePixelRatio(scale);
        r.design.layers.push_back(std::move(layer));
        r.design.images.push_back(Image(std::move(pixels)));
    }
    return r;
}

} // namespace OpenRasterImport
