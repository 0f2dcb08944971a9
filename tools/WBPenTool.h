#pragma once
#include "tools/WBDrawingTool.h"

#include <QtGui/QPainterPath>
#include <optional>

// Freehand drawing: the touch positions become a chain of quadratic curves
// through the midpoints of consecutive positions, so the stroke has no
// corners. The path is baked into the snapshot every 100 points so each
// move redraws only a short path.
class WBPenTool : public WBDrawingTool {
public:
    static constexpr double kMinimumMoveSquared = 25;
    static constexpr float kBakeDistance = 100;
    static constexpr double kDotLength = 0.01;

    using WBDrawingTool::WBDrawingTool;

    void touchBeganInImageViewWithSettings(const Touch& touch, const std::shared_ptr<ImageView>& imageView,
                                           WBToolSettings* settings) override;
    void touchMoved(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;

    void drawCurveEndingAtTouch(const Touch& touch);
    void addTouchToPath(const Touch& touch);
    void drawCurveForPath();
    void createPath();
    void releasePath();

    float pathDistance = 0;
    QPainterPath path;
    QPointF previousPoint1;
    QPointF previousPoint2;
    QPointF lastPoint;

private:
    void moveStep(const Touch& touch);
    // The area a curve with these control points may paint, at the settings' line width.
    QRectF strokeAreaOf(const QRectF& controlPoints) const;
    // For a curve whose control point lies on the line through its ends: where it turns back, or its
    // end when it does not. Nothing for a curve that bends.
    static std::optional<QPointF> turnOfStraightCurve(QPointF from, QPointF control, QPointF to);
    // The curves of the path whose stroke may paint in `area`.
    QPainterPath curvesReaching(const QRectF& area) const;

    QRectF lastCurve_; // control points of the curve added last
};

// A pen whose strokes clear pixels; it works on the layer itself.
class WBEraserTool : public WBPenTool {
public:
    using WBPenTool::WBPenTool;
    bool doubleBufferDrawing() const override { return false; }
    void setupImageContextForDrawing(QPainter& painter) override;
};
