/*
 * Draws the shape tools' previews: each move hands the stroke start and the finger to the
 * subclass's drawShapeFromPointToPoint, which paints through drawShape with the area the shape may
 * cover declared. Filled shapes go through drawFilledShape, which paints the shape into the inset
 * rectangle without a pen, then its outline over the full rectangle.
 */
#include "tools/WBShapeTools.h"

#include "tools/WBToolSettings.h"

#include <QtGui/QPainter>
#include <cstdlib>

void WBShapeTool::touchMoved(const Touch& touch) {
    if (!inStroke_)
        return;
    WBDrawingTool::touchMoved(touch);
    drawShapeFromPointToPoint(firstPoint, touch.locationInView(drawingImageView.get()));
}

void WBShapeTool::drawShape(QPointF from, QPointF to, const std::function<void(QPainter&)>& draw) {
    // A square cap's corner lies 0.71 widths from the end point; one whole
    // width plus a pixel of antialiasing covers caps and mitres alike.
    const double margin = (settings ? std::abs(settings->lineWidth) : 0) + 2.0;
    // Example: a line width of 6 gives a margin of 8 points around the spanned rectangle.
    drawIntoDrawingImage(spannedRect(from, to).adjusted(-margin, -margin, margin, margin), draw);
}

int WBShapeTool::fillInset() const {
    // Example: a width of 5 gives an inset of 2.
    return settings ? settings->lineWidth / 2 : 0;
}

namespace {
// The fill area: the spanned rectangle shrunk on every side, or nothing when
// it is narrower or lower than twice the inset.
QRectF insetRect(const QRectF& r, int inset) {
    const QRectF in = r.adjusted(inset, inset, -inset, -inset);
    // Example: a 10 by 3 rectangle with inset 2 shrinks to 6 by -1, so only the outline is drawn.
    return (in.width() > 0 && in.height() > 0) ? in : QRectF();
}
} // namespace

void WBLineTool::drawEllipseFromPointToPoint(QPointF from, QPointF to) {
    drawShape(from, to, [&](QPainter& p) {
        QPen pen = p.pen();
        pen.setCapStyle(Qt::SquareCap);
        p.setPen(pen);
        p.drawLine(from, to);
    });
}

void WBRectangleStrokeTool::drawRectangleFromPointToPoint(QPointF from, QPointF to) {
    drawShape(from, to, [&](QPainter& p) {
        p.setBrush(Qt::NoBrush);
        p.drawRect(spannedRect(from, to));
    });
}

void WBShapeTool::drawFilledShape(QPointF from, QPointF to,
                                  const std::function<void(QPainter&, const QRectF&)>& shape) {
    const QRectF r = spannedRect(from, to);
    const QRectF inner = insetRect(r, fillInset());
    drawShape(from, to, [&](QPainter& p) {
        // Kept because the fill pass replaces the pen with none, and the outline must use it
        // again.
        const QPen outline = p.pen();
        if (!inner.isEmpty()) {
            p.setPen(Qt::NoPen);
            shape(p, inner);
        }
        p.setPen(outline);
        // Without this, the outline pass would also fill the full rectangle past the inset.
        p.setBrush(Qt::NoBrush);
        shape(p, r);
    });
}

void WBRectangleFillTool::drawRectangleFromPointToPoint(QPointF from, QPointF to) {
    drawFilledShape(from, to, [](QPainter& p, const QRectF& r) { p.drawRect(r); });
}

void WBEllipseStrokeTool::drawEllipseFromPointToPoint(QPointF from, QPointF to) {
    drawShape(from, to, [&](QPainter& p) {
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(spannedRect(from, to));
    });
}

void WBEllipseFillTool::drawEllipseFromPointToPoint(QPointF from, QPointF to) {
    drawFilledShape(from, to, [](QPainter& p, const QRectF& r) { p.drawEllipse(r); });
}
