#pragma once
#include <QtCore/QPointF>
#include <vector>

class View;

// One finger, mouse or pen contact as tools see it: where it is and where it
// was, in any view of the tree. Positions are stored in root-view points.
class Touch {
public:
    Touch() = default;
    Touch(QPointF location, QPointF previousLocation, double pressure = 1.0, double timestamp = 0)
        : location_(location), previous_(previousLocation), pressure_(pressure), timestamp_(timestamp) {}

    QPointF locationInView(const View* view) const;
    QPointF previousLocationInView(const View* view) const;
    QPointF rootLocation() const { return location_; }
    QPointF rootPreviousLocation() const { return previous_; }
    // 0..1 where the device reports it (pen tablets), 1 otherwise.
    double pressure() const { return pressure_; }
    double timestamp() const { return timestamp_; }

private:
    QPointF location_;
    QPointF previous_;
    double pressure_ = 1.0;
    double timestamp_ = 0;
};

using TouchSet = std::vector<Touch>;

// Receives touch sequences from whatever produces them (a widget, a test).
class TouchResponder {
public:
    virtual ~TouchResponder() = default;
    virtual void touchesBegan(const TouchSet& touches) = 0;
    virtual void touchesMoved(const TouchSet& touches) = 0;
    virtual void touchesEnded(const TouchSet& touches) = 0;
    // The system took the pointer away mid-sequence (focus loss, grab lost).
    virtual void touchesCancelled(const TouchSet& touches) = 0;
};

// Receives move, zoom and rotate gestures (resize mode). Deltas only: each
// call carries the change since the previous one.
class GestureResponder {
public:
    virtual ~GestureResponder() = default;
    // While false, pointer input goes to the touch responder instead.
    virtual bool gesturesActive() const = 0;
    virtual void panBy(QPointF delta, QPointF velocity, bool ended) = 0;
    virtual void pinchBy(double scale) = 0;
    virtual void rotateBy(double radians) = 0;
};
