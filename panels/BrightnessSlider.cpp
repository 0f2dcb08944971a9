/*
 * Shows and edits one colour wheel's brightness as a knob on a track that runs from black to the
 * wheel's colour. Clicks, drags and arrow keys go through userSet, which clamps the value, pushes
 * it into the wheel and lets the wheel report the change; setValue moves the knob and the wheel
 * without a report. The wheel calls back through onBrightnessShown when a colour is set on it, so
 * the knob and the wheel keep the same brightness.
 */
#include "panels/BrightnessSlider.h"

#include "panels/ColorWheel.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <algorithm>
#include <cmath>

namespace {
constexpr double kKnobRadius = 12;
}

// Assigning onBrightnessShown replaces any callback the wheel already had, so only the last slider
// built on a wheel follows it.
BrightnessSlider::BrightnessSlider(ColorWheel* wheel, QWidget* parent) : QWidget(parent), wheel_(wheel) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    if (wheel_) {
        value_ = wheel_->brightness();
        // A colour set on the wheel moves the knob; the wheel's own picks
        // change the track's colours.
        wheel_->onBrightnessShown = [this] {
            value_ = wheel_->brightness();
            update();
        };
    }
}

void BrightnessSlider::setValue(double v) {
    // NaN reads as 0 and values outside 0..1 are pinned, so 1.3 becomes 1.
    value_ = std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0);
    if (wheel_)
        wheel_->setBrightness(value_);
    update();
}

void BrightnessSlider::userSet(double v) {
    setValue(v);
    if (wheel_)
        wheel_->userSetBrightness(value_);
}

QRectF BrightnessSlider::track() const {
    // The track is inset by the knob radius at each end, so the knob's centre at 0 and at 1 stays
    // inside the widget; a width of 200 gives a track from 12 to 188, 176 wide.
    const double h = std::min(14.0, height() - 4.0);
    return QRectF(kKnobRadius, (height() - h) / 2, width() - 2 * kKnobRadius, h);
}

void BrightnessSlider::dragTo(double x) {
    const QRectF t = track();
    // With that track, x = 100 gives (100 - 12) / 176 = 0.5, and x past either end is clamped by
    // setValue; a track with no width reads as 0.
    userSet(t.width() > 0 ? (x - t.left()) / t.width() : 0.0);
}

void BrightnessSlider::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF t = track();
    ColorWheelMath::HSB full = wheel_ ? wheel_->hsb() : ColorWheelMath::HSB{};
    full.brightness = 1.0;
    QLinearGradient g(t.topLeft(), t.topRight());
    g.setColorAt(0, Qt::black);
    g.setColorAt(1, ColorWheelMath::colorFromHSB(full).toQColor());
    p.setPen(QPen(QColor(255, 255, 255, 40), 1));
    p.setBrush(g);
    p.drawRoundedRect(t, t.height() / 2, t.height() / 2);
    const double x = t.left() + value_ * t.width();
    full.brightness = value_;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 80));
    p.drawEllipse(QPointF(x, height() / 2.0 + 1.5), kKnobRadius, kKnobRadius);
    p.setBrush(ColorWheelMath::colorFromHSB(full).toQColor());
    p.setPen(QPen(Qt::white, 3));
    p.drawEllipse(QPointF(x, height() / 2.0), kKnobRadius - 1.5, kKnobRadius - 1.5);
    if (hasFocus()) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(61, 139, 253), 2));
        p.drawEllipse(QPointF(x, height() / 2.0), kKnobRadius + 2, kKnobRadius + 2);
    }
}

void BrightnessSlider::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        dragTo(e->position().x());
}

void BrightnessSlider::mouseMoveEvent(QMouseEvent* e) {
    if (e->buttons() & Qt::LeftButton)
        dragTo(e->position().x());
}

void BrightnessSlider::keyPressEvent(QKeyEvent* e) {
    // One percent per arrow, ten with Shift; userSet's clamp stops the value at the ends, and
    // other keys go on to QWidget.
    const double step = (e->modifiers() & Qt::ShiftModifier) ? 0.1 : 0.01;
    if (e->key() == Qt::Key_Left || e->key() == Qt::Key_Down)
        userSet(value_ - step);
    else if (e->key() == Qt::Key_Right || e->key() == Qt::Key_Up)
        userSet(value_ + step);
    else
        QWidget::keyPressEvent(e);
}
