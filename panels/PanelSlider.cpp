/*
 * A focusable slider widget that holds a double value kept within [min_, max_]. setValue changes
 * the value without notifying anyone, while userSet is the one path for mouse, key and wheel
 * input, and it fires onValueChanged only when the stored value really changes. track() defines
 * the bar, valueAt maps an x position onto it, and paintEvent maps the value back to a thumb
 * position using the same rectangle. dragging_ links press, move and release, so moves count only
 * after a left-button press on the slider.
 */
#include "panels/PanelSlider.h"

#include "panels/PanelStyle.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <algorithm>
#include <cmath>

namespace {
// The same radius insets the track, so the thumb at either end of the range still fits inside the
// widget.
constexpr double kThumbRadius = 11;
}

PanelSlider::PanelSlider(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void PanelSlider::setRange(double minimum, double maximum) {
    min_ = minimum;
    // A reversed range collapses rather than inverts: setRange(50, 10) gives 50..50.
    max_ = std::max(minimum, maximum);
    // Re-clamps the current value into the new range, without a callback.
    setValue(value_);
}

void PanelSlider::setValue(double v) {
    // NaN would pass through std::clamp unchanged, so it is mapped to the minimum instead.
    value_ = std::isnan(v) ? min_ : std::clamp(v, min_, max_);
    update();
}

void PanelSlider::userSet(double v) {
    const double before = value_;
    setValue(v);
    // Because the comparison happens after clamping, dragging past an end or pressing a key at a
    // limit reports nothing.
    if (value_ != before && onValueChanged)
        onValueChanged(value_);
}

QRectF PanelSlider::track() const {
    // A 4-high bar centred vertically and inset 12 on each side: at width 240 it runs from 12 and
    // is 216 wide.
    return QRectF(kThumbRadius + 1, height() / 2.0 - 2, width() - 2 * (kThumbRadius + 1), 4);
}

double PanelSlider::valueAt(double x) const {
    const QRectF t = track();
    // A widget narrower than 24 has no track, so every position reads as the minimum.
    if (t.width() <= 0)
        return min_;
    // With width 240 and range 0..100, x = 120 gives (120 - 12) / 216 = 0.5, which is 50; points
    // beyond either end clamp to 0 or 1.
    return min_ + std::clamp((x - t.left()) / t.width(), 0.0, 1.0) * (max_ - min_);
}

void PanelSlider::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF t = track();
    // An empty range (min equal to max) puts the thumb at the left and avoids dividing by zero.
    const double f = max_ > min_ ? (value_ - min_) / (max_ - min_) : 0;
    const double x = t.left() + f * t.width();
    p.setPen(Qt::NoPen);
    p.setBrush(PanelStyle::kTrack);
    p.drawRoundedRect(t, 2, 2);
    p.setBrush(PanelStyle::kAccent);
    p.drawRoundedRect(QRectF(t.left(), t.top(), x - t.left(), t.height()), 2, 2);
    // A translucent shadow drawn 1.5 below the white thumb.
    p.setBrush(QColor(0, 0, 0, 70));
    p.drawEllipse(QPointF(x, height() / 2.0 + 1.5), kThumbRadius, kThumbRadius);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(x, height() / 2.0), kThumbRadius, kThumbRadius);
    if (hasFocus()) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(PanelStyle::kAccent, 2));
        p.drawEllipse(QPointF(x, height() / 2.0), kThumbRadius + 2, kThumbRadius + 2);
    }
}

void PanelSlider::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    dragging_ = true;
    userSet(valueAt(e->position().x()));
}

void PanelSlider::mouseMoveEvent(QMouseEvent* e) {
    if (dragging_)
        userSet(valueAt(e->position().x()));
}

void PanelSlider::mouseReleaseEvent(QMouseEvent* e) {
    if (dragging_ && e->button() == Qt::LeftButton) {
        userSet(valueAt(e->position().x()));
        dragging_ = false;
    }
}

void PanelSlider::keyPressEvent(QKeyEvent* e) {
    // Left from 37.9 goes to ceil 38 - 1 = 37, the whole number below; from 37 it goes to 36.
    // Right from 37.9 goes to floor 37 + 1 = 38. Shift makes the step 10.
    const double step = (e->modifiers() & Qt::ShiftModifier) ? 10 : 1;
    switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down:
        userSet(std::ceil(value_) - step);
        break;
    case Qt::Key_Right:
    case Qt::Key_Up:
        userSet(std::floor(value_) + step);
        break;
    case Qt::Key_Home:
        userSet(min_);
        break;
    case Qt::Key_End:
        userSet(max_);
        break;
    default:
        // Unhandled keys go to the base class so they can propagate.
        QWidget::keyPressEvent(e);
        return;
    }
}

void PanelSlider::wheelEvent(QWheelEvent* e) {
    // One notch is 120 angle units; smaller deltas, such as those from touchpads, truncate to 0
    // and move nothing, but the event is still accepted so a parent does not scroll.
    const int notches = e->angleDelta().y() / 120;
    if (notches != 0)
        userSet(std::floor(value_) + notches);
    e->accept();
}
