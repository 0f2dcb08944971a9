/*
 * Checks the pure helpers behind the panels, with no widgets shown. It covers colour wheel
 * conversions and geometry, hex parsing, the brush grid's file lists, tags and per-device layout,
 * the colour, width and font panel frames, and slider readings and labels. Most tests walk a table
 * of cases under SCOPED_TRACE so a failure names its case. Colours are compared through byte(), on
 * the 0–255 scale, so rounding within one step is allowed.
 */
#include "panels/BrushGrid.h"
#include "panels/ColorWheelMath.h"
#include "panels/PanelLayout.h"
#include "panels/PanelValues.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {
// Maps a 0–1 channel to the nearest 0–255 step. For example, 0.25 gives 63.75, which rounds to 64.
int byte(double v) {
    return int(std::lround(v * 255));
}

struct NamedColor {
    const char* name;
    Color color;
};

// The cases cover greys (whose hue means nothing), the primaries and a secondary, dark and pale
// tints, and one alpha of 0.5. That alpha must pass through unchanged.
const NamedColor kWheelColors[] = {
    {"black", {0, 0, 0, 1}},
    {"dark grey", {0.25, 0.25, 0.25, 1}},
    {"mid grey", {128 / 255.0, 128 / 255.0, 128 / 255.0, 1}},
    {"white", {1, 1, 1, 1}},
    {"red", {1, 0, 0, 1}},
    {"green", {0, 1, 0, 1}},
    {"blue", {0, 0, 1, 1}},
    {"yellow", {1, 1, 0, 1}},
    {"dark teal", {10 / 255.0, 40 / 255.0, 38 / 255.0, 1}},
    {"pale pink", {250 / 255.0, 228 / 255.0, 235 / 255.0, 1}},
    {"default primary", {0x34 / 255.0, 0x98 / 255.0, 0xDB / 255.0, 1}},
    {"half-transparent orange", {1, 0.5, 0, 0.5}},
};
} // namespace

// Setting a colour on the wheel's model and reading it back, also by way of
// the point on the disc a click would hit, gives the same 8-bit colour.
TEST(ColorWheelMath, ColoursSurviveTheWheelWithinOneEightBitStep) {
    const QSizeF disc(300, 300);
    for (const auto& [name, c] : kWheelColors) {
        SCOPED_TRACE(name);
        const ColorWheelMath::HSB hsb = ColorWheelMath::hsbFromColor(c);
        const Color back = ColorWheelMath::colorFromHSB(hsb, c.alpha);
        EXPECT_NEAR(byte(back.red), byte(c.red), 1);
        EXPECT_NEAR(byte(back.green), byte(c.green), 1);
        EXPECT_NEAR(byte(back.blue), byte(c.blue), 1);
        EXPECT_DOUBLE_EQ(back.alpha, c.alpha);

        double hue = 0, saturation = 0;
        // The round trip through a disc point checks that pointForHueSaturation and
        // hueSaturationAtPoint invert each other. Brightness is carried over, since a click sets
        // only hue and saturation.
        ColorWheelMath::hueSaturationAtPoint(
            ColorWheelMath::pointForHueSaturation(hsb.hue, hsb.saturation, disc), disc, hue, saturation);
        const Color clicked = ColorWheelMath::colorFromHSB({hue, saturation, hsb.brightness});
        EXPECT_NEAR(byte(clicked.red), byte(c.red), 1);
        EXPECT_NEAR(byte(clicked.green), byte(c.green), 1);
        EXPECT_NEAR(byte(clicked.blue), byte(c.blue), 1);
    }
}

