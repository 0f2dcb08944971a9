/*
 * Holds an image and paints all of its pixels, scaled, over the view's bounds.
 */
#include "platform/ImageView.h"

#include <QtGui/QPainter>

void ImageView::setImage(Image image) {
    image_ = std::move(image);
    setNeedsDisplay();
}

void ImageView::drawContent(QPainter& painter) const {
    if (image_.isNull())
        return;
    painter.drawImage(bounds(), image_.qimage(), QRectF(QPointF(0, 0), QSizeF(image_.pixelSize())));
}
