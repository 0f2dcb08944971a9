#pragma once
#include "tools/WBDrawingTool.h"

#include <QtGui/QPainterPath>
#include <QtCore/QString>
#include <optional>
#include <vector>

// Freehand drawing: the touch positions become a chain of quadratic curves
// through the midpoints of consecutive positions, so the stroke has no
// corners. The path is baked into the snapshot every 100 points so each
// move redraws only a short path.
class WBPenTool : public WBDrawingTool {
public:
    static constexpr double kMinimumMoveSquared = 25;
    static constexpr float kBakeDistance = 100;
    static constexpr double kDotLength = 0.01;
    // On unless set off: a tablet pen's pressure sets each curve's width, from kLightestWidth of
    // the set width at the lightest touch to all of it at full pressure, along a smooth curve.
    // Mice and touch screens report full pressure, so their strokes do not change.
    inline static const QString kPressureKey = QStringLiteral("PenPressure");
    static constexpr double kLightestWidth = 0.2;
    static double pressureShare(double pressure);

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

    QRectF lastCurve_; // control points of the curve added last
    // Each curve's width, in the path's order (pressure); all the set width with a mouse.
    std::vector<double> curveWidths_;
    bool pressure_ = true;
    // Strokes the curves, each at its own width unless all share the set one.
    void strokeCurves(QPainter& p, const QPainterPath& curves, const std::vector<double>& widths) const;
    QPainterPath curvesReaching(const QRectF& area, std::vector<double>& widths) const;
};

// A pen whose strokes clear pixels; it works on the layer itself.
class WBEraserTool : public WBPenTool {
public:
    using WBPenTool::WBPenTool;
    bool doubleBufferDrawing() const override { return false; }
    void setupImageContextForDrawing(QPainter& painter) override;
};
