/*
 * Tests the drawing-tool panels by showing each one through Presented with a RecordingDelegate
 * attached, acting on it as a user would, and reading the lines the delegate records. Each panel
 * is built on the heap and handed to Presented, which deletes it when its scope ends. Panels
 * report only as they close, so every check of reports comes after that scope. The fixture sets
 * the shared Screen state to a 768 by 1024 pad and clears the current font name before and after
 * each test, so no setting carries into the next test. The colour wheel and the line-width preview
 * patch are also checked directly.
 */
#include "panels/BrightnessSlider.h"
#include "panels/ColorPatch.h"
#include "panels/ColorWheel.h"
#include "panels/PanelSlider.h"
#include "panels/WBColorPickerViewController.h"
#include "panels/WBFontSizeViewController.h"
#include "panels/WBLineWidthViewController.h"
#include "panels/WBTransparencyViewController.h"
#include "platform/Screen.h"
#include "tests/panels/RecordingDelegate.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestEnv.h"
#include "tools/TextFont.h"

#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {
const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};
// A colour that is neither primary nor grey, so any rounding in a conversion to 8-bit shows up in
// the checks.
const Color kPale{250 / 255.0, 228 / 255.0, 235 / 255.0, 1};

class PanelReports : public ::testing::Test {
protected:
    // Screen state is global, so pinning it here keeps panel layout and label text the same
    // whatever test ran before.
    void SetUp() override {
        Screen::setIdiom(Screen::Idiom::Pad);
        Screen::setSize({768, 1024});
        TextFont::setCurrentName({});
    }
    // Cleared again so a font chosen during a test does not reach the next test.
    void TearDown() override { TextFont::setCurrentName({}); }
    TestEnv env;
    RecordingDelegate delegate;
};
} // namespace

