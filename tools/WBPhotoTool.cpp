/*
 * Previews a waiting photo stretched over the rectangle between the stroke's start and the finger,
 * redrawn on each move; the stroke's end forgets the photo before the base finishes the stroke.
 */
#include "tools/WBPhotoTool.h"

#include <QtGui/QPainter>

void WBPhotoTool::touchMoved(const Touch& touch) {
    if (!inStroke_)
        return;
    WBDrawingTool::touchMoved(touch);
    drawPhotoFromPointToPoint(firstPoint, touch.locationInView(drawingImageView.get()));
}

void WBPhotoTool::touchEnded(const Touch& touch) {
    if (!inStroke_)
        return; // an end that belongs to no stroke leaves the waiting photo alone
    photo = Image();
    WBDrawingTool::touchEnded(touch);
}

void WBPhotoTool::drawPhotoFromPointToPoint(QPointF from, QPointF to) {
    const QRectF rect = QRectF(from, to).normalized();
    // With no photo, or a drag straight along one axis that gives zero width or height, nothing is
    // drawn.
    if (photo.isNull() || rect.isEmpty())
        return;
    drawIntoDrawingImage(rect.adjusted(-1, -1, 1, 1), [&](QPainter& p) {
        p.drawImage(rect, photo.qimage(), QRectF(QPointF(0, 0), QSizeF(photo.pixelSize())));
    });
}
