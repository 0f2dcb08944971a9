#pragma once
#include <QtCore/QRectF>
#include <QtCore/QSizeF>

// Where the panels put their controls, per device, in points of the panel's
// view. Free of widgets so every profile can be checked headless.
namespace PanelLayout {

// The device the panel is shown on: tablets show panels in popovers of a
// fixed size, phones full screen.
struct Device {
    bool pad = true;
    QSizeF screen{1024, 768};
    double longSide() const { return screen.width() > screen.height() ? screen.width() : screen.height(); }
};
// The main screen as the platform layer reports it.
Device currentDevice();

inline constexpr double kNavBarHeight = 44;
// Popover content sizes on tablets.
QSizeF popoverSize(const char* panel);

// Colour panel.
struct ColorPanel {
    QRectF wheel, slider, patch;
};
ColorPanel colorPanel(const Device& device, QSizeF view);

// Line width panel: the two slider rows, the wheel with its brightness
// slider, and the preview patch. On phones the arrangement follows the
// screen's long side (below 568, 568, 667, 736, 812 and up); on tablets the
// popover has one fixed arrangement.
struct LineWidthPanel {
    QRectF navBar, rowOne, rowTwo, wheel, slider, patch;
};
enum class PhoneClass { Small, P568, P667, P736, Tall, Pad };
PhoneClass phoneClass(const Device& device);
LineWidthPanel lineWidthPanel(const Device& device, QSizeF view);

// Font panel: sample row, size row, wheel, brightness slider, patch.
struct FontPanel {
    QRectF navBar, sample, rowOne, wheel, slider, patch;
};
FontPanel fontPanel(const Device& device, QSizeF view);

} // namespace PanelLayout
