#pragma once
#include <QtCore/QPointF>
#include <functional>

class QEvent;
class QWidget;

// Touch-screen input on a widget, read as the focus gestures: one finger taps
// (reported when it lifts) and drags (reported once it has moved a few points,
// so two fingers landing a moment apart make no drag); two fingers pinch (the ratio of their distance to the
// distance when the second finger went down) and turn (the change of the angle of the line between them since
// then, clockwise positive as on screen). After a two-finger gesture the finger left down is ignored until
// all are up, so lifting one finger does not make the focus jump.
class PXTouchGestures {
public:
    // Makes `widget` receive touch events; it passes them to handle() from its event().
    explicit PXTouchGestures(QWidget* widget);

    std::function<void(QPointF)> onDrag; // one finger down or moving, in widget points
    // When set, one finger is reported as it lands, moves and lifts instead of as taps and
    // drags (for widgets with their own press logic); Cancelled when a second finger lands.
    enum class Phase { Began, Moved, Ended, Cancelled };
    std::function<void(QPointF, Phase)> onFinger;
    std::function<void(double scale, bool began)> onPinch;
    std::function<void(double radians, bool began)> onRotate;
    std::function<void()> onEnd; // every finger lifted, or the touch was cancelled

    // True (and the event accepted, so no mouse events are made from it) for touch events.
    bool handle(QEvent* event);

private:
    void reset();
    static constexpr double kSlop = 8; // points a finger moves before it drags
    bool pending_ = false;             // one finger down, not yet moved far enough to drag
    bool fingerDown_ = false;          // onFinger has seen it land
    QPointF start_;
    bool dragging_ = false;
    bool twoFingers_ = false;
    bool spent_ = false; // a two-finger gesture ran in this touch sequence
    int idA_ = -1, idB_ = -1;
    QPointF a0_, b0_;
};
