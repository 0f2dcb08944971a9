#pragma once
#include <QtGui/QColor>

// An RGBA colour with double components in 0..1, kept exactly as set (QColor
// rounds to 16 bits, which would lose the stored float precision).
struct Color {
    double red = 0, green = 0, blue = 0, alpha = 1;

    QColor toQColor() const { return QColor::fromRgbF(float(red), float(green), float(blue), float(alpha)); }
    static Color fromQColor(const QColor& c) { return {c.redF(), c.greenF(), c.blueF(), c.alphaF()}; }
    bool operator==(const Color&) const = default;
};
