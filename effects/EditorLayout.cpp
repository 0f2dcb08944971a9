/*
 * Turns the device kind and main screen size into fixed positions and sizes, in points, for the
 * editor's menus, strips, sliders and panels. EditorDevice::current reads both from Screen, and
 * each layout function is a lookup on that value plus, for some, the editor's or container's size
 * passed in. Cases are tested from the most specific down: large pad (a side of exactly 1366), any
 * pad, then phone heights, some matched exactly and some as 812 or more. Any height not matched
 * falls to the last return.
 */
#include "effects/EditorLayout.h"

#include <cmath>

#include "platform/Screen.h"

EditorDevice EditorDevice::current() {
    return {Screen::isPad(), Screen::size()};
}

namespace EditorLayout {

// Pads put a 70-wide cell every 195 points, starting at 70. Phones step by the cell width (73 at
// height 736) and shift only the start by height, so an unmatched height such as 700 gets the
// start-0 row.
MenuRow menuRow(const EditorDevice& d) {
    if (d.pad)
        return {70, 70, 70 * 2 + 55};
    const double h = d.height();
    if (h >= 812)
        return {14, 70, 70};
    if (h == 480 || h == 568)
        return {0, 70, 70};
    if (h == 667)
        return {10, 70, 70};
    if (h == 736)
        return {20, 73, 73};
    return {0, 70, 70};
}

// Pads centre the switch in the editor's width W, phones in the screen's width S; with S = 375 the
// frame runs from 85.5 to 290.5.
QRectF switchFrame(const EditorDevice& d, double W) {
    const double S = d.screen.width();
    if (d.largePad())
        return {W / 2 - 204, 100, 410, 110};
    if (d.pad)
        return {W / 2 - 102, 68, 205, 55};
    if (d.height() >= 812)
        return {S / 2 - 102, 90, 205, 55};
    return {S / 2 - 102, 35, 205, 55};
}

double navigationBarTop(const EditorDevice& d) {
    if (d.largePad())
        return 20;
    return d.height() >= 812 ? 30 : 20;
}

double navigationBarHeight(const EditorDevice& d) {
    return d.largePad() ? 64 : 44;
}

MenuRow filterStrip(const EditorDevice& d) {
    return d.largePad() ? MenuRow{35, 70, 175} : MenuRow{0, 70, 70};
}

MenuRow effectStrip(const EditorDevice& d) {
    if (d.largePad())
        return {35, 70, 175};
    return d.pad ? MenuRow{0, 70, 150} : MenuRow{0, 70, 70};
}

MenuRow resizePresetStrip(const EditorDevice& d) {
    if (d.largePad())
        return {35, 70, 153};
    return d.pad ? MenuRow{15, 70, 125} : MenuRow{0, 70, 70};
}

// With height 667 and width 375 the fields sit at trunc(85.5) = 85 and trunc(167.5) = 167; heights
// other than 480, 568 and 667 use the wider spacing.
QPointF resizeFieldsX(const EditorDevice& d) {
    const double s = d.screen.width();
    const double h = d.height();
    // On 320-point phones the table's fields would cover the chain between
    // them; those phones use the tablet's places, which fit the same panel.
    if (d.pad || h == 480 || h == 568)
        return {30, 170};
    if (h == 667)
        return {std::trunc(s / 2 - 150), std::trunc(s / 2 - 20)};
    return {std::trunc(s / 2 - 175), std::trunc(s / 2 - 40)};
}

MenuRow stickerStrip(const EditorDevice& d) {
    if (d.largePad())
        return {35, 70, 140};
    return d.pad ? MenuRow{35, 70, 110} : MenuRow{0, 70, 70};
}

MenuRow textStrip(const EditorDevice& d) {
    if (d.largePad())
        return {230, 70, 140};
    return d.pad ? MenuRow{55, 70, 140} : MenuRow{0, 70, 70};
}

// Only phone heights of exactly 480 and 568 get smaller offsets; every other phone gets 80.
double newTextOffset(const EditorDevice& d) {
    if (d.largePad())
        return 190;
    if (d.pad)
        return 150;
    if (d.height() == 480)
        return 50;
    if (d.height() == 568)
        return 60;
    return 80;
}

MenuRow blurModeStrip(const EditorDevice& d) {
    if (d.largePad())
        return {320, 70, 320};
    if (d.pad)
        return {240, 70, 240};
    const double h = d.height();
    if (h >= 812)
        return {0, 70, 150};
    if (h == 736)
        return {0, 70, 172};
    if (h == 667)
        return {0, 70, 150};
    return {0, 70, 70};
}

SliderStrip effectSliderStrip(const EditorDevice& d) {
    if (d.largePad())
        return {{20, 0, 520, 60}, {560, 60}, 30};
    return {{10, 0, 260, 30}, {280, 30}, 15};
}

SliderStrip adjustmentSliderStrip(const EditorDevice& d) {
    if (d.largePad())
        return {{20, 0, 520, 60}, {560, 60}, 30};
    return {{10, 0, 240, 35}, {260, 35}, 17.5};
}

// On large pads x is measured back from the screen's right edge past the 520-wide slider.
// Elsewhere the strip is centred and sits 50 above the container's bottom on big screens (a pad
// side of 1194 or more, a phone height of 812 or more), 30 otherwise.
QPointF oneSliderCentre(const EditorDevice& d, QSizeF c) {
    if (d.largePad())
        return {d.screen.width() - 520 - 170, c.height() - 60};
    const bool big = d.pad ? d.hasSideAtLeast(1194) : d.height() >= 812;
    return {c.width() / 2, c.height() - (big ? 50 : 30)};
}

QPointF bloomRadiusCentre(const EditorDevice& d, QSizeF c) {
    return oneSliderCentre(d, c);
}

// Only phones below 812 that are not 736 tall fall to the last case, which places the strip 20 in
// from the container's right edge and 150 above the radius strip's top.
QPointF bloomIntensityCentre(const EditorDevice& d, QSizeF c, double radiusStripTop) {
    const double SW = d.screen.width(), SH = d.screen.height();
    if (d.largePad())
        return {SW - 150, SH - 520 - 60};
    const double w = 260;
    if (d.pad)
        return d.hasSideAtLeast(1194) ? QPointF(SW - 60, SH - w - 170) : QPointF(SW - 80, SH - w - 110);
    if (d.height() >= 812)
        return {SW - 40, SH - w - 220};
    if (d.height() == 736)
        return {SW - 30, SH - w - 170};
    return {c.width() - 20, radiusStripTop - 150};
}

QPointF blurSliderCentre(const EditorDevice& d, double EW, double MT) {
    if (d.largePad())
        return {d.screen.width() - 520 - 170, d.screen.height() - 140};
    if (d.pad && d.hasSideAtLeast(1112))
        return {EW / 2, d.screen.height() - 130};
    return {EW / 2, MT - 30};
}

// On shorter phones brightness and contrast hang off the saturation strip: with MT = 500,
// saturation's centre is at y 470, its 35-high strip's top at 452.5, and both side strips at y
// 302.5.
AdjustmentCentres adjustmentCentres(const EditorDevice& d, double EW, double MT) {
    const double SW = d.screen.width(), SH = d.screen.height();
    if (d.largePad()) {
        const double w = 520;
        return {{SW - w - 170, SH - 120}, {160, SH - w}, {SW - 160, SH - w}};
    }
    const double w = 240;
    if (d.pad)
        return {{EW / 2, MT - 30}, {70, SH - w - 90}, {SW - 70, SH - w - 90}};
    if (d.height() >= 812)
        return {{EW / 2, MT - 100}, {40, SH - w - 150}, {SW - 40, SH - w - 150}};
    const double saturationTop = MT - 30 - 35 / 2.0;
    const QPointF brightness(20, saturationTop - 150);
    return {{EW / 2, MT - 30}, brightness, {EW - 20, brightness.y()}};
}

// The panel is always 280 high; its top tests the screen height, not the device kind, so any
// screen of 812 or more, pad or phone, leaves 40 points below the panel.
QRectF toneCurvePanel(const EditorDevice& d, QSizeF editor) {
    const double top = editor.height() - (d.screen.height() >= 812 ? 320 : 280);
    return {0, top, editor.width(), 280};
}

} // namespace EditorLayout
