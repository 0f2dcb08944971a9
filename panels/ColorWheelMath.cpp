/*
 * Converts between colours and hue, saturation and brightness, maps points of the disc to hue and
 * saturation and back, and formats and parses hex strings. Channels pass through unit first, so
 * NaN and out-of-range inputs never reach the arithmetic.
 */
#include "panels/ColorWheelMath.h"

#include "tools/WBToolSettings.h"

#include <QtCore/QRegularExpression>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace ColorWheelMath {
namespace {
double unit(double v) {
    return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0);
}
int byte(double v) {
    // 0.5 gives 127.5, which rounds to 128.
    return int(std::lround(unit(v) * 255.0));
}
} // namespace

HSB hsbFromColor(const Color& c) {
    const double r = unit(c.red), g = unit(c.green), b = unit(c.blue);
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    const double delta = mx - mn;
    HSB out;
    out.brightness = mx;
    // Example: (1, 0.5, 0) gives max 1 and delta 1, so saturation 1 and hue fmod(0.5 + 6, 6) / 6 =
    // 1/12, or 30 degrees. Ties for the max go to red first, then green.
    out.saturation = mx > 0 ? delta / mx : 0;
    if (delta <= 0)
        out.hue = 0;
    else if (mx == r)
        out.hue = std::fmod((g - b) / delta + 6.0, 6.0) / 6.0;
    else if (mx == g)
        out.hue = ((b - r) / delta + 2.0) / 6.0;
    else
        out.hue = ((r - g) / delta + 4.0) / 6.0;
    return out;
}

Color colorFromHSB(const HSB& hsb, double alpha) {
    // Only the fraction is kept, so 1.25 and -0.75 both read as 0.25.
    double h = std::isnan(hsb.hue) ? 0.0 : hsb.hue - std::floor(hsb.hue);
    const double s = unit(hsb.saturation), v = unit(hsb.brightness);
    h *= 6.0;
    // A fraction that rounds to 1.0 would give sector 6; min keeps it in sector 5, where f = 1
    // still yields red.
    const int sector = std::min(5, int(h));
    const double f = h - sector;
    const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    Color c;
    c.alpha = unit(alpha);
    switch (sector) {
    case 0:
        c.red = v, c.green = t, c.blue = p;
        break;
    case 1:
        c.red = q, c.green = v, c.blue = p;
        break;
    case 2:
        c.red = p, c.green = v, c.blue = t;
        break;
    case 3:
        c.red = p, c.green = q, c.blue = v;
        break;
    case 4:
        c.red = t, c.green = p, c.blue = v;
        break;
    default:
        c.red = v, c.green = p, c.blue = q;
        break;
    }
    return c;
}

double discRadius(QSizeF size) {
    return std::max(0.0, std::min(size.width(), size.height()) / 2.0);
}

QPointF discCenter(QSizeF size) {
    return QPointF(size.width() / 2.0, size.height() / 2.0);
}

QPointF pointForHueSaturation(double hue, double saturation, QSizeF size) {
    const double angle = hue * 2.0 * std::numbers::pi;
    const double r = unit(saturation) * discRadius(size);
    // Sine is negated because widget y grows downward, so hue 0.25 lands straight above the
    // centre.
    return discCenter(size) + QPointF(std::cos(angle) * r, -std::sin(angle) * r);
}

void hueSaturationAtPoint(QPointF point, QSizeF size, double& hue, double& saturation) {
    const QPointF d = point - discCenter(size);
    const double radius = discRadius(size);
    const double dist = std::hypot(d.x(), d.y());
    // Points past the rim read as saturation 1, and a disc of zero size gives 0.
    saturation = radius > 0 ? std::min(1.0, dist / radius) : 0.0;
    // At the exact centre the direction is undefined, so the hue is set to 0.
    if (dist <= 0) {
        hue = 0;
        return;
    }
    double angle = std::atan2(-d.y(), d.x()) / (2.0 * std::numbers::pi);
    hue = angle < 0 ? angle + 1.0 : angle;
}

QString hexString(const Color& c) {
    return QString("#%1%2%3")
        .arg(byte(c.red), 2, 16, QChar('0'))
        .arg(byte(c.green), 2, 16, QChar('0'))
        .arg(byte(c.blue), 2, 16, QChar('0'))
        .toUpper();
}

bool parseHex(const QString& text, double alpha, Color& out) {
    static const QRegularExpression shape(QStringLiteral("^#?([0-9A-Fa-f]{3}|[0-9A-Fa-f]{6})$"));
    const QString t = text.trimmed();
    const QRegularExpressionMatch m = shape.match(t);
    if (!m.hasMatch())
        return false;
    QString digits = m.captured(1);
    if (digits.size() == 3)
        digits = QString("%1%1%2%2%3%3").arg(digits[0]).arg(digits[1]).arg(digits[2]);
    out = WBToolSettings::getUIColorObjectFromHexStringAlpha("#" + digits, alpha);
    return true;
}

} // namespace ColorWheelMath
