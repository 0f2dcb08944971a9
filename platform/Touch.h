#pragma once
#include <QtCore/QPointF>
#include <QtGui/QPainterPath>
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

// Receives the view's own navigation (zoom, pan and turn of how the design is
// shown) outside resize mode. Points and deltas are in root-view points.
class ViewNavigationResponder {
public:
    virtual ~ViewNavigationResponder() = default;
    virtual void viewZoomBy(double factor, QPointF rootAnchor) = 0;
    virtual void viewPanBy(QPointF rootDelta) = 0;
    virtual void viewRotateBy(double degrees, QPointF rootAnchor) = 0;
    // Where a turning drag turns about.
    virtual QPointF viewCentre() const = 0;
    // The eyedropper (Alt+click, Alt+Shift+click for the fill colour, or a click while it is
    // picked from the menu).
    virtual void viewPickColour(QPointF rootPoint, bool fill) { (void)rootPoint, (void)fill; }
    virtual bool viewEyedropperArmed() const { return false; }
    // The outline of the tool's width to show under the pointer, in root points about the
    // pointer (empty: none).
    virtual QPainterPath toolOutline() const { return {}; }
};
