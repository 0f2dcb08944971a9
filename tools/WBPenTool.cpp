#include "tools/WBPenTool.h"

#include "platform/UserDefaults.h"
#include "tools/WBToolSettings.h"

#include <QtGui/QPainter>
#include <algorithm>
#include <cmath>

double WBPenTool::pressureShare(double pressure) {
    const double p = std::clamp(std::isfinite(pressure) ? pressure : 1.0, 0.0, 1.0);
    const double eased = p * p * (3 - 2 * p); // flat at both ends: light and firm touches settle
    return kLightestWidth + (1 - kLightestWidth) * eased;
}

void WBPenTool::touchBeganInImageViewWithSettings(const Touch& touch,
                                                  const std::shared_ptr<ImageView>& imageView,
                                                  WBToolSettings* s) {
    WBDrawingTool::touchBeganInImageViewWithSettings(touch, imageView, s);
    if (!inStroke_)
        return;
    const UserDefaults& d = UserDefaults::standard();
    pressure_ = !d.hasKey(kPressureKey) || d.boolForKey(kPressureKey);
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
    addTouchToPath(touch);
    // Only the new curve's area changes. The path stroked whole but clipped to that area gives there
    // exactly the pixels of stroking it afresh on the snapshot, and elsewhere the pixels are those
    // of the path without the new curve, which are the same: a move costs the new curve, not the
    // whole unbaked path.
    const QRectF restored = restoreSnapshotWithin(strokeAreaOf(lastCurve_));
    if (restored.isEmpty()) {
        WBDrawingTool::touchMoved(touch);
        drawCurveForPath();
    } else {
        std::vector<double> widths;
        const QPainterPath near = curvesReaching(restored, widths);
        drawIntoDrawingImage(restored, [&](QPainter& p) { strokeCurves(p, near, widths); });
    }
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
    if (mid1 == previousPoint1 && mid2 == previousPoint1) {
        const QPointF end = mid1 + QPointF(kDotLength, 0);
        path.lineTo(end); // the stroker drops zero-length curves; a tap must show a dot
        lastCurve_ = QRectF(mid1, end).normalized();
    } else if (const std::optional<QPointF> turn = turnOfStraightCurve(mid1, previousPoint1, mid2)) {
        // A curve whose three points lie on one line is a straight track, out and maybe back. Qt's curve
        // stroker draws one that folds back as a spike behind its start and loses its cap, so it goes
        // in as the lines it is; the reversal then bevels like any other.
        if (*turn != mid1 && *turn != mid2)
            path.lineTo(*turn);
        path.lineTo(mid2);
        lastCurve_ = QPolygonF({mid1, previousPoint1, mid2}).boundingRect();
    } else {
        path.quadTo(previousPoint1, mid2);
        lastCurve_ = QPolygonF({mid1, previousPoint1, mid2}).boundingRect();
    }
    pathDistance += float(std::hypot(c.x() - lastPoint.x(), c.y() - lastPoint.y()));
    const double set = settings ? double(settings->lineWidth) : 1.0;
    curveWidths_.push_back(pressure_ && touch.pressure() < 1.0 ? set * pressureShare(touch.pressure()) : set);
}

void WBPenTool::strokeCurves(QPainter& p, const QPainterPath& curves, const std::vector<double>& widths) const {
    const double set = settings ? double(settings->lineWidth) : 1.0;
    if (std::all_of(widths.begin(), widths.end(), [set](double w) { return w == set; })) {
        p.strokePath(curves, p.pen());
        return;
    }
    // One curve at a time, each with its width; round caps join them without a step.
    QPen pen = p.pen();
    const int n = curves.elementCount();
    std::size_t curve = 0;
    for (int i = 0; i < n; ++curve) {
        int end = i + 1;
        while (end < n && !curves.elementAt(end).isMoveTo())
            ++end;
        QPainterPath one;
        one.moveTo(curves.elementAt(i));
        for (int k = i + 1; k < end; ++k) {
            const QPainterPath::Element& e = curves.elementAt(k);
            if (e.isLineTo()) {
                one.lineTo(e);
            } else if (e.isCurveTo() && k + 2 < end) {
                one.cubicTo(e, curves.elementAt(k + 1), curves.elementAt(k + 2));
                k += 2;
            }
        }
        pen.setWidthF(curve < widths.size() ? widths[curve] : set);
        p.strokePath(one, pen);
        i = end;
    }
}

std::optional<QPointF> WBPenTool::turnOfStraightCurve(QPointF from, QPointF control, QPointF to) {
    const QPointF a = control - from, b = to - from;
    const double cross = a.x() * b.y() - a.y() * b.x();
    const double scale = QPointF::dotProduct(a, a) + QPointF::dotProduct(b, b);
    if (std::abs(cross) > 1e-9 * scale)
        return std::nullopt;
    // Along the line the curve runs from `from` to `to`, turning where its speed is zero, if it does
    // so before its end.
    const QPointF d = from - 2 * control + to;
    const double dd = QPointF::dotProduct(d, d);
    if (dd == 0)
        return to;
    const double t = QPointF::dotProduct(from - control, d) / dd;
    if (t <= 0 || t >= 1)
        return to;
    return from * (1 - t) * (1 - t) + control * 2 * t * (1 - t) + to * t * t;
}

QPainterPath WBPenTool::curvesReaching(const QRectF& area, std::vector<double>& widths) const {
    // Each curve is a path of its own; one whose stroke cannot reach the area adds nothing there
    // (its outline is closed), so only the others are stroked, element for element as they are.
    QPainterPath out;
    const int n = path.elementCount();
    std::size_t curve = 0;
    for (int i = 0; i < n; ++curve) {
        int end = i + 1;
        while (end < n && !path.elementAt(end).isMoveTo())
            ++end;
        QPointF low = path.elementAt(i), high = low;
        for (int k = i + 1; k < end; ++k) {
            const QPointF pt = path.elementAt(k);
            low = QPointF(std::min(low.x(), pt.x()), std::min(low.y(), pt.y()));
            high = QPointF(std::max(high.x(), pt.x()), std::max(high.y(), pt.y()));
        }
        if (strokeAreaOf(QRectF(low, high)).intersects(area)) {
            if (curve < curveWidths_.size())
                widths.push_back(curveWidths_[curve]);
            out.moveTo(path.elementAt(i));
            for (int k = i + 1; k < end; ++k) {
                const QPainterPath::Element& e = path.elementAt(k);
                if (e.isLineTo()) {
                    out.lineTo(e);
                } else if (e.isCurveTo() && k + 2 < end) {
                    out.cubicTo(e, path.elementAt(k + 1), path.elementAt(k + 2));
                    k += 2;
                }
            }
        }
        i = end;
    }
    return out;
}

QRectF WBPenTool::strokeAreaOf(const QRectF& controlPoints) const {
    // Half the line on each side (round caps) and the smoothing of the edge.
    const double m = (settings ? settings->lineWidth : 1.0) / 2 + 2;
    return controlPoints.adjusted(-m, -m, m, m);
}

void WBPenTool::drawCurveForPath() {
    if (path.isEmpty() || !settings)
        return;
    drawIntoDrawingImage(strokeAreaOf(path.controlPointRect()),
                         [this](QPainter& p) { strokeCurves(p, path, curveWidths_); });
}

void WBPenTool::createPath() {
    releasePath();
    path = QPainterPath();
}

void WBPenTool::releasePath() {
    path.clear();
    curveWidths_.clear();
    pathDistance = 0;
}

void WBEraserTool::setupImageContextForDrawing(QPainter& painter) {
    WBDrawingTool::setupImageContextForDrawing(painter);
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
}
