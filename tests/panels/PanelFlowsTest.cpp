/*
 * Drives the drawing app's tool panels end to end against a real canvas controller. Each test
 * builds a panel, shows it through Presented or a PanelNavigationController, clicks or calls into
 * it, and checks what follows: delegate reports, the canvas's tool settings, stored user defaults
 * and log lines. The fixture fixes a tablet screen of 768 by 1024, resets the current text font
 * and creates a loaded canvas before each test, then drains the main queue afterwards so that
 * posted work does not run inside the next test. Where a test wants the raw reports, a
 * RecordingDelegate takes the canvas's place; each report reads as an operation, a tag and a
 * value.
 */
#include "canvas/WBDrawingViewController.h"
#include "panels/FontListPicker.h"
#include "panels/HostedPanel.h"
#include "panels/PanelNavigationController.h"
#include "panels/PanelSlider.h"
#include "panels/Panels.h"
#include "panels/PreviewCache.h"
#include "panels/TableRow.h"
#include "panels/WBBrushSettingsViewController.h"
#include "panels/WBColorPickerViewController.h"
#include "panels/WBDrawingToolsViewController.h"
#include "panels/WBFontSizeViewController.h"
#include "panels/WBToolSettingsViewController.h"
#include "panels/WBTransparencyViewController.h"
#include "platform/Log.h"
#include "platform/Queues.h"
#include "platform/Scheduler.h"
#include "platform/Screen.h"
#include "platform/UserDefaults.h"
#include "tests/panels/RecordingDelegate.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestEnv.h"
#include "tools/TextFont.h"
#include "tools/WBBrushTool.h"
#include "tools/WBTextTool.h"

#include <QtGui/QFontInfo>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>
#include <gtest/gtest.h>

namespace {
// Opaque pure colours. A report prints them as 0–255 channels in red, green, blue, alpha order, so
// kRed appears as "255,0,0,255".
const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};

class PanelFlows : public ::testing::Test {
protected:
    // Screen idiom and size are set before the canvas is built, so the panels and the canvas lay
    // out for a 768 by 1024 tablet.
    void SetUp() override {
        Screen::setIdiom(Screen::Idiom::Pad);
        Screen::setSize({768, 1024});
        // An empty name resets the current text font; the font tests rely on this to start from
        // "Helvetica".
        TextFont::setCurrentName({});
        Panels::install();
        WBDrawingViewController::infoOverlayState = 1;
        // The canvas is sized to the screen and loaded at once, so its toolSettings and
        // drawingTools exist before any panel reads them.
        canvas = std::make_unique<WBDrawingViewController>(QSizeF(768, 1024));
        canvas->viewDidLoad();
    }
    // The font is reset again and queued main-thread work is run here, so callbacks posted by a
    // test, such as preview decodes, finish before the next test's SetUp.
    void TearDown() override {
        TextFont::setCurrentName({});
        MainQueue::drain();
    }

    // Builds a tool settings panel whose fields are copied from the canvas's current settings at
    // call time. Changes the test makes to the canvas afterwards are not seen by the panel.
    // drawingTools is shared by pointer rather than copied. The panel is returned unowned; each
    // caller hands it straight to a navigation controller.
    WBToolSettingsViewController* settingsPanel(WBToolSettingsViewControllerDelegate* d) {
        auto* p = new WBToolSettingsViewController;
        const WBToolSettings& s = *canvas->toolSettings;
        p->tool = s.drawingTool;
        p->drawingTools = &canvas->drawingTools;
        p->color1 = s.primaryColor;
        p->color2 = s.secondaryColor;
        p->lineWidth = s.lineWidth;
        p->transparency = s.transparency;
        p->fontSize = s.fontSize;
        p->delegate = d;
        return p;
    }

    TestEnv env;
    std::unique_ptr<WBDrawingViewController> canvas;
    RecordingDelegate delegate;
};

// Short helper for the detail text a settings row shows on its right, for example "12 pixels".
QString detail(TableRow* row) {
    return row->detailText();
}
} // namespace

