/*
 * Tests the canvas controller's tool table and the ways it switches tools: the list picker,
 * toolbar buttons, settings panels, screen opens and a customization hook. Each test builds a
 * fresh CanvasHarness, calls the controller's delegate and action methods directly, and checks the
 * shared toolSettings, the button image names, UserDefaults flags and which screens were asked to
 * open. Work the controller defers is only run when the test advances Scheduler::shared() or
 * drains MainQueue, so assertions made before that see the state before the delayed step. The last
 * test checks that a background bucket fill holds off strokes, resize and undo until its result
 * arrives.
 */
#include "platform/Dialogs.h"
#include "platform/Queues.h"
#include "platform/Scheduler.h"
#include "platform/UserDefaults.h"
#include "tests/canvas/CanvasHarness.h"
#include "tools/WBFillTool.h"
#include "tools/WBPhotoTool.h"

#include <gtest/gtest.h>

namespace {
// Replaces the controller's presentScreen hook so requested screens are only recorded by
// identifier; the lambda captures this, so the log has to stay alive for as long as the controller
// may present a screen.
struct SegueLog {
    QStringList opened;
    void attach(WBDrawingViewController& c) {
        c.presentScreen = [this](const ScreenRequest& r) { opened << r.identifier; };
    }
};
} // namespace

// The table has exactly eleven entries in a fixed order; the photo tool is held in its own field
// rather than in the list, and a freshly loaded canvas has Icons-Advanced Mode selected.
TEST(ToolTable, HoldsElevenToolsInOrderWithTheirIconsAndThePhotoToolApart) {
    CanvasHarness h;
    const std::vector<std::pair<QString, QString>> expected = {
        {"Pen", "Pen-icon.png"},
        {"Icons-Easy Mode", "Pen-icon.png"},
        {"Icons-Advanced Mode", "paint-brush-mini.png"},
        {"Line", "ruler-triangle-mini.png"},
        {"Type Text", "text-capital-mini.png"},
        {"Rectangle (stroke)", "multiple-mini.png"},
        {"Rectangle (fill)", "multiple-mini.png"},
        {"Ellipse (stroke)", "circle-mini.png"},
        {"Ellipse (fill)", "circle-mini.png"},
        {"Fill (bucket)", "paint-mini.png"},
        {"Eraser", "eraser-mini.png"},
    };
    // ASSERT rather than EXPECT, so a size mismatch stops the test before the loop indexes past
    // the end of drawingTools.
    ASSERT_EQ(h.canvas->drawingTools.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(h.canvas->drawingTools[i]->toolName, expected[i].first);
        EXPECT_EQ(h.canvas->drawingTools[i]->imageName, expected[i].second);
    }
    ASSERT_NE(h.canvas->photoTool, nullptr);
    EXPECT_EQ(h.canvas->toolSettings->drawingTool, "Icons-Advanced Mode")
        << "every load starts with the brush";
}

