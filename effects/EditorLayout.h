#pragma once
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>

// Where the editor and its tools place things on each kind of device. All
// sizes in points; `screen` is the main screen's size.
struct EditorDevice {
    bool pad = false;
    QSizeF screen;

    static EditorDevice current(); // from the platform's Screen
    double height() const { return screen.height(); }
    bool hasSide(double side) const { return screen.width() == side || screen.height() == side; }
    bool hasSideAtLeast(double side) const { return screen.width() >= side || screen.height() >= side; }
    bool largePad() const { return pad && hasSide(1366); }
    bool tallPhone() const { return !pad && screen.height() >= 812; }
};

namespace EditorLayout {

constexpr double kMenuHeight = 80;

struct MenuRow {
    double startX;
    double cellWidth;
    double step;
};
// The editor's tool menu: first cell, cell width and the step between cells.
MenuRow menuRow(const EditorDevice& d);
// Content width of a strip whose cells end at `finalX`: always a little wider
// than the strip so it scrolls.
inline double contentWidth(double finalX, double stripWidth) {
    return finalX > stripWidth + 1 ? finalX : stripWidth + 1;
}
// The target switch's frame for an editor of width `editorWidth`.
QRectF switchFrame(const EditorDevice& d, double editorWidth);
// The navigation bar: its top and height.
double navigationBarTop(const EditorDevice& d);
double navigationBarHeight(const EditorDevice& d);

// The filter and effect strips' cells.
MenuRow filterStrip(const EditorDevice& d);
MenuRow effectStrip(const EditorDevice& d);
// The size tool's preset cells, and the x of its width and height fields
// inside the 300-point info panel.
MenuRow resizePresetStrip(const EditorDevice& d);
QPointF resizeFieldsX(const EditorDevice& d);
// The sticker strip and the text tool's strip.
MenuRow stickerStrip(const EditorDevice& d);
MenuRow textStrip(const EditorDevice& d);
// How far below the working area's top a new text item's centre sits
// (beyond half the item's height).
double newTextOffset(const EditorDevice& d);
// The blur tool's three mode cells.
MenuRow blurModeStrip(const EditorDevice& d);

// A slider in its rounded backing strip.
struct SliderStrip {
    QRectF slider; // inside the strip
    QSizeF strip;
    double radius;
};
SliderStrip effectSliderStrip(const EditorDevice& d);     // effects and blur
SliderStrip adjustmentSliderStrip(const EditorDevice& d); // adjustment tool

// Strip centres. CW, CH: the effect container's size; EW: the editor's width;
// MT: the menu's top.
QPointF oneSliderCentre(const EditorDevice& d, QSizeF container);
QPointF bloomRadiusCentre(const EditorDevice& d, QSizeF container);
QPointF bloomIntensityCentre(const EditorDevice& d, QSizeF container, double radiusStripTop);
QPointF blurSliderCentre(const EditorDevice& d, double editorWidth, double menuTop);
struct AdjustmentCentres {
    QPointF saturation, brightness, contrast;
};
AdjustmentCentres adjustmentCentres(const EditorDevice& d, double editorWidth, double menuTop);

// The tone curve's panel: its top and height in an editor of that height.
QRectF toneCurvePanel(const EditorDevice& d, QSizeF editor);

} // namespace EditorLayout