// With delegate as the receiver, one tap on the swap row yields two reports, the new primary first
// and then the new secondary. Each report carries tag 0 and the other colour's bytes.
TEST_F(PanelFlows, ToolSettingsShowsTheValuesAndSwapsColoursInTwoReports) {
    canvas->toolSettings->primaryColor = kBlue;
    canvas->toolSettings->secondaryColor = kRed;
    canvas->toolSettings->lineWidth = 12;
    canvas->toolSettings->transparency = 35;
    canvas->toolSettings->fontSize = 44;
    auto* panel = settingsPanel(&delegate);
    // The 320 by 520 size is the space the presented panel is shown in.
    Presented shown(new PanelNavigationController(panel), {320, 520});
    EXPECT_EQ(detail(panel->lineWidthCell), "12 pixels");
    EXPECT_EQ(detail(panel->transparencyCell), "35 percent");
    EXPECT_EQ(detail(panel->fontSizeCell), "44 points");
    // The tool row shows the tool name exactly as stored, with no unit added.
    EXPECT_EQ(detail(panel->toolCell), canvas->toolSettings->drawingTool);
    QTest::mouseClick(panel->swapCell, Qt::LeftButton, Qt::NoModifier, QPoint(40, 20));
    EXPECT_EQ(delegate.reports,
              (QStringList{"settingsColor1 0 255,0,0,255", "settingsColor2 0 0,0,255,255"}));
    // The panel's own swatch follows the swap, not only the reports.
    EXPECT_EQ(panel->colorCell1->swatch(), kRed);

    // The same through the canvas: its settings end up swapped.
    panel->delegate = canvas.get();
    // The panel's colours are set back to their first values before swapping again, because the
    // earlier tap already exchanged them.
    panel->color1 = kBlue;
    panel->color2 = kRed;
    panel->swapColors();
    EXPECT_EQ(canvas->toolSettings->primaryColor, kRed);
    EXPECT_EQ(canvas->toolSettings->secondaryColor, kBlue);
    shown.close();
    // Two is the count left by the swap tap. Closing the panel must add nothing to it.
    EXPECT_EQ(delegate.reports.size(), 2) << "nothing is sent when the panel closes";
}

// A colour panel with tag 2 changes only the secondary colour; any other
// sender, whatever its tag, the primary one.
TEST_F(PanelFlows, ToolSettingsRoutesColourReportsByTag) {
    // Calls viewControllerDidPickColor directly with a bare WBPanel sender, so only the tag
    // decides where the colour goes. Tags 1, 0 and 7 all land on the primary colour.
    auto* panel = settingsPanel(&delegate);
    Presented shown(new PanelNavigationController(panel), {320, 520});
    const std::pair<int, const char*> cases[] = {
        {2, "settingsColor2"}, {1, "settingsColor1"}, {0, "settingsColor1"}, {7, "settingsColor1"}};
    for (const auto& [tag, op] : cases) {
        delegate.reports.clear();
        WBPanel sender;
        sender.tag = tag;
        panel->viewControllerDidPickColor(&sender, kRed);
        EXPECT_EQ(delegate.reports, QStringList{QString("%1 0 255,0,0,255").arg(op)}) << tag;
    }
    // Opened from the settings, the colour panel for the fill colour reports with tag 2.
    delegate.reports.clear();
    // The segue pushes a colour picker that is set up with tag 2 and the panel's secondary colour.
    // Popping it sends exactly one report, a settingsColor2, even though nothing was picked.
    panel->performSegueWithIdentifier("Color2PickerSegue");
    auto* picker =
        dynamic_cast<WBColorPickerViewController*>(panel->navigationController()->topViewController());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->tag, 2);
    EXPECT_EQ(picker->color, panel->color2);
    panel->navigationController()->popViewController();
    ASSERT_EQ(delegate.reports.size(), 1);
    EXPECT_TRUE(delegate.reports[0].startsWith("settingsColor2 0 "));
}

TEST_F(PanelFlows, OpeningTheFontPanelFromSettingsSwitchesToTheTextTool) {
    // The canvas itself is the delegate here, so the panel's reports change the canvas's tool
    // settings directly.
    auto* panel = settingsPanel(canvas.get());
    canvas->toolSettings->drawingTool = "Pen";
    Presented shown(new PanelNavigationController(panel), {320, 520});
    // Tapping the font size row switches the canvas to the text tool before the font panel is
    // pushed. Popping back afterwards does not undo the switch.
    QTest::mouseClick(panel->fontSizeCell, Qt::LeftButton, Qt::NoModifier, QPoint(40, 20));
    EXPECT_EQ(canvas->toolSettings->drawingTool, "Type Text");
    EXPECT_NE(dynamic_cast<WBFontSizeViewController*>(panel->navigationController()->topViewController()),
              nullptr);
    panel->navigationController()->popViewController();
    EXPECT_EQ(canvas->toolSettings->drawingTool, "Type Text") << "even when left without a change";
}

