#pragma once
#include "platform/Touch.h"
#include "platform/View.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <QtGui/QRegion>
#include <QtWidgets/QWidget>
#include <memory>
#include <optional>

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
    // Outside resize mode: Ctrl+wheel and pinch zoom, the wheel, Space+drag and a middle-button
    // drag pan, Shift+Alt+drag and a touchpad rotation turn the view.
    void setNavigationResponder(ViewNavigationResponder* navigation) { navigation_ = navigation; }
    // Off from high zooms up, so design pixels show as squares.
    void setSmoothScaling(bool on);
    // Where the tool's outline may show (root points; empty: the whole root view).
    void setOutlineArea(const QRectF& rootArea) { outlineArea_ = rootArea; }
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
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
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
    ViewNavigationResponder* navigation_ = nullptr;
    enum class Navigating { None, Panning, Turning, Picking };
    Navigating navigating_ = Navigating::None;
    Qt::MouseButton navigationButton_ = Qt::NoButton;
    QPointF navigationLast_; // widget pixels
    QPointF navigationStart_;
    bool turned_ = false; // a Shift+Alt press that never turned is a fill-colour pick
    bool spaceHeld_ = false;
    bool smooth_ = true;
    bool startNavigation(QMouseEvent* event);
    // The tool's outline follows the pointer over the canvas.
    std::optional<QPointF> hover_;
    QRect outlineDrawn_;
    QRectF outlineArea_;
    void moveOutline(std::optional<QPointF> to);
    QRect outlineRect(QPointF at) const;
public:
    // The tool's width changed: the outline is drawn again at its size.
    void refreshOutline() { moveOutline(hover_); }
private:
    void updateNavigationCursor();
    bool down_ = false;
    bool panning_ = false;
    QPointF panLast_;
    QPointF panVelocity_;
    qint64 panTime_ = 0;
    QPointF last_;
    QImage checker_;
};
