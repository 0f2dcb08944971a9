/*
 * Computes control rectangles for the panels from the device and the view size, without creating
 * widgets. phoneClass sorts a phone by its screen's long side. lineWidthPanel and fontPanel stack
 * their rows under the bar and give the height that is left to stackColourControls, which sizes
 * the wheel, the slider and the patch. colorPanel uses fixed coordinates and recentres them only
 * on taller phones, and popoverSize returns a fixed tablet popover size for each panel name.
 */
#include "panels/PanelLayout.h"

#include "platform/Screen.h"

#include <algorithm>
#include <cstring>

namespace PanelLayout {
namespace {
constexpr double kMargin = 10;
constexpr double kRowHeight = 64;
constexpr double kSliderHeight = 30;
constexpr double kGap = 8;

// The wheel's side for each screen class; the rest of the height goes to
// the preview patch.
double wheelSide(PhoneClass c) {
    switch (c) {
    case PhoneClass::Small:
        return 170;
    case PhoneClass::P568:
        return 220;
    case PhoneClass::P667:
        return 260;
    case PhoneClass::P736:
        return 290;
    case PhoneClass::Tall:
        return 300;
    case PhoneClass::Pad:
        return 260;
    }
    return 260;
}

// Wheel, brightness slider and patch stacked from `top` down to the view's bottom.
void stackColourControls(double top, PhoneClass c, QSizeF view, QRectF& wheel, QRectF& slider,
                         QRectF& patch) {
    // The wheel takes the class's preferred side, capped by the view width less the margins and by
    // the room left after the slider, the minimum patch and three gaps, and it is never smaller
    // than 80. Example: P667 class, a 375x667 view and a top of 200 give a room of
    // 667-200-30-56-24 = 357, so side = min(260, 355, 357) = 260, and the wheel's x is 57.5.
    const double minPatch = c == PhoneClass::Small ? 36 : 56;
    const double room = view.height() - top - kSliderHeight - minPatch - 3 * kGap;
    const double side = std::max(80.0, std::min({wheelSide(c), view.width() - 2 * kMargin, room}));
    wheel = QRectF((view.width() - side) / 2, top, side, side);
    const double sliderWidth = std::min(view.width() - 2 * kMargin, 300.0);
    // Continuing the example, the slider is 300 wide at x 37.5 and y 460+8 = 468, so the patch
    // starts at 506 and is 667-506-10 = 151 high.
    slider = QRectF((view.width() - sliderWidth) / 2, wheel.bottom() + kGap, sliderWidth, kSliderHeight);
    const double patchTop = slider.bottom() + kGap;
    // The patch fills down to the bottom margin but keeps at least minPatch, so on a short view it
    // can run past the view's bottom.
    patch =
        QRectF(slider.left(), patchTop, sliderWidth, std::max(minPatch, view.height() - patchTop - kMargin));
}
} // namespace

Device currentDevice() {
    return Device{Screen::isPad(), Screen::size()};
}

QSizeF popoverSize(const char* panel) {
    if (std::strcmp(panel, "color") == 0)
        return {320, 620};
    if (std::strcmp(panel, "transparency") == 0)
        return {320, 340};
    // Bar of 44, eleven rows of 52 and 8 of padding, which comes to 624.
    if (std::strcmp(panel, "tools") == 0)
        return {320, 44 + 11 * 52 + 8};
    if (std::strcmp(panel, "settings") == 0)
        return {320, 600};
    // Any name not matched above gets 320x660.
    return {320, 660};
}

ColorPanel colorPanel(const Device& device, QSizeF view) {
    ColorPanel out;
    out.wheel = QRectF(10, 50, 300, 300);
    out.slider = QRectF(8, 360, 304, 30);
    // This tests the screen's height, not its long side. Tablets and screens 540 or less high keep
    // the fixed left positions.
    if (device.screen.height() > 540 && !device.pad) {
        // A phone's panel covers the screen, so its view is as wide as the
        // screen (wider when the window shows the screen enlarged).
        out.wheel.moveCenter(QPointF(view.width() / 2, 200));
        out.slider = QRectF(out.wheel.x(), 360, 300, 30);
    }
    // The patch height is the view height less 410; for example, a 620-high view gives 210.
    out.patch = QRectF(out.wheel.x(), 400, 300, view.height() - 360 - 50);
    return out;
}

PhoneClass phoneClass(const Device& d) {
    if (d.pad)
        return PhoneClass::Pad;
    // The long side is used so that rotating the device does not change its class. For example,
    // 375x812 is Tall and 320x568 is P568.
    const double h = d.longSide();
    if (h >= 812)
        return PhoneClass::Tall;
    if (h >= 736)
        return PhoneClass::P736;
    if (h >= 667)
        return PhoneClass::P667;
    if (h >= 568)
        return PhoneClass::P568;
    return PhoneClass::Small;
}

LineWidthPanel lineWidthPanel(const Device& device, QSizeF view) {
    const PhoneClass c = phoneClass(device);
    LineWidthPanel out;
    out.navBar = QRectF(0, 0, view.width(), kNavBarHeight);
    const double rowWidth = view.width() - 2 * kMargin;
    const double rowHeight = c == PhoneClass::Small ? 56 : kRowHeight;
    out.rowOne = QRectF(kMargin, out.navBar.bottom() + kGap, rowWidth, rowHeight);
    out.rowTwo = QRectF(kMargin, out.rowOne.bottom() + kGap, rowWidth, rowHeight);
    stackColourControls(out.rowTwo.bottom() + 2 * kGap, c, view, out.wheel, out.slider, out.patch);
    return out;
}

FontPanel fontPanel(const Device& device, QSizeF view) {
    const PhoneClass c = phoneClass(device);
    FontPanel out;
    out.navBar = QRectF(0, 0, view.width(), kNavBarHeight);
    const double rowWidth = view.width() - 2 * kMargin;
    out.sample = QRectF(kMargin, out.navBar.bottom() + kGap, rowWidth, c == PhoneClass::Small ? 56 : 72);
    out.rowOne =
        QRectF(kMargin, out.sample.bottom() + kGap, rowWidth, c == PhoneClass::Small ? 56 : kRowHeight);
    stackColourControls(out.rowOne.bottom() + 2 * kGap, c, view, out.wheel, out.slider, out.patch);
    return out;
}

} // namespace PanelLayout