// A list pick changes the tool at once and drops any waiting photo, but the tool's panel opens
// only after 0.1 s of scheduler time.
TEST(ToolTable, ToolListPicksSwitchToolsAndOpenTheirPanelAfterATenthOfASecond) {
    struct Case {
        QString picked;
        QString toolAfter; // empty: unchanged
        QString opens;
    } cases[] = {
        {"Line", "Line", "LineWidthSegue"},
        {"Type Text", "", "txtFontAction"},
        {"Icons-Easy Mode", "Icons-Easy Mode", "simpleIconsAction"},
        {"Icons-Advanced Mode", "Icons-Advanced Mode", "BrushSegue"},
        {"Ellipse (fill)", "Ellipse (fill)", "LineWidthSegue"},
    };
    for (const auto& c : cases) {
        CanvasHarness h;
        SegueLog segues;
        segues.attach(*h.canvas);
        // Starting from Pen makes a pick that leaves the tool unchanged visible, and the blank
        // photo shows whether the pick clears a waiting photo.
        h.useTool("Pen");
        h.canvas->photoTool->photo = Image::blank(QSizeF(4, 4), 1);
        h.canvas->viewControllerDidPickTool(nullptr, c.picked);
        // For the Type Text case toolAfter is empty, so both the tool and the title are expected
        // to stay "Pen".
        const QString expectedTool = c.toolAfter.isEmpty() ? "Pen" : c.toolAfter;
        EXPECT_EQ(h.canvas->toolSettings->drawingTool, expectedTool) << c.picked;
        EXPECT_EQ(h.canvas->toolTitle, expectedTool) << c.picked;
        EXPECT_TRUE(h.canvas->photoTool->photo.isNull()) << "a waiting photo is dropped";
        EXPECT_TRUE(segues.opened.isEmpty()) << "not before 0.1 s";
        Scheduler::shared().advance(0.1);
        MainQueue::drain(); // simple mode opens once the design behind it is ready
        // value(0) yields an empty string when nothing was opened, so a missing screen fails the
        // comparison instead of indexing an empty list.
        EXPECT_EQ(segues.opened.value(0), c.opens) << c.picked;
    }
}

TEST(ToolTable, PickingTypeTextInTheListSetsTheEditorFlags) {
    CanvasHarness h;
    h.canvas->viewControllerDidPickTool(nullptr, "Type Text");
    auto& d = UserDefaults::standard();
    EXPECT_TRUE(d.boolForKey("openSimpleScreen"));
    EXPECT_TRUE(d.boolForKey("txtToolBarAction"));
    EXPECT_TRUE(d.boolForKey("openTxtScreen"));
    // hasKey separates a stored false from an absent key, so LayerEfx must be written explicitly
    // as false.
    EXPECT_TRUE(d.hasKey("LayerEfx"));
    EXPECT_FALSE(d.boolForKey("LayerEfx"));
}

TEST(ToolTable, LinePickUpdatesTheToolIcon) {
    CanvasHarness h;
    h.canvas->viewControllerDidPickTool(nullptr, "Line");
    EXPECT_EQ(h.canvas->drawingToolButtonImage, "ruler-triangle-mini.png");
}

// Finishing a rectangle enters resize mode, sets the title to "None" and disables the controls,
// while the eraser image keeps its previous value; after tapping resize the drawing tool is still
// Rectangle (stroke).
TEST(ToolTable, AFinishedRectangleSwitchesResizeModeOnAndLeavesTheEraserButton) {
    CanvasHarness h;
    h.useTool("Rectangle (stroke)");
    const QString eraserImage = h.canvas->eraserButtonImage;
    h.stroke({{300, 300}, {350, 340}, {400, 380}});
    EXPECT_TRUE(h.canvas->isResizeModeOn());
    EXPECT_EQ(h.canvas->toolTitle, "None");
    EXPECT_FALSE(h.canvas->controlsEnabled) << "undo and the other controls are disabled";
    EXPECT_EQ(h.canvas->eraserButtonImage, eraserImage);
    h.canvas->resizeTapped();
    EXPECT_EQ(h.canvas->toolSettings->drawingTool, "Rectangle (stroke)");
}

TEST(ToolTable, AnEraserStrokeShowsTheActiveEraserAndLeavesTwoSteps) {
    CanvasHarness h;
    h.useTool("Eraser");
    h.stroke({{300, 300}, {350, 300}, {400, 300}});
    EXPECT_EQ(h.canvas->eraserButtonImage, "eraser-mini.png");
    // One eraser stroke records two undo pushes, and unlike the shapes and the pen it does not
    // turn resize mode on.
    EXPECT_EQ(h.pushes(), 2);
    EXPECT_FALSE(h.canvas->isResizeModeOn());
}

