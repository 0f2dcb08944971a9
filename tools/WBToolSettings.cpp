/*
 * Reads and writes the shared drawing settings through the standard user defaults store, bringing
 * stored values back into range on load and falling back to built-in defaults for missing keys.
 * Colours are stored as four per-channel doubles. The hex helpers turn a string such as "#3498DB"
 * into a packed 0xRRGGBB integer and then into channel fractions.
 */
#include "tools/WBToolSettings.h"

#include "platform/UserDefaults.h"

#include <algorithm>
#include <cmath>

using namespace ToolSettingsKeys;

namespace {
// A colour component from the store: absent or unreadable reads as 0, and a
// damaged value (NaN, out of range) is clamped so nothing draws nonsense.
double component(const UserDefaults& d, const QString& key) {
    const double v = float(d.doubleValue(key).value_or(0.0));
    if (!std::isfinite(v))
        return 0;
    return std::clamp(v, 0.0, 1.0);
}

Color loadColor(const UserDefaults& d, const QString& r, const QString& g, const QString& b, const QString& a,
                const char* fallback) {
    // Only the alpha key decides whether a stored colour exists; once it is present, a missing
    // red, green or blue channel reads as 0.
    if (!d.hasKey(a))
        return WBToolSettings::getUIColorObjectFromHexStringAlpha(fallback, 1.0);
    return Color{component(d, r), component(d, g), component(d, b), component(d, a)};
}

int loadInt(const UserDefaults& d, const QString& key, int fallback, int lo, int hi) {
    const auto v = d.integerValue(key);
    if (!v)
        return fallback;
    // Clamping in 64 bits before narrowing stops an out-of-range stored integer from wrapping; for
    // example, a stored line width of 5000 loads as 2000.
    return int(std::clamp<qint64>(*v, lo, hi));
}

void saveColor(UserDefaults& d, const Color& c, const QString& r, const QString& g, const QString& b,
               const QString& a) {
    d.setDouble(r, double(float(c.red)));
    d.setDouble(g, double(float(c.green)));
    d.setDouble(b, double(float(c.blue)));
    d.setDouble(a, double(float(c.alpha)));
}
} // namespace

void WBToolSettings::loadFromUserDefaults() {
    const UserDefaults& d = UserDefaults::standard();
    primaryColor = loadColor(d, kColor1Red, kColor1Green, kColor1Blue, kColor1Alpha, "#3498DB");
    secondaryColor = loadColor(d, kColor2Red, kColor2Green, kColor2Blue, kColor2Alpha, "#E74C3C");
    lineWidth = loadInt(d, kLineWidth, 150, 0, kMaxLineWidth);
    transparency = loadInt(d, kTransparency, 0, 0, 100);
    if (const auto tool = d.stringValue(kTool))
        drawingTool = tool->contains("Brush #") ? QStringLiteral("Brush") : *tool;
    else
        drawingTool = "Pen";
    fontSize = loadInt(d, kFontSize, 44, 0, kMaxFontSize);
    fontStyle = loadInt(d, kFontStyle, kDefaultFontStyle, INT32_MIN, INT32_MAX);
}

void WBToolSettings::saveToUserDefaults() const {
    UserDefaults& d = UserDefaults::standard();
    saveColor(d, primaryColor, kColor1Red, kColor1Green, kColor1Blue, kColor1Alpha);
    saveColor(d, secondaryColor, kColor2Red, kColor2Green, kColor2Blue, kColor2Alpha);
    d.setInteger(kLineWidth, lineWidth);
    d.setInteger(kTransparency, transparency);
    d.setString(kTool, drawingTool);
    d.setInteger(kFontSize, fontSize);
    d.setInteger(kFontStyle, fontStyle);
    d.synchronize();
}

double WBToolSettings::strokeOpacity() const {
    // Transparency 25 gives 0.75; the clamp covers values outside 0..100 set directly on the
    // field.
    return std::clamp(1.0 - transparency / 100.0, 0.0, 1.0);
}

quint32 WBToolSettings::intFromHexString(const QString& hex) {
    int i = 0;
    const int n = int(hex.size());
    // Skips leading '#' characters, then a 0x prefix only if a hex digit follows it; parsing stops
    // at the first non-hex character, so an empty or non-hex string gives 0.
    while (i < n && hex[i] == u'#')
        ++i;
    auto isHex = [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    };
    if (i + 2 < n && hex[i] == u'0' && (hex[i + 1] == u'x' || hex[i + 1] == u'X') && isHex(hex[i + 2]))
        i += 2;
    quint64 value = 0;
    bool overflow = false;
    for (; i < n && isHex(hex[i]); ++i) {
        value = value * 16 + quint64(QString(hex[i]).toUInt(nullptr, 16));
        if (value > 0xFFFFFFFFull)
            overflow = true;
        value &= 0xFFFFFFFFFull;
    }
    // Once the value has exceeded 32 bits, the result is 0xFFFFFFFF.
    return overflow ? 0xFFFFFFFFu : quint32(value);
}

Color WBToolSettings::getUIColorObjectFromHexStringAlpha(const QString& hex, double alpha) {
    const quint32 v = intFromHexString(hex);
    // Channels come from bits 23..16, 15..8 and 7..0; "#3498DB" gives red 52/255 ≈ 0.204, green
    // 152/255 ≈ 0.596, blue 219/255 ≈ 0.859.
    return Color{((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0, alpha};
}
