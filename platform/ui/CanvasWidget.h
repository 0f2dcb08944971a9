#pragma once
#include "platform/Touch.h"
#include "platform/View.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <QtGui/QRegion>
#include <QtWidgets/QWidget>
#include <memory>

// Shows a view tree, scaled to fit the widget, and turns mouse, pen tablet
// and touch-screen input into Touch values for a responder. Only the first
// contact of a sequence is followed; others are ignored until it lifts.
// While a gesture responder is active (resize mode), a drag moves, the wheel
// or a touchpad pinch zooms, and Shift+wheel or a touchpad rotation rotates.
class CanvasWidget : public QWidget {
    Q_OBJECT
public:
    explicit CanvasWidget(QWidget* parent = nullptr);

    void setRootView(std::shared_ptr<View> root);
    void setResponder(TouchResponder* responder) { responder_ = responder; }
    void setGestureResponder(GestureResponder* gestures) { gestures_ = gestures; }
    // Root-view points <-> widget pixels.
    QTransform rootToWidget() const;
    QPointF widgetToRoot(QPointF p) const;

    // What the views report as changed is collected and drawn once per frame, only there; every
    // input event still reaches the responder as it arrives.
    static constexpr int kFrameMilliseconds = 16;
    // Draws what changed since the last frame now, without waiting for the frame.
    void paintPendingNow();
    // Off: any change redraws the whole widget (the benchmarks' baseline).
    void setPartialRepaint(bool on) { partial_ = on; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void tabletEvent(QTabletEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    enum class Phase { Began, Moved, Ended, Cancelled };
    void deliver(Phase phase, QPointF widgetPos, double pressure);

    void displayChanged(const QRectF& rootArea);
    void drawPendingFrame();

    std::shared_ptr<View> root_;
    QRegion pending_;
    QTimer frameTimer_;
    QElapsedTimer sinceFrame_;
    bool partial_ = true;
    bool gesturing() const { return gestures_ && gestures_->gesturesActive(); }
    void panTo(QPointF widgetPos, bool ended);

    TouchResponder* responder_ = nullptr;
    GestureResponder* gestures_ = nullptr;
    bool down_ = false;
    bool panning_ = false;
    QPointF panLast_;
    QPointF panVelocity_;
    qint64 panTime_ = 0;
    QPointF last_;
    QImage checker_;
};