// The toolbar actions set the eraser image to active only for Eraser and to inactive otherwise,
// and unlike list picks they leave a waiting photo in place.
TEST(ToolTable, ToolbarButtonsSwitchToolsAndTheEraserImageButKeepAWaitingPhoto) {
    CanvasHarness h;
    h.canvas->photoTool->photo = Image::blank(QSizeF(4, 4), 1);
    h.canvas->eraser();
    EXPECT_EQ(h.canvas->toolSettings->drawingTool, "Eraser");
    EXPECT_EQ(h.canvas->eraserButtonImage, "eraser-mini.png");
    h.canvas->Text();
    EXPECT_EQ(h.canvas->toolSettings->drawingTool, "Type Text");
    EXPECT_EQ(h.canvas->eraserButtonImage, "eraser-mini-inactive.png");
    h.canvas->Brush();
    EXPECT_EQ(h.canvas->toolSettings->drawingTool, "Icons-Advanced Mode");
    EXPECT_EQ(h.canvas->drawingToolButtonImage, "paint-brush-mini.png");
    EXPECT_FALSE(h.canvas->photoTool->photo.isNull());
}

TEST(ToolTable, SettingsPanelReportsChangeOnlyWhatTheyName) {
    CanvasHarness h;
    auto& s = *h.canvas->toolSettings;
    const WBToolSettings before = s;
    h.canvas->settingsViewController2DidPickColor2(nullptr, Color{0, 1, 0, 1});
    EXPECT_EQ(s.secondaryColor, (Color{0, 1, 0, 1}));
    EXPECT_EQ(s.primaryColor, before.primaryColor);
    h.canvas->settingsViewControllerDidPickColor1(nullptr, Color{1, 1, 0, 1});
    EXPECT_EQ(s.primaryColor, (Color{1, 1, 0, 1}));
    h.canvas->settingsViewControllerDidPickWidth(nullptr, 7);
    h.canvas->settingsViewControllerDidPickTransparency(nullptr, 30);
    h.canvas->settingsViewControllerDidPickFontSize(nullptr, 60);
    h.canvas->settingsViewControllerDidPickFontStyle(nullptr, 4);
    EXPECT_EQ(s.lineWidth, 7);
    EXPECT_EQ(s.transparency, 30);
    EXPECT_EQ(s.fontSize, 60);
    // The width, transparency and font size reports are stored, but a font style report leaves
    // fontStyle as it was.
    EXPECT_EQ(s.fontStyle, before.fontStyle) << "font style reports are ignored";
    h.canvas->photoTool->photo = Image::blank(QSizeF(4, 4), 1);
    h.canvas->settingsViewControllerDidPickBrush(nullptr, "Icons-Easy Mode");
    EXPECT_EQ(s.drawingTool, "Icons-Easy Mode");
    EXPECT_TRUE(h.canvas->photoTool->photo.isNull());

    // viewControllerDidPickColor picks the target by the sender's tag: 2 sets the secondary colour
    // and 1 sets the primary.
    WBPanel secondary;
    secondary.tag = 2;
    WBPanel primary;
    primary.tag = 1;
    h.canvas->viewControllerDidPickColor(&secondary, Color{0, 0, 1, 1});
    EXPECT_EQ(s.secondaryColor, (Color{0, 0, 1, 1}));
    h.canvas->viewControllerDidPickColor(&primary, Color{1, 0, 1, 1});
    EXPECT_EQ(s.primaryColor, (Color{1, 0, 1, 1}));
}

TEST(ToolTable, SeguesThatSwitchTools) {
    CanvasHarness h;
    h.useTool("Pen");
    h.canvas->openTextSettingsScreen();
    EXPECT_EQ(h.canvas->toolSettings->drawingTool, "Type Text");
    h.canvas->openIconsScreen();
    EXPECT_EQ(h.canvas->toolSettings->drawingTool, "Icons-Advanced Mode");
    EXPECT_FALSE(UserDefaults::standard().boolForKey("ColorBrushBool"));
    h.canvas->performSegueWithIdentifier("ColorBrushSegue");
    EXPECT_TRUE(UserDefaults::standard().boolForKey("ColorBrushBool"));
}