// Row 3 of the tool list is "Line", matching the order checked in the next test. Picking it
// reports settingsTool, pops back to the settings panel and updates that panel's tool row.
TEST_F(PanelFlows, PickingInTheToolListReturnsToSettingsWithTheNewName) {
    auto* panel = settingsPanel(&delegate);
    auto* nav = new PanelNavigationController(panel);
    Presented shown(nav, {320, 520});
    panel->tableViewDidSelectRow(panel->toolCell);
    auto* list = dynamic_cast<WBDrawingToolsViewController*>(nav->topViewController());
    ASSERT_NE(list, nullptr);
    QTest::mouseClick(list->cellForRow(3), Qt::LeftButton, Qt::NoModifier, QPoint(60, 20));
    EXPECT_EQ(delegate.reports, QStringList{"settingsTool 0 Line"});
    EXPECT_EQ(nav->topViewController(), panel);
    EXPECT_EQ(detail(panel->toolCell), "Line");
}

// The tool list shows the canvas's 11 drawing tools in the canvas's own order. Only the two
// "Icons" rows carry a detail button.
TEST_F(PanelFlows, ToolListShowsTheCanvasToolsAndOnlyBrushesHaveSettings) {
    auto* list = new WBDrawingToolsViewController;
    list->drawingTools = &canvas->drawingTools;
    list->delegate = &delegate;
    auto* nav = new PanelNavigationController(list);
    Presented shown(nav);
    ASSERT_EQ(list->tableViewNumberOfRowsInSection(0), 11);
    QStringList names, withDetail;
    for (int i = 0; i < 11; ++i) {
        names << list->cellForRow(i)->text();
        if (list->cellForRow(i)->accessory() == TableRow::Accessory::DetailButton)
            withDetail << list->cellForRow(i)->text();
    }
    EXPECT_EQ(names, (QStringList{"Pen", "Icons-Easy Mode", "Icons-Advanced Mode", "Line", "Type Text",
                                  "Rectangle (stroke)", "Rectangle (fill)", "Ellipse (stroke)",
                                  "Ellipse (fill)", "Fill (bucket)", "Eraser"}));
    EXPECT_EQ(withDetail, (QStringList{"Icons-Easy Mode", "Icons-Advanced Mode"}));

    // Row 9 is "Fill (bucket)". A tap reports pickTool with the name and also records it in the
    // list's tool field.
    list->cellForRow(9)->tap();
    EXPECT_EQ(delegate.reports, QStringList{"pickTool 0 Fill (bucket)"});
    EXPECT_EQ(list->tool, "Fill (bucket)");

    // The detail button pushes the brush's own pattern picker, kept by the tool.
    list->cellForRow(2)->tapAccessory();
    auto* picker = dynamic_cast<WBBrushSettingsViewController*>(nav->topViewController());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->title(), "Tool Settings");
    auto* brush = dynamic_cast<WBBrushTool*>(canvas->drawingTools[2].get());
    EXPECT_EQ(brush->settingsViewController().get(), picker);
    nav->popViewController();
    EXPECT_EQ(picker->parent(), nullptr) << "handed back to the tool that keeps it";
}

