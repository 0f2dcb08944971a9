/*
 * Places imported pictures: aspectFitRect and preserveRatioRect compute target rectangles, and
 * drawImageInRect, also used by scaleImageToSize, draws the picture stretched into a rectangle of
 * a new image context of the layer size.
 */
#include "layers_io/ImportGeometry.h"

#include "platform/ImageContext.h"

#include <QtGui/QPainter>

namespace ImportGeometry {

Image drawImageInRect(const Image& image, QSizeF size, QRectF rect) {
    ImageContext ctx(size, false, 0);
    if (!ctx.isValid())
        return {};
    // A null picture or an empty rectangle ends the context without drawing into it.
    if (!image.isNull() && rect.width() > 0 && rect.height() > 0)
        ctx.painter().drawImage(rect, image.qimage(), QRectF(QPointF(0, 0), QSizeF(image.pixelSize())));
    return ctx.end();
}

Image scaleImageToSize(const Image& image, QSizeF size, QRectF visible) {
    // Single precision, as the stored rectangle is.
    const QRectF r(float(visible.x()), float(visible.y()), float(visible.width()), float(visible.height()));
    return drawImageInRect(image, size, r);
}

QRectF aspectFitRect(QSizeF picture, QRectF band, QRectF container, QRectF visible, bool pad) {
    if (picture.width() <= 0 || picture.height() <= 0)
        return {};
    if (pad) {
        const double s = band.height() / picture.height();
        // Example: a 1000 × 500 picture, a band 600 high centred at x 400 and a container at x 0
        // give s = 0.6, so a 600 × 300 rectangle at x 100.
        return QRectF(band.center().x() - container.x() - s * picture.width() * 0.5, visible.y(),
                      s * picture.width(), s * picture.height());
    }
    const double s = band.width() / picture.width();
    return QRectF(visible.x(), band.center().y() - container.y() - s * picture.height() * 0.5,
                  s * picture.width(), s * picture.height());
}

QRectF preserveRatioRect(double H, double k, QRectF visible, double centerOffset, bool pad) {
    if (pad)
        return QRectF(centerOffset - H * 0.5, visible.y(), H, H);
    // In the phone branch a zero, negative or NaN k gives an empty rectangle.
    if (!(k > 0))
        return {};
    const double side = H / k; // the picture's width
    return QRectF(visible.x(), centerOffset - side * 0.5, side, side);
}

} // namespace ImportGeometry
