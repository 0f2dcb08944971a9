/*
 * Computes the canvas view transform from a relative zoom, a raw turn that is snapped only when
 * read, and a pan. It changes zoom or turn while keeping an anchor point fixed on screen: every
 * such change goes through setZoomAndAngle, which works out the pan again.
 */
#include "platform/CanvasViewState.h"

#include <algorithm>
#include <cmath>

namespace {
double normalised(double degrees) {
    const double a = std::fmod(degrees, 360.0);
    // fmod keeps the sign, so -30 becomes 330.
    return a < 0 ? a + 360.0 : a;
}
} // namespace

void CanvasViewState::setFitPercent(double percent) {
    if (percent > 0)
        fitPercent_ = percent;
}

double CanvasViewState::angle() const {
    const double a = normalised(rawAngle_);
    // For example, 93 rounds to 90 and lies within 5, so 90 is shown; 358 rounds to 360, which is
    // normalised again to 0.
    const double right = std::round(a / 90.0) * 90.0;
    return std::abs(a - right) <= kSnapDegrees ? normalised(right) : a;
}

bool CanvasViewState::isFit() const {
    return std::abs(zoom_ - 1) < 1e-9 && angle() == 0 && pan_.isNull();
}

QTransform CanvasViewState::transform() const {
    // Applied in order: move the centre to the origin, scale, rotate, move back, then pan.
    QTransform t = QTransform::fromTranslate(-centre_.x(), -centre_.y());
    t *= QTransform::fromScale(zoom_, zoom_);
    QTransform r;
    r.rotate(angle());
    t *= r;
    t *= QTransform::fromTranslate(centre_.x() + pan_.x(), centre_.y() + pan_.y());
    return t;
}

void CanvasViewState::setZoomAndAngle(double zoom, double rawAngle, QPointF anchor) {
    // The design point under the anchor stays under it.
    const QPointF held = transform().inverted().map(anchor);
    zoom_ = zoom;
    rawAngle_ = rawAngle;
    pan_ = QPointF();
    pan_ = anchor - transform().map(held);
}

void CanvasViewState::zoomBy(double factor, QPointF anchor) {
    if (!(factor > 0))
        return;
    setPercent(percent() * factor, anchor);
}

void CanvasViewState::setPercent(double percent, QPointF anchor) {
    const double p = std::clamp(percent, kMinPercent, kMaxPercent);
    // Zoom is stored relative to the fit: with a fit of 50 %, asking for 100 % stores zoom 2.
    setZoomAndAngle(p / fitPercent_, rawAngle_, anchor);
}

void CanvasViewState::stepIn(QPointF anchor) {
    const double now = percent();
    for (double s : kSteps)
        if (s > now * 1.001)
            return setPercent(s, anchor);
    setPercent(kMaxPercent, anchor);
}

void CanvasViewState::stepOut(QPointF anchor) {
    const double now = percent();
    for (auto it = std::rbegin(kSteps); it != std::rend(kSteps); ++it)
        if (*it < now * 0.999)
            return setPercent(*it, anchor);
    setPercent(kMinPercent, anchor);
}

void CanvasViewState::rotateBy(double degrees, QPointF anchor) {
    // The raw angle keeps adding up, so a drag can pass through the snap zone instead of staying
    // stuck in it.
    setZoomAndAngle(zoom_, rawAngle_ + degrees, anchor);
}

void CanvasViewState::fit() {
    zoom_ = 1;
    rawAngle_ = 0;
    pan_ = QPointF();
}

void CanvasViewState::resetRotation() {
    setZoomAndAngle(zoom_, 0, centre_);
}
