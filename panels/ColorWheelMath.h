#pragma once
#include "platform/Color.h"

#include <QtCore/QPointF>
#include <QtCore/QSizeF>

// The colour wheel's model, free of widgets: hue runs around the disc,
// saturation along the radius, brightness comes from the linked slider.
namespace ColorWheelMath {

struct HSB {
    double hue = 0;        // 0..1, one turn
    double saturation = 0; // 0..1, centre to rim
    double brightness = 1; // 0..1
    bool operator==(const HSB&) const = default;
};

// NaN and out-of-range components are read as the nearest valid value.
HSB hsbFromColor(const Color& color);
Color colorFromHSB(const HSB& hsb, double alpha = 1.0);

// The disc fills the largest centred circle of a wheel of this size. Hue 0
// (red) points right and hue grows counter-clockwise, as on a colour circle.
double discRadius(QSizeF wheelSize);
QPointF discCenter(QSizeF wheelSize);
QPointF pointForHueSaturation(double hue, double saturation, QSizeF wheelSize);
// A point outside the disc picks the rim colour in its direction.
void hueSaturationAtPoint(QPointF point, QSizeF wheelSize, double& hue, double& saturation);

// "#RRGGBB" of the colour's 8-bit channels.
QString hexString(const Color& color);
// Accepts "#RRGGBB", "RRGGBB", "#RGB" and "RGB" (any letter case, spaces
// around ignored); false for anything else. Parses with the settings' shared
// hex reader, so the panels and the stored colours agree.
bool parseHex(const QString& text, double alpha, Color& out);

} // namespace ColorWheelMath
