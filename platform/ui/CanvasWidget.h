#pragma once
#include "platform/Touch.h"
#include "platform/View.h"

#include <QtWidgets/QWidget>
#include <memory>

// Shows a view tree, scaled to fit the widget, and turns mouse, pen tablet
// and touch-screen input into Touch values for a responder. Only the first
// contact of a sequence is followed; others are ignored until it lifts.
class CanvasWidget : public QWidget {
    Q_OBJECT
public:
    explicit CanvasWidget(QWidget* parent = nullptr);

    void setRootView(std::shared_ptr<View> root);
    void setResponder(TouchResponder* responder) { responder_ = responder; }
    // Root-view points <-> widget pixels.
    QTransform rootToWidget() const;
    QPointF widgetToRoot(QPointF p) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void tabletEvent(QTabletEvent* event) override;
    bool event(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    enum class Phase { Began, Moved, Ended, Cancelled };
    void deliver(Phase phase, QPointF widgetPos, double pressure);

    std::shared_ptr<View> root_;
    TouchResponder* responder_ = nullptr;
    bool down_ = false;
    QPointF last_;
    QImage checker_;
};
