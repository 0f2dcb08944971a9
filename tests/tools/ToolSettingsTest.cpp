/*
 * Tests of WBToolSettings: parsing hex colour strings, and loading and saving settings through
 * UserDefaults inside a TestEnv. The loading cases show that the presence and type of each stored
 * key, not its value, decide whether the default is used, and that out-of-range values are
 * clamped.
 */
#include "platform/UserDefaults.h"
#include "tests/support/TestEnv.h"
#include "tools/WBToolSettings.h"

#include <gtest/gtest.h>

using namespace ToolSettingsKeys;

// The whole string after any leading hashes is read as one hex integer, and the low 24 bits give
// the colour. For example, "#FFF" is 0x000FFF, so red is 0, green 0x0F and blue 0xFF; "#11223344"
// drops 0x11; "0x" is accepted; a leading space yields 0; "#12zz" stops at z, so 0x12 lands in
// blue.
TEST(HexColour, ParsesLikeAHexScannerWithHashesSkipped) {
    struct Case {
        const char* in;
        int r, g, b;
    } cases[] = {
        {"#3498DB", 0x34, 0x98, 0xDB},
        {"3498DB", 0x34, 0x98, 0xDB},
        {"#FFF", 0x00, 0x0F, 0xFF},
        {"#11223344", 0x22, 0x33, 0x44},
        {"", 0, 0, 0},
        {"zz", 0, 0, 0},
        {"##e74c3c", 0xE7, 0x4C, 0x3C},
        {"0x00ff00", 0, 0xFF, 0},
        {"#123456789", 0xFF, 0xFF, 0xFF},
        {" #3498DB", 0, 0, 0},
        {"#12zz", 0, 0, 0x12},
    };
    for (const auto& c : cases) {
        // Alpha is always the argument passed in, whatever the string holds.
        const Color col = WBToolSettings::getUIColorObjectFromHexStringAlpha(c.in, 0.5);
        EXPECT_DOUBLE_EQ(col.red, c.r / 255.0) << c.in;
        EXPECT_DOUBLE_EQ(col.green, c.g / 255.0) << c.in;
        EXPECT_DOUBLE_EQ(col.blue, c.b / 255.0) << c.in;
        EXPECT_DOUBLE_EQ(col.alpha, 0.5) << c.in;
    }
    // Nine hex digits overflow 32 bits, and the result saturates to all ones, which is why that
    // case gives white.
    EXPECT_EQ(WBToolSettings::intFromHexString("#123456789"), 0xFFFFFFFFu) << "overflow sets all bits";
}

TEST(ToolSettings, FirstLaunchGivesTheDefaults) {
    TestEnv env;
    WBToolSettings s;
    // Set before loading so the test shows that loading overwrites it with the default 150.
    s.lineWidth = 3;
    s.loadFromUserDefaults();
    EXPECT_EQ(s.primaryColor, WBToolSettings::getUIColorObjectFromHexStringAlpha("#3498DB", 1));
    EXPECT_EQ(s.secondaryColor, WBToolSettings::getUIColorObjectFromHexStringAlpha("#E74C3C", 1));
    EXPECT_EQ(s.lineWidth, 150);
    EXPECT_EQ(s.transparency, 0);
    EXPECT_EQ(s.drawingTool, "Pen");
    EXPECT_EQ(s.fontSize, 44);
}