TEST(ColorWheelMath, DiscGeometry) {
    // On a 300 by 200 area the disc's radius is 100, half the shorter side, and its centre is
    // (150, 100).
    const QSizeF size(300, 200);
    EXPECT_DOUBLE_EQ(ColorWheelMath::discRadius(size), 100);
    // Red to the right, a quarter turn up is chartreuse-green, the centre is white.
    EXPECT_EQ(ColorWheelMath::pointForHueSaturation(0, 1, size), QPointF(250, 100));
    const QPointF up = ColorWheelMath::pointForHueSaturation(0.25, 1, size);
    EXPECT_NEAR(up.x(), 150, 1e-9);
    EXPECT_NEAR(up.y(), 0, 1e-9);
    double hue = -1, saturation = -1;
    ColorWheelMath::hueSaturationAtPoint(QPointF(150, 100), size, hue, saturation);
    EXPECT_EQ(saturation, 0);
    // Beyond the rim picks the rim.
    ColorWheelMath::hueSaturationAtPoint(QPointF(150, 500), size, hue, saturation);
    EXPECT_DOUBLE_EQ(saturation, 1);
    EXPECT_DOUBLE_EQ(hue, 0.75);
}

// parseHex accepts a leading '#' or none, surrounding spaces, either letter case and the
// three-digit short form. It rejects empty text, wrong lengths, non-hex digits and colour names.
// The alpha passed in is kept, and hexString writes the colour back as six digits.
TEST(ColorWheelMath, HexFieldReadsWithTheSharedParser) {
    struct Case {
        const char* text;
        bool ok;
        int r, g, b;
    } cases[] = {
        {"#3498DB", true, 0x34, 0x98, 0xDB},
        {"3498db", true, 0x34, 0x98, 0xDB},
        {"  #e74c3c ", true, 0xE7, 0x4C, 0x3C},
        {"#fff", true, 255, 255, 255},
        {"#000000", true, 0, 0, 0},
        {"", false, 0, 0, 0},
        {"#12345", false, 0, 0, 0},
        {"#GGGGGG", false, 0, 0, 0},
        {"#1234567", false, 0, 0, 0},
        {"red", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Color out{0.1, 0.2, 0.3, 1};
        ASSERT_EQ(ColorWheelMath::parseHex(c.text, 0.5, out), c.ok);
        if (!c.ok)
            continue;
        EXPECT_EQ(byte(out.red), c.r);
        EXPECT_EQ(byte(out.green), c.g);
        EXPECT_EQ(byte(out.blue), c.b);
        EXPECT_EQ(out.alpha, 0.5);
        EXPECT_EQ(ColorWheelMath::hexString(out).toLower(), QString("#%1%2%3")
                                                                .arg(c.r, 2, 16, QChar('0'))
                                                                .arg(c.g, 2, 16, QChar('0'))
                                                                .arg(c.b, 2, 16, QChar('0')));
    }
}

TEST(BrushGrid, EntriesOfBothSets) {
    // Both sets number their files from 1. A plain entry points at its pattern and at a "prew_"
    // preview, while a colourable entry uses its own file for both.
    const auto plain = BrushGrid::entries(false);
    ASSERT_EQ(plain.size(), 213u);
    EXPECT_EQ(plain.front(), (Item{"", "brush1.png", "prew_brush1.png"}));
    EXPECT_EQ(plain.back(), (Item{"", "brush213.png", "prew_brush213.png"}));
    EXPECT_EQ(BrushGrid::previewFileName(plain.back()), "prew_brush213.png");
    const auto colourable = BrushGrid::entries(true);
    ASSERT_EQ(colourable.size(), 166u);
    EXPECT_EQ(colourable.front(), (Item{"", "color_brush1.png", "color_brush1.png"}));
    EXPECT_EQ(colourable.back().link, "color_brush166.png");
}

TEST(BrushGrid, ButtonTagsDecodeBackToTheirIndex) {
    // In every case the tag reads as the digit 1 followed by the index's decimal digits, for
    // example 212 becomes 1212. indexForTag reverses this, and tag 0 gives -1.
    const std::pair<int, int> cases[] = {{0, 10}, {9, 19}, {10, 110}, {99, 199}, {100, 1100}, {212, 1212}};
    for (const auto& [index, tag] : cases) {
        EXPECT_EQ(BrushGrid::buttonTag(0, index), tag) << index;
        EXPECT_EQ(BrushGrid::indexForTag(tag), index) << tag;
    }
    EXPECT_EQ(BrushGrid::indexForTag(0), -1);
    // Every index of the largest set survives the round trip, so no two buttons share a tag.
    for (int i = 0; i < 213; ++i)
        ASSERT_EQ(BrushGrid::indexForTag(BrushGrid::buttonTag(0, i)), i);
}

// Two buttons per line: button 0 is the left of the first line and button 5 the right of the
// third. The 736-high phone uses larger metrics, with 150-pixel buttons and its third line at (2 ×
// 164 + 8) × 1.2 = 403.2.
TEST(BrushGrid, LayoutPerDevice) {
    struct Case {
        bool pad;
        double height;
        double left, right, size;
        double line2Top;
    } cases[] = {
        {true, 1024, 22, 174, 135, 2 * 149 + 14},        {true, 1366, 22, 174, 135, 2 * 149 + 14},
        {false, 812, 33, 195, 145, 2 * 149 + 14},        {false, 896, 33, 195, 145, 2 * 149 + 14},
        {false, 736, 38, 223, 150, (2 * 164 + 8) * 1.2}, {false, 667, 33, 195, 145, 2 * 149 + 14},
        {false, 568, 16, 168, 135, 2 * 149 + 14},        {false, 480, 16, 168, 135, 2 * 149 + 14},
        {false, 540, 22, 174, 135, 2 * 149 + 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.pad ? "tablet " : "phone ") << c.height);
        const BrushGrid::Metrics m = BrushGrid::metricsFor(c.pad, c.height);
        EXPECT_EQ(BrushGrid::buttonFrame(m, 0), QRectF(c.left, m.lineTop(0), c.size, c.size));
        EXPECT_EQ(BrushGrid::buttonFrame(m, 5), QRectF(c.right, c.line2Top, c.size, c.size));
        // Every button of the largest set lies inside the grid row.
        const double row = BrushGrid::rowHeight(213, c.pad, c.height);
        EXPECT_LE(BrushGrid::buttonFrame(m, 212).bottom(), row);
    }
    // 16032 is the grid height the tablet picker reports for the plain set.
    EXPECT_EQ(BrushGrid::rowHeight(213, true, 1024), 16032); // 96 x 167
    EXPECT_EQ(BrushGrid::rowHeight(213, false, 736), 96 * 220);
    EXPECT_EQ(BrushGrid::rowHeight(166, true, 1024), 75 * 167);
}

