#include "tools/WBPenTool.h"

#include "tools/WBToolSettings.h"

#include <QtGui/QPainter>
#include <cmath>

void WBPenTool::touchBeganInImageViewWithSettings(const Touch& touch,
                                                  const std::shared_ptr<ImageView>& imageView,
                                                  WBToolSettings* s) {
    WBDrawingTool::touchBeganInImageViewWithSettings(touch, imageView, s);
    if (!inStroke_)
        return;
    createPath();
    previousPoint1 = touch.previousLocationInView(drawingImageView.get());
    previousPoint2 = previousPoint1;
    moveStep(touch);
}

void WBPenTool::touchMoved(const Touch& touch) {
    if (!inStroke_)
        return;
    moveStep(touch);
}

void WBPenTool::moveStep(const Touch& touch) {
    const QPointF p = touch.locationInView(drawingImageView.get());
    const double dx = p.x() - lastPoint.x(), dy = p.y() - lastPoint.y();
    if (dx * dx + dy * dy < kMinimumMoveSquared)
        return;
    WBDrawingTool::touchMoved(touch);
    drawCurveEndingAtTouch(touch);
    if (pathDistance > kBakeDistance) {
        takeSnapshotOfDrawingImage();
        createPath();
    }
    lastPoint = p;
}

void WBPenTool::touchEnded(const Touch& touch) {
    if (!inStroke_)
        return;
    restoreSnapshot();
    drawCurveEndingAtTouch(touch);
    releasePath();
    WBDrawingTool::touchEnded(touch);
}

void WBPenTool::drawCurveEndingAtTouch(const Touch& touch) {
    addTouchToPath(touch);
    drawCurveForPath();
}

void WBPenTool::addTouchToPath(const Touch& touch) {
    const View* v = drawingImageView.get();
    previousPoint2 = previousPoint1;
    previousPoint1 = touch.previousLocationInView(v);
    const QPointF c = touch.locationInView(v);
    const QPointF mid1 = (previousPoint1 + previousPoint2) * 0.5;
    const QPointF mid2 = (c + previousPoint1) * 0.5;
    path.moveTo(mid1);
    if (mid1 == previousPoint1 && mid2 == previousPoint1)
        path.lineTo(mid1 +
                    QPointF(kDotLength, 0)); // the stroker drops zero-length curves; a tap must show a dot
    else
        path.quadTo(previousPoint1, mid2);
    pathDistance += float(std::hypot(c.x() - lastPoint.x(), c.y() - lastPoint.y()));
}

void WBPenTool::drawCurveForPath() {
    if (path.isEmpty() || !settings)
        return;
    const double w = settings->lineWidth;
    const QRectF area = path.controlPointRect().adjusted(-w / 2 - 2, -w / 2 - 2, w / 2 + 2, w / 2 + 2);
    drawIntoDrawingImage(area, [this](QPainter& p) { p.strokePath(path, p.pen()); });
}

void WBPenTool::createPath() {
    releasePath();
    path = QPainterPath();
}

void WBPenTool::releasePath() {
    path.clear();
    pathDistance = 0;
}

void WBEraserTool::setupImageContextForDrawing(QPainter& painter) {
    WBDrawingTool::setupImageContextForDrawing(painter);
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
}
