#pragma once
#include "tools/WBDrawingTool.h"

// The five shape tools. Each move clears the scratch view and draws the whole
// shape spanned by the start point and the finger again, so one shape
// follows the finger; the base merges the last one into the layer at the
// end. A drag in any direction spans the same area as its mirror image.
class WBShapeTool : public WBDrawingTool {
public:
    using WBDrawingTool::WBDrawingTool;
    void touchMoved(const Touch& touch) override;

protected:
    virtual void drawShapeFromPointToPoint(QPointF from, QPointF to) = 0;
    // The rectangle the two points span, with a positive size.
    static QRectF spannedRect(QPointF from, QPointF to) { return QRectF(from, to).normalized(); }
    // Runs draw on the scratch image, declaring everything the shape spanned
    // by the points may cover once stroked (half the width out, more at
    // square caps and mitred corners).
    void drawShape(QPointF from, QPointF to, const std::function<void(QPainter&)>& draw);
    // Fills the spanned rectangle shrunk by the inset with the secondary
    // colour (nothing when too small), then outlines the full one: `shape`
    // draws the shape for a rectangle with the painter's current pen/brush.
    void drawFilledShape(QPointF from, QPointF to,
                         const std::function<void(QPainter&, const QRectF&)>& shape);
    // Half the line width in whole points, truncated: how far fills shrink
    // so the outline hides their edge.
    int fillInset() const;
};

// A straight segment with square caps, which reach half the width past both
// ends.
class WBLineTool : public WBShapeTool {
public:
    using WBShapeTool::WBShapeTool;
    // The name matches the ellipse tools' operation; it draws a line.
    void drawEllipseFromPointToPoint(QPointF from, QPointF to);

protected:
    void drawShapeFromPointToPoint(QPointF from, QPointF to) override {
        drawEllipseFromPointToPoint(from, to);
    }
};

class WBRectangleStrokeTool : public WBShapeTool {
public:
    using WBShapeTool::WBShapeTool;
    void drawRectangleFromPointToPoint(QPointF from, QPointF to);

protected:
    void drawShapeFromPointToPoint(QPointF from, QPointF to) override {
        drawRectangleFromPointToPoint(from, to);
    }
};

// Filled with the secondary colour, outlined with the primary. Both go into
// the scratch image at full strength and the stroke's opacity is applied
// once, so where they overlap the result is no darker than either.
class WBRectangleFillTool : public WBShapeTool {
public:
    using WBShapeTool::WBShapeTool;
    void drawRectangleFromPointToPoint(QPointF from, QPointF to);

protected:
    void drawShapeFromPointToPoint(QPointF from, QPointF to) override {
        drawRectangleFromPointToPoint(from, to);
    }
};

class WBEllipseStrokeTool : public WBShapeTool {
public:
    using WBShapeTool::WBShapeTool;
    void drawEllipseFromPointToPoint(QPointF from, QPointF to);

protected:
    void drawShapeFromPointToPoint(QPointF from, QPointF to) override {
        drawEllipseFromPointToPoint(from, to);
    }
};

class WBEllipseFillTool : public WBShapeTool {
public:
    using WBShapeTool::WBShapeTool;
    void drawEllipseFromPointToPoint(QPointF from, QPointF to);

protected:
    void drawShapeFromPointToPoint(QPointF from, QPointF to) override {
        drawEllipseFromPointToPoint(from, to);
    }
};