// Each panel reports once, as it goes, the values it holds then, with its
// tag; values handed in from outside a slider's range come back inside it.
TEST_F(PanelReports, EachPanelReportsItsValuesWhenItDisappears) {
    struct Case {
        const char* name;
        // Builds the panel wired to the given delegate; ownership passes to Presented, which
        // deletes it.
        std::function<PanelScreen*(RecordingDelegate&)> make;
        std::function<void(PanelScreen*)> act; // what the user does (may be nothing)
        // Report lines in the order the panel sends them, in RecordingDelegate's format.
        QStringList expected;
    };
    const QString red = RecordingDelegate::colour(kRed), blue = RecordingDelegate::colour(kBlue);
    const Case cases[] = {
        {"line width untouched",
         [](RecordingDelegate& d) {
             auto* p = new WBLineWidthViewController;
             p->lineWidth = 12, p->transparency = 35, p->color = kRed, p->tag = 1, p->delegate = &d;
             return p;
         },
         nullptr,
         {"width 1 12", "transparency 1 35", "color 1 " + red}},
        {"line width slider at 37.9",
         [](RecordingDelegate& d) {
             auto* p = new WBLineWidthViewController;
             p->lineWidth = 12, p->transparency = 35, p->color = kRed, p->tag = 1, p->delegate = &d;
             return p;
         },
         [](PanelScreen* s) {
             auto* p = static_cast<WBLineWidthViewController*>(s);
             // The fraction is dropped, not rounded: 37.9 is reported and labelled as 37.
             p->widthSlider()->setValue(37.9);
             p->sliderChanged();
             EXPECT_EQ(p->valueLabel()->text(), "37 pixel tool size");
         },
         {"width 1 37", "transparency 1 35", "color 1 " + red}},
        {"line width handed values out of range",
         [](RecordingDelegate& d) {
             auto* p = new WBLineWidthViewController;
             // Out-of-range inputs are clamped when reported: a width of 5000 comes back as 500,
             // and a transparency of -20 as 0.
             p->lineWidth = 5000, p->transparency = -20, p->color = kBlue, p->tag = 1, p->delegate = &d;
             return p;
         },
         nullptr,
         {"width 1 500", "transparency 1 0", "color 1 " + blue}},
        {"transparency untouched",
         [](RecordingDelegate& d) {
             auto* p = new WBTransparencyViewController;
             p->transparency = 35, p->delegate = &d;
             return p;
         },
         [](PanelScreen* s) {
             EXPECT_EQ(static_cast<WBTransparencyViewController*>(s)->valueLabel()->text(),
                       "35 % transparent");
         },
         {"transparency 0 35"}},
        {"transparency preset 50 tapped",
         [](RecordingDelegate& d) {
             auto* p = new WBTransparencyViewController;
             p->transparency = 35, p->delegate = &d;
             return p;
         },
         [](PanelScreen* s) {
             auto* p = static_cast<WBTransparencyViewController*>(s);
             QTest::mouseClick(p->findChild<QPushButton*>("preset50"), Qt::LeftButton);
             EXPECT_EQ(p->valueLabel()->text(), "50 % transparent");
         },
         {"transparency 0 50"}},
        {"transparency handed 250",
         [](RecordingDelegate& d) {
             auto* p = new WBTransparencyViewController;
             // Clamped to the top of the range, so 250 is reported as 100.
             p->transparency = 250, p->delegate = &d;
             return p;
         },
         nullptr,
         {"transparency 0 100"}},
        {"colour panel with tag 2 closed without a change",
         [](RecordingDelegate& d) {
             auto* p = new WBColorPickerViewController;
             // The report carries the panel's own tag, here 2, and the colour it was handed, even
             // though nothing changed.
             p->color = kPale, p->tag = 2, p->delegate = &d;
             return p;
         },
         nullptr,
         {"color 2 " + RecordingDelegate::colour(kPale)}},
        {"font panel slider at 44.6",
         [](RecordingDelegate& d) {
             auto* p = new WBFontSizeViewController;
             p->fontSize = 30, p->color = kBlue, p->tag = 1, p->delegate = &d;
             return p;
         },
         [](PanelScreen* s) {
             auto* p = static_cast<WBFontSizeViewController*>(s);
             // As with line width, 44.6 is truncated to 44 in both the label and the report.
             p->sizeSlider()->setValue(44.6);
             p->sliderChanged();
             EXPECT_EQ(p->valueLabel()->text(), "44 point font");
         },
         {"fontSize 1 44", "color 1 " + blue}},
        {"font panel handed size 0",
         [](RecordingDelegate& d) {
             auto* p = new WBFontSizeViewController;
             // A size of 0 is raised to the lower bound and reported as 6.
             p->fontSize = 0, p->color = kRed, p->tag = 1, p->delegate = &d;
             return p;
         },
         nullptr,
         {"fontSize 1 6", "color 1 " + red}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One delegate serves every case, so reports from earlier cases are cleared first.
        delegate.reports.clear();
        {
            // Leaving this block runs Presented's destructor, which closes the panel and produces
            // the reports checked below.
            Presented shown(c.make(delegate));
            EXPECT_TRUE(delegate.reports.isEmpty()) << "nothing is reported while the panel is shown";
            if (c.act)
                c.act(static_cast<PanelScreen*>(shown.widget));
            // Changes made while the panel is shown are held, not reported.
            EXPECT_TRUE(delegate.reports.isEmpty());
        }
        // QStringList equality checks the order of the lines as well as their content.
        EXPECT_EQ(delegate.reports, c.expected);
    }
}

// A pick on the wheel with the mouse, a brightness drag and a hex entry all
// reach the report; the patch follows the wheel.
TEST_F(PanelReports, TheColourPanelReportsWhatTheUserPicked) {
    auto* p = new WBColorPickerViewController;
    p->color = kBlue;
    p->tag = 1;
    p->delegate = &delegate;
    {
        Presented shown(p);
        ColorWheel* wheel = p->colorPicker();
        // The rim straight to the right of the centre is red.
        const QPoint rim(wheel->width() - 1, wheel->height() / 2); // beyond the rim picks the rim
        QTest::mouseClick(wheel, Qt::LeftButton, Qt::NoModifier, rim);
        EXPECT_EQ(RecordingDelegate::colour(p->colorPatch()->color()), RecordingDelegate::colour(kRed));
        // Once the panel is shown, its color field follows the wheel, not only the value it was
        // handed.
        EXPECT_EQ(RecordingDelegate::colour(p->color), RecordingDelegate::colour(kRed))
            << "tracked once shown";
        // Half brightness.
        BrightnessSlider* slider = p->brightnessSlider();
        // The formula leaves 12 pixels at each end outside the track, so this drags to the middle
        // of the track: brightness 0.5.
        slider->dragTo(12 + 0.5 * (slider->width() - 24));
        EXPECT_NEAR(wheel->brightness(), 0.5, 1e-9);
        // Half of red: 0.5 times 255 is 127.5, which lround makes 128, written as 80 in hex.
        EXPECT_EQ(RecordingDelegate::colour(p->colorPatch()->color()), "128,0,0,255");
        EXPECT_EQ(p->controls().hexField->text(), "#800000");
    }
    // Three changes, yet one report, carrying only the colour held when the panel closed.
    ASSERT_EQ(delegate.reports, QStringList{"color 1 128,0,0,255"});

    // The hex field moves the wheel and the slider.
    delegate.reports.clear();
    auto* q = new WBColorPickerViewController;
    q->color = kBlue;
    q->tag = 2;
    q->delegate = &delegate;
    {
        Presented shown(q);
        QLineEdit* hex = q->controls().hexField;
        hex->setFocus();
        // Selecting everything first makes the typed text replace the field instead of adding to
        // it.
        hex->selectAll();
        QTest::keyClicks(hex, "#336699");
        QTest::keyClick(hex, Qt::Key_Return);
        // The slider shows the largest component: for #336699 that is 0x99, so 153/255, which is
        // 0.6.
        EXPECT_NEAR(q->brightnessSlider()->value(), 0x99 / 255.0, 1e-9);
        // Garbage leaves the colour and shows it again.
        hex->selectAll();
        QTest::keyClicks(hex, "zz");
        QTest::keyClick(hex, Qt::Key_Return);
        EXPECT_EQ(hex->text(), "#336699");
    }
    // The hex pairs 33, 66 and 99 give 51, 102 and 153 in the report; the rejected entry left the
    // colour unchanged.
    EXPECT_EQ(delegate.reports, QStringList{"color 2 51,102,153,255"});
}

TEST_F(PanelReports, WheelWidgetReproducesColoursWithinOneStep) {
    ColorWheel wheel;
    wheel.resize(300, 300);
    // Because it is built on the wheel, the slider follows whatever colour the wheel is set to.
    BrightnessSlider slider(&wheel);
    const Color colours[] = {{0, 0, 0, 1}, {0.5, 0.5, 0.5, 1}, {1, 1, 1, 1},          {1, 0, 0, 1},
                             {0, 1, 0, 1}, {0, 0, 1, 1},       {0.04, 0.16, 0.15, 1}, kPale};
    for (const Color& c : colours) {
        wheel.setSelectedColor(c);
        // Brightness is the largest of the three components, for example 250/255 for kPale.
        EXPECT_NEAR(slider.value(), std::max({c.red, c.green, c.blue}), 1e-12) << "the slider follows";
        const Color back = wheel.selectedColor();
        // Each colour goes in as a wheel position and a brightness and comes back out, so each
        // channel may differ by one 8-bit step but no more.
        for (auto [a, b] : {std::pair{back.red, c.red}, {back.green, c.green}, {back.blue, c.blue}})
            EXPECT_LE(std::abs(std::lround(a * 255) - std::lround(b * 255)), 1)
                << RecordingDelegate::colour(c);
    }
}

TEST_F(PanelReports, LineWidthPreviewPatchFollowsTheTransparency) {
    auto* p = new WBLineWidthViewController;
    p->lineWidth = 20;
    // Fully transparent, so the preview patch's opacity must be 0 and only its checkerboard
    // background shows.
    p->transparency = 100;
    p->color = kRed;
    Presented shown(p);
    EXPECT_EQ(p->valueLabel2()->text(), "100 % transparent");
    EXPECT_EQ(p->colorPatch()->opacity(), 0.0);
    // Only the checkerboard shows: its light squares are white, its dark ones grey.
    const QColor seen = p->colorPatch()->shownColorAt(QPoint(20, 20));
    // Equal red, green and blue at this point show that no red is blended in.
    EXPECT_EQ(seen.red(), seen.green());
    EXPECT_EQ(seen.green(), seen.blue());
    p->transparencySlider()->setValue(0);
    // Called by hand after setValue, as sliderChanged is in the cases above, to update the label
    // and the patch.
    p->sliderChanged2();
    EXPECT_EQ(p->valueLabel2()->text(), "0 % transparent");
    EXPECT_EQ(p->colorPatch()->opacity(), 1.0);
    // At opacity 1 the patch shows the pen colour with nothing blended in.
    EXPECT_EQ(p->colorPatch()->shownColorAt(QPoint(20, 20)), QColor(255, 0, 0));
}