// The colour panel's wheel is 300 wide. On a 375-wide screen it is centred at x = (375 - 300) / 2
// = 37.5, while narrower screens keep x 10 and a 304-wide slider at x 8.
TEST(PanelLayout, ColourPanelFrames) {
    struct Case {
        const char* name;
        PanelLayout::Device device;
        QRectF wheel, slider;
    } cases[] = {
        {"tablet", {true, {768, 1024}}, {10, 50, 300, 300}, {8, 360, 304, 30}},
        {"small phone", {false, {320, 480}}, {10, 50, 300, 300}, {8, 360, 304, 30}},
        {"phone at 540", {false, {320, 540}}, {10, 50, 300, 300}, {8, 360, 304, 30}},
        {"375 x 667 phone", {false, {375, 667}}, {37.5, 50, 300, 300}, {37.5, 360, 300, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto f = PanelLayout::colorPanel(c.device, QSizeF(c.device.screen.width(), 620));
        EXPECT_EQ(f.wheel, c.wheel);
        EXPECT_EQ(f.slider, c.slider);
        // The patch starts at y 400 and fills the rest of a 620-high panel: 620 - 360 - 50 = 210.
        EXPECT_EQ(f.patch, QRectF(c.wheel.x(), 400, 300, 620 - 360 - 50));
    }
}

// On every device class the controls stay inside the panel and do not overlap.
TEST(PanelLayout, WidthAndFontPanelsFitEveryDevice) {
    const PanelLayout::Device devices[] = {
        {false, {320, 480}}, {false, {320, 568}}, {false, {375, 667}}, {false, {414, 736}},
        {false, {375, 812}}, {false, {414, 896}}, {true, {768, 1024}}, {true, {1024, 1366}},
    };
    for (const auto& d : devices) {
        SCOPED_TRACE(testing::Message() << d.screen.width() << "x" << d.screen.height());
        // On a tablet the panel lives in a popover of the size named "linewidth". On a phone it
        // fills the screen.
        const QSizeF view = d.pad ? PanelLayout::popoverSize("linewidth") : d.screen;
        const QRectF all(QPointF(0, 0), view);
        const auto w = PanelLayout::lineWidthPanel(d, view);
        const auto f = PanelLayout::fontPanel(d, view);
        for (const QRectF& r :
             {w.rowOne, w.rowTwo, w.wheel, w.slider, w.patch, f.sample, f.rowOne, f.wheel, f.slider, f.patch})
            EXPECT_TRUE(all.contains(r)) << r;
        // The width panel's parts stack top to bottom without overlapping, and its wheel stays at
        // least 160 wide.
        EXPECT_LE(w.rowTwo.bottom(), w.wheel.top());
        EXPECT_LE(w.wheel.bottom(), w.slider.top());
        EXPECT_LE(w.slider.bottom(), w.patch.top());
        EXPECT_LE(f.rowOne.bottom(), f.wheel.top());
        EXPECT_GE(w.wheel.width(), 160);
    }
    // Both tall phones, 812 and 896 high, fall in the Tall class, and the 480-high phone in Small.
    EXPECT_EQ(PanelLayout::phoneClass({false, {375, 812}}), PanelLayout::PhoneClass::Tall);
    EXPECT_EQ(PanelLayout::phoneClass({false, {414, 896}}), PanelLayout::PhoneClass::Tall);
    EXPECT_EQ(PanelLayout::phoneClass({false, {320, 480}}), PanelLayout::PhoneClass::Small);
}

TEST(PanelValues, SliderReadingsLabelsAndRanges) {
    // Slider values are truncated, not rounded: 44.6 reads as 44 and 0.99 as 0.
    EXPECT_EQ(PanelValues::sliderInteger(37.9), 37);
    EXPECT_EQ(PanelValues::sliderInteger(44.6), 44);
    EXPECT_EQ(PanelValues::sliderInteger(0.99), 0);
    EXPECT_EQ(PanelValues::widthLabel(37), "37 pixel tool size");
    EXPECT_EQ(PanelValues::transparencyLabel(0), "0 % transparent");
    EXPECT_EQ(PanelValues::transparencyLabel(35), "35 % transparent");
    EXPECT_EQ(PanelValues::fontSizeLabel(44), "44 point font");
    EXPECT_EQ(PanelValues::widthDetail(12), "12 pixels");
    EXPECT_EQ(PanelValues::transparencyDetail(35), "35 percent");
    EXPECT_EQ(PanelValues::fontSizeDetail(44), "44 points");
    // The defaults fit the ranges; values from outside are brought in.
    EXPECT_EQ(PanelValues::clampWidth(150), 150);
    EXPECT_EQ(PanelValues::clampFontSize(44), 44);
    EXPECT_EQ(PanelValues::clampWidth(5000), PanelValues::kMaxWidth);
    EXPECT_EQ(PanelValues::clampWidth(-4), PanelValues::kMinWidth);
    EXPECT_EQ(PanelValues::clampTransparency(101), 100);
    EXPECT_EQ(PanelValues::clampTransparency(-1), 0);
    EXPECT_EQ(PanelValues::clampFontSize(0), PanelValues::kMinFontSize);
}