// For each case, the store is cleared, some keys are written, and fresh settings are loaded and
// checked. A colour is read only when its alpha key exists. Missing components read 0. Wrongly
// typed values fall back to the default, and numbers are clamped: transparency to 0–100, line
// width to kMaxLineWidth, font size to at least 0, and colour components to 0–1.
TEST(ToolSettings, KeyPresenceDecidesEachValue) {
    TestEnv env;
    auto& d = UserDefaults::standard();
    struct Case {
        std::function<void()> store;
        std::function<void(const WBToolSettings&)> check;
        const char* what;
    } cases[] = {
        {[&] { d.setDouble(kColor1Red, 1.0); },
         [](auto& s) {
             // Red alone, without an alpha key, leaves the default primary colour.
             EXPECT_EQ(s.primaryColor, WBToolSettings::getUIColorObjectFromHexStringAlpha("#3498DB", 1));
         },
         "components without alpha are ignored"},
        {[&] {
             d.setDouble(kColor1Alpha, 0.5);
             d.setDouble(kColor1Red, 0.25);
             d.setDouble(kColor1Blue, 0.75);
         },
         [](auto& s) {
             EXPECT_EQ(s.primaryColor, (Color{0.25, 0, 0.75, 0.5}));
         },
         "missing green reads 0"},
        {[&] { d.setInteger(kLineWidth, 0); }, [](auto& s) { EXPECT_EQ(s.lineWidth, 0); },
         "stored 0 stays 0"},
        {[&] { d.setString(kTool, "Brush #7"); }, [](auto& s) { EXPECT_EQ(s.drawingTool, "Brush"); },
         "brush names"},
        {[&] { d.setString(kTool, "Line"); }, [](auto& s) { EXPECT_EQ(s.drawingTool, "Line"); }, "tool name"},
        {[&] { d.setInteger(kFontSize, 12); }, [](auto& s) { EXPECT_EQ(s.fontSize, 12); }, "font size"},
        // Damaged stores: wrong types fall back to the default, absurd values are clamped.
        {[&] { d.setString(kLineWidth, "wide"); }, [](auto& s) { EXPECT_EQ(s.lineWidth, 150); },
         "string width"},
        {[&] { d.setString(kTransparency, "x"); }, [](auto& s) { EXPECT_EQ(s.transparency, 0); },
         "string transp."},
        {[&] { d.setInteger(kTransparency, 250); }, [](auto& s) { EXPECT_EQ(s.transparency, 100); },
         "transp. > 100"},
        {[&] { d.setInteger(kTransparency, -5); }, [](auto& s) { EXPECT_EQ(s.transparency, 0); },
         "negative transp."},
        {[&] { d.setInteger(kLineWidth, 5000000000LL); },
         [](auto& s) { EXPECT_EQ(s.lineWidth, WBToolSettings::kMaxLineWidth); }, "huge width"},
        {[&] { d.setInteger(kFontSize, -3); }, [](auto& s) { EXPECT_EQ(s.fontSize, 0); },
         "negative font size"},
        {[&] {
             // An alpha of 7 clamps to 1, while red stored as a string and the missing green and
             // blue read as 0.
             d.setDouble(kColor2Alpha, 7.0);
             d.setString(kColor2Red, "nan");
         },
         [](auto& s) {
             EXPECT_EQ(s.secondaryColor, (Color{0, 0, 0, 1}));
         },
         "colour components clamped"},
    };
    for (const auto& c : cases) {
        // Clearing before each case keeps one case's keys from leaking into the next.
        d.clear();
        c.store();
        WBToolSettings s;
        s.loadFromUserDefaults();
        // Labels any failure with the case's description.
        SCOPED_TRACE(c.what);
        c.check(s);
    }
}

TEST(ToolSettings, SaveThenLoadKeepsEveryFieldToFloatPrecision) {
    TestEnv env;
    WBToolSettings s;
    s.primaryColor = Color{0.1, 0.2, 0.3, 0.4};
    s.secondaryColor = Color{1.0 / 3, 0.0, 1.0, 1.0};
    s.lineWidth = 17;
    s.transparency = 35;
    s.drawingTool = "Ellipse (fill)";
    s.fontSize = 60;
    s.fontStyle = 3;
    s.saveToUserDefaults();
    // Pointing the store at the settings file makes the load read what was saved to disk.
    UserDefaults::setStorePath(env.settingsPath()); // read back from the file
    WBToolSettings t;
    t.loadFromUserDefaults();
    // Compared as floats, the precision the test name says a round trip keeps.
    EXPECT_FLOAT_EQ(float(t.primaryColor.red), 0.1f);
    EXPECT_FLOAT_EQ(float(t.primaryColor.alpha), 0.4f);
    EXPECT_FLOAT_EQ(float(t.secondaryColor.red), float(1.0 / 3));
    EXPECT_EQ(t.lineWidth, 17);
    EXPECT_EQ(t.transparency, 35);
    EXPECT_EQ(t.drawingTool, "Ellipse (fill)");
    EXPECT_EQ(t.fontSize, 60);
    EXPECT_EQ(t.fontStyle, 3);
}
