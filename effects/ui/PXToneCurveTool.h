/*
 * Declares the tone curve tool's three parts. PXControlPoint is a draggable handle widget that
 * knows its curve view and its own index. PXToneCurveView owns the PXToneCurveModel, converts
 * control points into view points and lays out its handles; its panControlPoint takes an index, a
 * start point, a translation and whether the pan ended. PXToneCurveTool, an image tool, holds the
 * panel with the curve view and its hide and reset buttons, and keeps one PreviewRunner for
 * preview and one for execute.
 */
#pragma once
#include "effects/PXToneCurveModel.h"
#include "effects/PreviewRunner.h"
#include "effects/ui/PXEditorWidgets.h"
#include "effects/ui/PXImageToolBase.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class PXToneCurveView;

// One draggable point of the curve; it lives in the curve view's parent.
class PXControlPoint : public QWidget {
public:
    PXControlPoint(QWidget* parent, PXToneCurveView* curve, int index);
    // Only stores the frame; it takes effect when layoutFrame_ is read elsewhere.
    void setLayoutFrame(const QRectF& frame) { layoutFrame_ = frame; }
    void setControlPoint(QPointF p); // moves the centre
    QColor bgColor = QColor(128, 128, 128);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    PXToneCurveView* curve_;
    int index_;
    QRectF layoutFrame_;
    QPointF start_;   // touch start in the curve view
    QPointF pressAt_; // in the parent
};

// The curve editor: a 4 x 4 grid, the spline through five points.
class PXToneCurveView : public QWidget {
public:
    PXToneCurveView(QWidget* parent, const QRect& frame);
    PXToneCurveModel& model() { return model_; }
    void resetPoints();
    void setControlPointAtIndex(QPointF p, int index);
    QPointF convertControlPointToViewPoint(QPointF p) const;
    void panControlPoint(int index, QPointF start, QPointF translation, bool ended);
    void setUserInteractionEnabled(bool enabled);
    void layoutPoints();

    // Called with no arguments when the curve changes; an empty function is never called here.
    std::function<void()> onChange; // toneCurveDidChange
    bool continuous = false;
    QColor gridColor = QColor(0, 0, 0, 51), pointColor = QColor(128, 128, 128),
           lineColor = QColor(128, 128, 128);
    // Raw pointers to the handle widgets, one per curve point in index order; the widgets are
    // owned by their Qt parent, not by this vector.
    std::vector<PXControlPoint*> points;

protected:
    void paintEvent(QPaintEvent*) override;
    void moveEvent(QMoveEvent*) override;

private:
    PXToneCurveModel model_;
};

class PXToneCurveTool : public PXImageToolBase {
public:
    using PXImageToolBase::PXImageToolBase;
    void setup() override;
    void cleanup() override;
    void executeWithCompletionBlock(Completion completion) override;
    void layoutToolViews() override;
    void toneCurveDidChange();
    void pushedHideBtn();
    void pushedResetBtn();

    // The QPointer members read as null once Qt deletes their widget, so curveView() and panel()
    // can return null after the panel is gone.
    PXToneCurveView* curveView() const { return curve_; }
    QWidget* panel() const { return menuContainer_; }

private:
    Image originalImage_;
    Image thumbnailImage_;
    QPointer<QWidget> menuContainer_;
    QPointer<PXToneCurveView> curve_;
    QPointer<QWidget> hideButton_;
    QPointer<QWidget> resetButton_;
    // The curve and its buttons inside a panel `width` wide.
    void placePanelContents(int width);
    bool hidden_ = false;
    int panelTop_ = 0;
    PreviewRunner preview_;
    PreviewRunner execute_;
};
