/*
 * Draws a hue-saturation disc at the current brightness, with a marker on the selected colour, and
 * turns clicks, drags and arrow keys into new selections. The selection lives in hsb_ plus alpha_.
 * pickAt, the keys and userSetBrightness report through onSelectionChanged, while setSelectedColor
 * and setBrightness only repaint. The disc is a cached image that paintEvent rebuilds when the
 * brightness has changed or a resize has cleared it.
 */
#include "panels/ColorWheel.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>

using namespace ColorWheelMath;

namespace {
// The disc keeps a little room inside the widget for the marker's ring.
constexpr double kInset = 4;
constexpr double kMarkerRadius = 11;
} // namespace

ColorWheel::ColorWheel(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::CrossCursor);
    // The disc's corners can stay transparent, so Qt must not assume every pixel is painted.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

Color ColorWheel::selectedColor() const {
    return colorFromHSB(hsb_, alpha_);
}

void ColorWheel::setSelectedColor(const Color& c) {
    hsb_ = hsbFromColor(c);
    // A NaN alpha reads as fully opaque, and other values are pinned to 0..1. onBrightnessShown
    // lets the linked slider move its knob to the new brightness.
    alpha_ = std::isnan(c.alpha) ? 1.0 : std::clamp(c.alpha, 0.0, 1.0);
    if (onBrightnessShown)
        onBrightnessShown();
    update();
}

void ColorWheel::setBrightness(double b) {
    hsb_.brightness = std::isnan(b) ? 0.0 : std::clamp(b, 0.0, 1.0);
    update();
}

void ColorWheel::userSetBrightness(double b) {
    setBrightness(b);
    if (onSelectionChanged)
        onSelectionChanged();
}

void ColorWheel::setCropToCircle(bool crop) {
    crop_ = crop;
    update();
}

void ColorWheel::setBackgroundColor(const QColor& color) {
    background_ = color;
    update();
}

QSizeF ColorWheel::discSize() const {
    return QSizeF(std::max(0.0, width() - 2 * kInset), std::max(0.0, height() - 2 * kInset));
}

void ColorWheel::pickAt(QPointF point) {
    double h = 0, s = 0;
    // Widget points are shifted by the inset into disc coordinates; a point past the rim picks
    // saturation 1.
    hueSaturationAtPoint(point - QPointF(kInset, kInset), discSize(), h, s);
    hsb_.hue = h;
    hsb_.saturation = s;
    update();
    if (onSelectionChanged)
        onSelectionChanged();
}

void ColorWheel::renderDisc() {
    const double dpr = devicePixelRatioF();
    const QSizeF size = discSize();
    // The image is built in device pixels, at least 1x1: a 100x100 disc at a ratio of 2 gives a
    // 200x200 image.
    const int w = std::max(1, int(std::ceil(size.width() * dpr)));
    const int h = std::max(1, int(std::ceil(size.height() * dpr)));
    disc_ = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
    disc_.fill(Qt::transparent);
    const double radius = discRadius(size) * dpr;
    const double cx = w / 2.0, cy = h / 2.0;
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(disc_.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const double dist = std::hypot(dx, dy);
            // One pixel of soft edge keeps the rim smooth.
            const double coverage = std::clamp(radius - dist + 0.5, 0.0, 1.0);
            if (coverage <= 0)
                continue;
            // y is negated because image rows grow downward, so hue turns counter-clockwise, just
            // as pointForHueSaturation places it.
            double hue = std::atan2(-dy, dx) / (2 * std::numbers::pi);
            if (hue < 0)
                hue += 1;
            const Color c = colorFromHSB({hue, std::min(1.0, dist / radius), hsb_.brightness});
            // The format is premultiplied, so each channel is scaled by the coverage alpha; a rim
            // pixel at half coverage stores a = 128 with half-strength channels.
            const int a = int(std::lround(coverage * 255));
            line[x] = qRgba(int(std::lround(c.red * a)), int(std::lround(c.green * a)),
                            int(std::lround(c.blue * a)), a);
        }
    }
    disc_.setDevicePixelRatio(dpr);
    // Recording the brightness lets paintEvent skip the rebuild until the brightness changes.
    discBrightness_ = hsb_.brightness;
}

void ColorWheel::resizeEvent(QResizeEvent*) {
    // -1 never equals a valid brightness, so the next paint rebuilds the disc at the new size.
    discBrightness_ = -1;
}

void ColorWheel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QSizeF size = discSize();
    const QPointF origin(kInset, kInset);
    const QPointF centre = origin + discCenter(size);
    const double radius = discRadius(size);
    if (crop_) {
        QPainterPath clip;
        clip.addEllipse(centre, radius + kInset, radius + kInset);
        p.setClipPath(clip);
    }
    if (background_.alpha() > 0)
        p.fillRect(rect(), background_);
    if (discBrightness_ != hsb_.brightness || disc_.isNull())
        renderDisc();
    // A soft shadow under the disc lifts it off the panel.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawEllipse(centre + QPointF(0, 2), radius + 1, radius + 1);
    p.drawImage(origin, disc_);

    const QPointF mark = origin + pointForHueSaturation(hsb_.hue, hsb_.saturation, size);
    // rgb() drops the alpha, so the marker fill stays opaque even for a translucent selection.
    p.setBrush(QColor(selectedColor().toQColor().rgb()));
    // A wide dark ring under a narrower white one gives the white ring a dark outline that shows
    // on both light and dark hues.
    p.setPen(QPen(QColor(0, 0, 0, 90), 4));
    p.drawEllipse(mark, kMarkerRadius, kMarkerRadius);
    p.setPen(QPen(Qt::white, 2.5));
    p.drawEllipse(mark, kMarkerRadius, kMarkerRadius);
    if (hasFocus()) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(61, 139, 253), 2));
        p.drawEllipse(mark, kMarkerRadius + 3, kMarkerRadius + 3);
    }
}

void ColorWheel::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        pickAt(e->position());
}

void ColorWheel::mouseMoveEvent(QMouseEvent* e) {
    if (e->buttons() & Qt::LeftButton)
        pickAt(e->position());
}

// Arrows walk the selection across the disc, one degree of hue (left/right)
// or a percent of saturation (up/down); Shift takes bigger steps.
void ColorWheel::keyPressEvent(QKeyEvent* e) {
    const double big = (e->modifiers() & Qt::ShiftModifier) ? 10 : 1;
    switch (e->key()) {
    case Qt::Key_Left:
        hsb_.hue = std::fmod(hsb_.hue + big / 360.0, 1.0);
        break;
    case Qt::Key_Right:
        // Adding 1.0 before fmod keeps the hue non-negative: hue 0 moves to 359/360.
        hsb_.hue = std::fmod(hsb_.hue - big / 360.0 + 1.0, 1.0);
        break;
    case Qt::Key_Up:
        hsb_.saturation = std::min(1.0, hsb_.saturation + big / 100.0);
        break;
    case Qt::Key_Down:
        hsb_.saturation = std::max(0.0, hsb_.saturation - big / 100.0);
        break;
    default:
        // Other keys return here, with no repaint and no report.
        QWidget::keyPressEvent(e);
        return;
    }
    update();
    if (onSelectionChanged)
        onSelectionChanged();
}
