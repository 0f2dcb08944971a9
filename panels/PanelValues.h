#pragma once
#include <QtCore/QString>

// The panels' slider ranges and value texts. A value handed in from outside
// the range (a damaged settings store, another version) is shown and
// reported as the nearest value the slider can take.
namespace PanelValues {

inline constexpr int kMinWidth = 1;
inline constexpr int kMaxWidth = 500;
inline constexpr int kMinTransparency = 0;
inline constexpr int kMaxTransparency = 100;
inline constexpr int kMinFontSize = 6;
inline constexpr int kMaxFontSize = 300;

int clampWidth(int width);
int clampTransparency(int transparency);
int clampFontSize(int size);
// A slider position read as a whole value: truncated toward zero (37.9 -> 37).
int sliderInteger(double value);

// The texts under the sliders and in the settings rows.
QString widthLabel(int width);                // "%d pixel tool size"
QString transparencyLabel(int transparency);  // "%d % transparent"
QString fontSizeLabel(int size);              // "%d point font"
QString widthDetail(int width);               // "%d pixels"
QString transparencyDetail(int transparency); // "%d percent"
QString fontSizeDetail(int size);             // "%d points"

} // namespace PanelValues