// Each case picks one pattern button. The stored file name is the button's 1-based number in its
// set: button 10 of the plain set stores brush11.png, and the last plain button stores
// brush213.png. The colourable set has 166 buttons and the plain set 213.
TEST_F(PanelFlows, BrushPickerStoresTheChosenPatternAndReportsOnce) {
    struct Case {
        bool colourable;
        int button; // -1: the last
        QString stored;
    } cases[] = {{false, -1, "brush213.png"}, {true, 0, "color_brush1.png"}, {false, 10, "brush11.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        // The colour-brush flag chooses which set the picker builds. The stored pattern is removed
        // first, so the value read back can only come from this click.
        UserDefaults::standard().setBool(WBBrushTool::kColorBrushKey, c.colourable);
        UserDefaults::standard().removeObjectForKey(WBBrushTool::kPatternNameKey);
        delegate.reports.clear();
        auto* picker = new WBBrushSettingsViewController;
        picker->delegate = &delegate;
        Presented shown(picker);
        ASSERT_EQ(picker->buttons().size(), c.colourable ? 166u : 213u);
        PatternButton* b = c.button < 0 ? picker->buttons().back() : picker->buttons()[std::size_t(c.button)];
        LogCapture log;
        QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_EQ(UserDefaults::standard().stringForKey(WBBrushTool::kPatternNameKey), c.stored);
        // Whatever button is chosen, the report is the same "wasDismissed1 0 1", sent once.
        EXPECT_EQ(delegate.reports, QStringList{"wasDismissed1 0 1"});
        EXPECT_TRUE(shown.closed) << "the picker closes itself";
        // The logged item is the 0-based index, so the last plain button logs 212 while it stores
        // brush213.png.
        const int index = c.button < 0 ? 212 : c.button;
        // Background work of earlier tests may log meanwhile; only the picker's own lines count here.
        QStringList pickerLines;
        for (const QString& line : log.lines())
            if (line.startsWith(".."))
                pickerLines << line;
        EXPECT_EQ(pickerLines, (QStringList{QString("...section = 0, item = %1").arg(index),
                                            QString("..item pressed.....(null), %1").arg(c.stored)}));
    }
    // Preview files take a "prew_" prefix on the plain pattern name.
    EXPECT_EQ(BrushGrid::previewFileName(BrushGrid::entries(false).back()), "prew_brush213.png");
}

// Cancelling through the left bar button leaves the stored pattern as it was, yet still sends the
// same dismissal report as a pick and closes the picker.
TEST_F(PanelFlows, CancellingTheBrushPickerKeepsThePatternButStillReports) {
    UserDefaults::standard().setString(WBBrushTool::kPatternNameKey, "brush7.png");
    auto* picker = new WBBrushSettingsViewController;
    picker->delegate = &delegate;
    Presented shown(picker);
    QTest::mouseClick(picker->leftBarButton(), Qt::LeftButton);
    EXPECT_EQ(UserDefaults::standard().stringForKey(WBBrushTool::kPatternNameKey), "brush7.png");
    EXPECT_EQ(delegate.reports, QStringList{"wasDismissed1 0 1"});
    EXPECT_TRUE(shown.closed);
}

// The picker is built without being shown, so these values come from BrushGrid's tablet metrics
// alone. The grid's height equals the row height the table reports.
TEST_F(PanelFlows, BrushGridGeometryOnATablet) {
    UserDefaults::standard().setBool(WBBrushTool::kColorBrushKey, false);
    WBBrushSettingsViewController picker;
    EXPECT_EQ(picker.tableViewHeightForRowAtIndexPath(), 16032);
    EXPECT_EQ(picker.grid()->height(), 16032);
    EXPECT_EQ(picker.buttons()[0]->geometry(), QRect(22, 14, 135, 135));
    EXPECT_EQ(picker.buttons()[3]->geometry(), QRect(174, 149 + 14, 135, 135));
    // Tag 1100 for index 100 matches BrushGrid::buttonTag(0, 100) in the math tests.
    EXPECT_EQ(picker.buttons()[100]->tag(), 1100);
}

// Previews decode in the background, once; a second grid finds them cached.
TEST_F(PanelFlows, BrushPreviewsDecodeOnceOffTheInterfaceThread) {
    PreviewCache& cache = PreviewCache::shared();
    cache.clear();
    UserDefaults::standard().setBool(WBBrushTool::kColorBrushKey, false);
    {
        WBBrushSettingsViewController first;
        // Constructing the grid requests all 213 plain previews at once. The images are not ready
        // until the main queue is drained, which shows the decoding does not finish inside the
        // constructor.
        EXPECT_EQ(cache.decodeCount(), 213);
        EXPECT_TRUE(cache.cached("prew_brush1.png", 90, Screen::mainScale()).isNull())
            << "not decoded in place";
        MainQueue::drain();
    }
    // After the first grid is gone, its previews remain in the cache at 90 by 90 for the screen
    // scale.
    const QImage preview = cache.cached("prew_brush213.png", 90, Screen::mainScale());
    ASSERT_FALSE(preview.isNull());
    EXPECT_EQ(preview.size(), QSize(90, 90));
    WBBrushSettingsViewController second;
    MainQueue::drain();
    // A second grid with the same files adds no decodes.
    EXPECT_EQ(cache.decodeCount(), 213);
    bool answeredAtOnce = false;
    // A request for a cached image returns true and runs the callback before it returns, with no
    // queue drain in between.
    EXPECT_TRUE(cache.request("prew_brush5.png", 90, Screen::mainScale(),
                              [&](const QImage& img) { answeredAtOnce = !img.isNull(); }));
    EXPECT_TRUE(answeredAtOnce);
    // A file that is not there answers with no image, without trouble.
    bool answered = false;
    // A file that is missing still answers through the queue, with a null image.
    cache.request("prew_brush999.png", 90, 1, [&](const QImage& img) { answered = img.isNull(); });
    MainQueue::drain();
    EXPECT_TRUE(answered);
}

// "Helvetica" resolves to an installed face with its metrics; a name no
// face matches falls back, saying so in the log.
TEST_F(PanelFlows, FontNamesResolveOrFallBackWithALogLine) {
    // "Helvetica" is the name the font panel starts from. Resolving it needs the Liberation fonts
    // installed on the test machine.
    EXPECT_EQ(WBFontSizeViewController::string(), "Helvetica");
    const std::optional<QFont> helvetica = TextFont::resolve("Helvetica");
    ASSERT_TRUE(helvetica.has_value()) << "install the metric-compatible font package";
    EXPECT_EQ(QFontInfo(*helvetica).family(), "Liberation Sans");
    // Well-known names take the face the installer brings, whatever the
    // machine's own substitutions prefer (a print setup's URW fonts answer
    // "Nimbus Sans" for Helvetica).
    const std::pair<const char*, const char*> standIns[] = {
        {"Helvetica", "Liberation Sans"}, {"arial", "Liberation Sans"}, {"Times New Roman", "Liberation Serif"},
        {"Courier", "Liberation Mono"},   {"Courier New", "Liberation Mono"}};
    for (const auto& [name, family] : standIns) {
        EXPECT_EQ(TextFont::standInFor(name), family) << name;
        const std::optional<QFont> face = TextFont::resolve(name);
        ASSERT_TRUE(face.has_value()) << name;
        EXPECT_EQ(QFontInfo(*face).family(), family) << name;
    }
    EXPECT_EQ(TextFont::standInFor("DejaVu Sans"), QString());
    EXPECT_TRUE(TextFont::resolve("Liberation Serif Bold").has_value());
    EXPECT_TRUE(TextFont::resolve("DejaVu Sans").has_value());
    LogCapture log;
    // resolve alone gives nothing for an unknown name. fontForName falls back to kFallbackFamily
    // and logs the kNoFaceLog line for it.
    EXPECT_FALSE(TextFont::resolve("Gone Face 2031").has_value());
    const QFont fallback = TextFont::fontForName("Gone Face 2031");
    EXPECT_EQ(QFontInfo(fallback).family(), TextFont::kFallbackFamily);
    // Other lines may come from background work of earlier tests; the fallback is logged exactly once.
    EXPECT_EQ(log.lines().count(TextFont::kNoFaceLog.arg("Gone Face 2031", TextFont::kFallbackFamily)), 1);
}

TEST_F(PanelFlows, FontPanelSampleFontListAndTheNextTextStamp) {
    // Tag 1 on this font panel makes its colour land in the canvas's primary colour once the panel
    // closes.
    auto* panel = new WBFontSizeViewController;
    panel->fontSize = 44;
    panel->color = kRed;
    panel->tag = 1;
    panel->delegate = canvas.get();
    {
        Presented shown(panel, {320, 660});
        // Before any pick: "Helvetica", set in Helvetica.
        EXPECT_EQ(panel->fontLabel()->text(), "Helvetica");
        EXPECT_EQ(QFontInfo(panel->fontLabel()->font()).family(), "Liberation Sans");

        // Cancelling the list keeps the font.
        QTest::mouseClick(panel->changeFontButton(), Qt::LeftButton);
        ASSERT_NE(panel->fontPicker(), nullptr);
        EXPECT_EQ(panel->fontPicker()->title(), "Pick Font");
        // The picker's right bar button cancels: the picker goes away and the current font name is
        // unchanged.
        QTest::mouseClick(panel->fontPicker()->rightBarButton(), Qt::LeftButton);
        EXPECT_EQ(panel->fontPicker(), nullptr);
        EXPECT_EQ(TextFont::currentName(), "Helvetica");

        // The list: one section per family, each row in its own face.
        QTest::mouseClick(panel->changeFontButton(), Qt::LeftButton);
        FontListPicker* list = panel->fontPicker();
        QTreeWidget* table = list->tableView();
        int serif = -1;
        for (int i = 0; i < table->topLevelItemCount(); ++i)
            if (table->topLevelItem(i)->text(0) == "Liberation Serif")
                serif = i;
        ASSERT_GE(serif, 0);
        QTreeWidgetItem* section = table->topLevelItem(serif);
        // Each row is set in its own face, so every child of the serif section resolves to the
        // Liberation Serif family.
        ASSERT_GE(section->childCount(), 4); // regular, bold, italic, bold italic
        for (int r = 0; r < section->childCount(); ++r)
            EXPECT_EQ(QFontInfo(section->child(r)->font(0)).family(), "Liberation Serif");
        // A filter of "serif" keeps the section visible.
        list->filter("serif");
        EXPECT_FALSE(section->isHidden());
        LogCapture log;
        // Selecting a font logs one line, closes the picker and updates the sample label. It sets
        // the current font name immediately, not when the panel later closes.
        list->selectFont("Liberation Serif");
        EXPECT_EQ(log.lines(), QStringList{"The set string is: Liberation Serif"});
        EXPECT_EQ(panel->fontPicker(), nullptr);
        EXPECT_EQ(panel->fontLabel()->text(), "Liberation Serif");
        EXPECT_EQ(TextFont::currentName(), "Liberation Serif") << "at once, before the panel closes";
        // The slider takes 60.4, and the canvas receives the whole number 60 when the panel
        // closes.
        panel->sizeSlider()->setValue(60.4);
    }
    EXPECT_EQ(canvas->toolSettings->fontSize, 60);
    EXPECT_EQ(canvas->toolSettings->primaryColor, kRed);

    // The next text stamp writes in the picked face at the slider's size.
    auto layer = std::make_shared<ImageView>(QRectF(0, 0, 200, 100));
    // The text tool starts from the canvas's settings and writes in the face chosen above.
    WBTextTool tool(nullptr);
    tool.touchBeganInImageViewWithSettings(Touch({10, 80}, {10, 80}), layer, canvas->toolSettings.get());
    tool.drawTextAtPoint("Ag", {10, 80});
    EXPECT_EQ(tool.styleString2, "Liberation Serif");

    // Nothing about the font is stored: a new launch starts from "Helvetica"
    // while the size comes back from the stored settings.
    canvas->viewWillDisappear();
    UserDefaults::standard().synchronize();
    QFile store(env.settingsPath());
    ASSERT_TRUE(store.open(QIODevice::ReadOnly));
    EXPECT_FALSE(store.readAll().contains("Liberation Serif"));
    WBToolSettings reloaded;
    reloaded.loadFromUserDefaults();
    EXPECT_EQ(reloaded.fontSize, 60);
    // Clearing the name brings the current font back to "Helvetica", as a new launch would.
    TextFont::setCurrentName({});
    EXPECT_EQ(TextFont::currentName(), "Helvetica");
}

// A presenter that only shows and hides widgets still gets the panel's
// appearance and its reports, once, and the panel's own "Done" closes it.
TEST_F(PanelFlows, HostedPanelRunsTheLifeCycleFromShowAndHide) {
    // The presenter only shows and hides a plain frame. HostedPanel turns that showing and hiding
    // into the panel's appearance and dismissal, and calls the lambda when the panel asks to be
    // dismissed.
    auto* panel = new WBTransparencyViewController;
    panel->transparency = 35;
    panel->delegate = &delegate;
    int dismissals = 0;
    QWidget frame;
    auto* hosted = new HostedPanel(
        panel,
        [&](QWidget* self) {
            ++dismissals;
            self->parentWidget()->hide(); // the presenter hides its frame
        },
        &frame);
    // The hosted widget exposes the panel's preferred size and title for the presenter to read,
    // and says it draws its own navigation bar.
    EXPECT_EQ(hosted->property("preferredContentSize").toSizeF(), panel->preferredContentSize());
    EXPECT_TRUE(hosted->property("ownsNavigationBar").toBool());
    EXPECT_EQ(hosted->windowTitle(), "Transparency");
    frame.resize(320, 300);
    frame.show();
    // Showing the frame makes the panel appear, which fills its value label from transparency 35.
    EXPECT_EQ(panel->valueLabel()->text(), "35 % transparent") << "appeared";
    panel->transparencySlider()->setValue(20);
    // The panel's "Done" dismisses through the callback once and reports the slider's new value
    // with tag 0.
    QTest::mouseClick(panel->rightBarButton(), Qt::LeftButton);
    EXPECT_EQ(dismissals, 1);
    EXPECT_EQ(delegate.reports, QStringList{"transparency 0 20"});
    // Showing and hiding the frame again after the dismissal must send no second report.
    frame.show();
    frame.hide();
    EXPECT_EQ(delegate.reports.size(), 1) << "reported once";
}