// The customization runs inside initializeTools on the freshly built list; erasing the first entry
// removes Pen, so selecting "Pen" afterwards leaves no active tool.
TEST(ToolTable, ACustomizationActionMayChangeTheTable) {
    CanvasHarness h;
    h.canvas->toolListCustomization = [](auto& tools) { tools.erase(tools.begin()); };
    h.canvas->initializeTools();
    EXPECT_EQ(h.canvas->drawingTools.size(), 10u);
    h.useTool("Pen");
    EXPECT_EQ(h.canvas->activeTool(), nullptr);
}

TEST(FillOnCanvas, TheDesignTakesNoChangeWhileAFillRunsAndTheStepRecordsTheFilledLayer) {
    CanvasHarness h;
    // Scripted dialogs are installed as the shared instance so the progress notice can be checked;
    // the raw pointer stays valid until setShared(nullptr) at the end replaces it.
    auto scripted = std::make_unique<ScriptedDialogs>();
    ScriptedDialogs* dialogs = scripted.get();
    Dialogs::setShared(std::move(scripted));
    // Something on the layer so the fill has to compute in the background.
    auto v = h.canvas->activeImageView();
    Image img = Image::blank(v->bounds().size(), 1);
    {
        QPainter p(&img.qimage());
        p.fillRect(QRectF(0, 0, 100, 100), Qt::black);
    }
    v->setImage(img);
    // Records a step first so canUndo is true, otherwise the check that undo waits for the fill
    // would pass trivially.
    h.canvas->addDrawingToUndoStack(); // a step to go back to
    MainQueue::drain();
    ASSERT_TRUE(h.canvas->canUndo());
    h.useTool("Fill (bucket)");
    const int before = h.pushes();
    // A tap with the bucket starts the fill; it stays in progress and records nothing until the
    // main queue is drained.
    h.begin({500, 400});
    h.end({500, 400});
    ASSERT_TRUE(h.canvas->isFilling());
    EXPECT_EQ(h.pushes(), before) << "nothing recorded before the fill lands";
    // Strokes and resize are refused meanwhile, with the notice up.
    h.useTool("Pen");
    h.stroke({{300, 300}, {400, 300}, {420, 300}});
    h.canvas->resizeTapped();
    EXPECT_FALSE(h.canvas->isResizeModeOn());
    // The stack location is captured so the undo tap can be shown to have no effect while the fill
    // runs.
    const int location = h.canvas->undoStackLocation;
    h.canvas->undoActionTapped();
    EXPECT_EQ(h.canvas->undoStackLocation, location) << "undo waits for the fill";
    EXPECT_TRUE(dialogs->hudVisible());
    h.useTool("Fill (bucket)");
    // Draining the main queue delivers the fill result, which records exactly one step.
    MainQueue::drain();
    EXPECT_FALSE(h.canvas->isFilling());
    EXPECT_EQ(h.pushes(), before + 1);
    // Both points are read from the same layer, so equal pixels mean the stroke attempted during
    // the fill drew nothing over the filled area.
    const QPoint p = layerPixel(*h.canvas, {500, 400});
    EXPECT_EQ(alphaAt(h.layerImage(0), p.x(), p.y()), 255);
    const QPoint stroke = layerPixel(*h.canvas, {350, 300});
    EXPECT_EQ(pixelAt(h.layerImage(0), stroke.x(), stroke.y()), pixelAt(h.layerImage(0), p.x(), p.y()))
        << "the refused pen stroke left no mark";
    EXPECT_TRUE(h.canvas->isResizeModeOn()) << "the fill's completion hands over to resize mode";
    // Resets the shared dialogs so later tests do not see the scripted instance.
    Dialogs::setShared(nullptr);
}
