/*
 * Paints a rounded preview of a colour at an adjustable opacity, as a solid fill or as one wavy
 * stroke, optionally over a checkerboard. Every setter repaints, and shownColorAt reads back the
 * rendered pixels.
 */
#include "panels/ColorPatch.h"

#include "panels/PanelStyle.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <algorithm>
#include <cmath>

namespace {
constexpr double kCorner = 14;
}

ColorPatch::ColorPatch(QWidget* parent) : QWidget(parent) {}

void ColorPatch::setColor(const Color& color) {
    color_ = color;
    update();
}

void ColorPatch::setOpacity(double opacity) {
    opacity_ = std::isnan(opacity) ? 0.0 : std::clamp(opacity, 0.0, 1.0);
    update();
}

void ColorPatch::setShowsCheckerboard(bool on) {
    checkerboard_ = on;
    update();
}

void ColorPatch::setShowsStroke(bool on) {
    stroke_ = on;
    update();
}

void ColorPatch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The half-pixel inset puts the 1 px border on pixel centres; the same path clips the fill and
    // is then drawn as the border.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCorner, kCorner);
    p.setClipPath(shape);
    if (checkerboard_)
        PanelStyle::paintCheckerboard(p, rect());
    // Only what follows is faded; the checkerboard above stays at full strength.
    p.setOpacity(opacity_);
    if (stroke_) {
        // One bold wave across the patch, as a stroke would lie on the layer.
        const QRectF r =
            QRectF(rect()).adjusted(width() * 0.14, height() * 0.3, -width() * 0.14, -height() * 0.3);
        QPainterPath wave;
        wave.moveTo(r.left(), r.center().y());
        // The control points overshoot the inset box by 40% of its height above and below, giving
        // one S-shaped wave; the pen is 16% of the height, never under 8.
        wave.cubicTo(r.left() + r.width() * 0.3, r.top() - r.height() * 0.4, r.left() + r.width() * 0.7,
                     r.bottom() + r.height() * 0.4, r.right(), r.center().y());
        p.setPen(QPen(color_.toQColor(), std::max(8.0, height() * 0.16), Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(wave);
    } else {
        p.fillRect(rect(), color_.toQColor());
    }
    p.setOpacity(1.0);
    p.setClipping(false);
    p.setPen(QPen(QColor(255, 255, 255, 50), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
}

QColor ColorPatch::shownColorAt(QPoint point) const {
    const QImage img = const_cast<ColorPatch*>(this)->grab().toImage();
    // The grab is in device pixels, so at a ratio of 2 the point (10, 5) reads pixel (20, 10);
    // points off the image give an invalid QColor.
    const QPoint px = (QPointF(point) * img.devicePixelRatio()).toPoint();
    return img.valid(px) ? img.pixelColor(px) : QColor();
}
