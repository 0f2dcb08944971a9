/*
 * Clamping helpers for the width, transparency and font-size ranges, a conversion from the
 * slider's double to a whole number, and the texts shown with each value. Each text fills its
 * format's %1 with the number: widthLabel(150) gives "150 pixel tool size".
 */
#include "panels/PanelValues.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace PanelValues {
namespace {
const char* const kWidthLabel = "%1 pixel tool size";
// "% " is plain text, because arg replaces only % followed by digits.
const char* const kTransparencyLabel = "%1 % transparent";
const char* const kFontSizeLabel = "%1 point font";
const char* const kWidthDetail = "%1 pixels";
const char* const kTransparencyDetail = "%1 percent";
const char* const kFontSizeDetail = "%1 points";
} // namespace

int clampWidth(int w) {
    return std::clamp(w, kMinWidth, kMaxWidth);
}
int clampTransparency(int t) {
    return std::clamp(t, kMinTransparency, kMaxTransparency);
}
int clampFontSize(int s) {
    return std::clamp(s, kMinFontSize, kMaxFontSize);
}

int sliderInteger(double v) {
    if (std::isnan(v))
        return 0;
    // Truncation is toward zero: 37.9 gives 37 and -2.7 gives -2.
    const double t = std::trunc(v);
    // Saturates at the int limits, because converting an out-of-range double to int is undefined
    // behaviour.
    if (t >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (t <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(t);
}

QString widthLabel(int w) {
    return QString(kWidthLabel).arg(w);
}
QString transparencyLabel(int t) {
    return QString(kTransparencyLabel).arg(t);
}
QString fontSizeLabel(int s) {
    return QString(kFontSizeLabel).arg(s);
}
QString widthDetail(int w) {
    return QString(kWidthDetail).arg(w);
}
QString transparencyDetail(int t) {
    return QString(kTransparencyDetail).arg(t);
}
QString fontSizeDetail(int s) {
    return QString(kFontSizeDetail).arg(s);
}

} // namespace PanelValues
