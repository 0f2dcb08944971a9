/*
 * Tests how the canvas opens its other screens. Captured replaces the controller's presentScreen
 * and onDismissPopover callbacks, so each request is recorded and each dismissal counted instead
 * of shown. The tests check which values each segue identifier hands over, and in what order. They
 * also check what side effects it has on the tool, the eraser button and the stored brush kind,
 * and which commands dismiss the popover or open the effects editor.
 */
#include "platform/Queues.h"
#include "platform/Scheduler.h"
#include "platform/UserDefaults.h"
#include "tests/canvas/CanvasHarness.h"

#include <gtest/gtest.h>

namespace {
// The callbacks installed by attach keep a pointer to this Captured, so it must be attached before
// the action under test.
struct Captured {
    std::vector<ScreenRequest> requests;
    int dismissals = 0;
    void attach(WBDrawingViewController& c) {
        c.presentScreen = [this](const ScreenRequest& r) { requests.push_back(r); };
        c.onDismissPopover = [this] { ++dismissals; };
    }
};
} // namespace

// Each case gives the identifier, the screen kind expected, the names of the handed-over values in
// order, the tag and whether the busy indicator shows. Tag 1 means the primary colour and tag 2
// the secondary. Distinct setting values are set first so each handed-over value can be traced to
// its source.
TEST(Segues, EachIdentifierHandsOverItsValuesInOrder) {
    struct Case {
        QString identifier;
        EditorScreenKind kind;
        QStringList handedOver;
        int tag;
        bool busy; // the busy indicator is shown
    } cases[] = {
        {"ToolSettingsSegue",
         EditorScreenKind::ToolSettings,
         {"tool", "drawingTools", "color1", "color2", "lineWidth", "transparency", "fontSize", "delegate"},
         0,
         false},
        {"DesignSegue", EditorScreenKind::PremadeDesigns, {"delegate"}, 0, true},
        {"BrushSegue", EditorScreenKind::BrushPatterns, {"delegate"}, 0, true},
        {"ColorBrushSegue", EditorScreenKind::BrushPatterns, {"delegate"}, 0, true},
        {"LayersSegue", EditorScreenKind::Layers, {"layers", "activeLayerIndex", "delegate"}, 0, false},
        {"DrawingToolsSegue", EditorScreenKind::ToolList, {"tool", "drawingTools", "delegate"}, 0, false},
        {"LineWidthSegue",
         EditorScreenKind::LineWidth,
         {"lineWidth", "transparency", "delegate", "color", "tag"},
         1,
         false},
        {"TransparencySegue", EditorScreenKind::Transparency, {"transparency", "delegate"}, 0, false},
        {"FontSizeSegue",
         EditorScreenKind::Font,
         {"fontSize", "fontStyle", "delegate", "color", "tag"},
         1,
         false},
        {"ColorPickerSegue", EditorScreenKind::Color, {"color", "tag", "delegate"}, 1, false},
        {"Color2PickerSegue", EditorScreenKind::Color, {"color", "tag", "delegate"}, 2, false},
        {"MapViewSegue", EditorScreenKind::MapImport, {"delegate"}, 0, false},
    };
    for (const auto& c : cases) {
        CanvasHarness h;
        Captured seen;
        seen.attach(*h.canvas);
        auto& s = *h.canvas->toolSettings;
        s.drawingTool = "Line";
        s.primaryColor = Color{1, 0, 0, 1};
        s.secondaryColor = Color{0, 0, 1, 1};
        s.lineWidth = 7;
        s.transparency = 30;
        s.fontSize = 40;
        s.fontStyle = 2;
        // A second layer is added before the segue.
        h.canvas->addNewLayer();
        MainQueue::drain(); // the undo steps are written; their busy indicator is gone
        h.canvas->performSegueWithIdentifier(c.identifier);
        // Each identifier must produce exactly one request.
        ASSERT_EQ(seen.requests.size(), 1u) << c.identifier;
        const ScreenRequest& r = seen.requests[0];
        EXPECT_EQ(r.identifier, c.identifier);
        EXPECT_EQ(r.kind, c.kind) << c.identifier;
        EXPECT_EQ(r.handedOver, c.handedOver) << c.identifier;
        EXPECT_EQ(r.tag, c.tag) << c.identifier;
        // Only the design and brush segues leave the busy indicator up.
        EXPECT_EQ(h.canvas->screenView->viewWithTag(WBDrawingViewController::kBusyIndicatorTag) != nullptr,
                  c.busy)
            << c.identifier;
        EXPECT_EQ(r.canvas, h.canvas.get());
        if (c.handedOver.contains("lineWidth")) {
            EXPECT_EQ(r.lineWidth, 7);
        }
        if (c.handedOver.contains("transparency")) {
            EXPECT_EQ(r.transparency, 30);
        }
        if (c.handedOver.contains("fontSize")) {
            EXPECT_EQ(r.fontSize, 40);
        }
        if (c.handedOver.contains("fontStyle")) {
            EXPECT_EQ(r.fontStyle, 2);
        }
        if (c.handedOver.contains("color")) {
            // A request with tag 2 carries the secondary colour. Any other tag carries the
            // primary.
            EXPECT_EQ(r.color, c.tag == 2 ? s.secondaryColor : s.primaryColor) << c.identifier;
        }
        if (c.handedOver.contains("color1")) {
            EXPECT_EQ(r.color1, s.primaryColor);
            EXPECT_EQ(r.color2, s.secondaryColor);
        }
        if (c.handedOver.contains("tool")) {
            EXPECT_EQ(r.tool, "Line");
            EXPECT_EQ(r.drawingTools, &h.canvas->drawingTools);
        }
        if (c.handedOver.contains("layers")) {
            // Compared by address, so the request must point at the canvas's own layer and tool
            // lists.
            EXPECT_EQ(r.layers, &h.canvas->layers) << "the canvas's own list, not a copy";
            EXPECT_EQ(r.activeLayerIndex, h.canvas->activeLayerIndex);
            EXPECT_EQ(r.layersDelegate, h.canvas.get());
        }
    }
}

// Each case starts with the eraser selected. "ColorBrushBool" is removed before the segue, so
// nullopt means the segue did not write it. BrushSegue moves to "Icons-Advanced Mode" and writes
// false. ColorBrushSegue keeps the eraser and writes true. FontSizeSegue switches to "Type Text".
TEST(Segues, SideEffectsOnToolEraserButtonAndBrushKind) {
    struct Case {
        QString identifier;
        QString toolAfter;
        QString eraserImage;
        std::optional<bool> colorBrush; // "ColorBrushBool" afterwards, when written
    } cases[] = {
        {"BrushSegue", "Icons-Advanced Mode", "eraser-mini-inactive.png", false},
        {"ColorBrushSegue", "Eraser", "eraser-mini.png", true},
        {"FontSizeSegue", "Type Text", "eraser-mini-inactive.png", std::nullopt},
        {"LineWidthSegue", "Eraser", "eraser-mini.png", std::nullopt},
        {"LayersSegue", "Eraser", "eraser-mini.png", std::nullopt},
    };
    for (const auto& c : cases) {
        CanvasHarness h;
        Captured seen;
        seen.attach(*h.canvas);
        h.canvas->eraser();
        UserDefaults::standard().removeObjectForKey("ColorBrushBool");
        h.canvas->performSegueWithIdentifier(c.identifier);
        EXPECT_EQ(h.canvas->toolSettings->drawingTool, c.toolAfter) << c.identifier;
        EXPECT_EQ(h.canvas->toolTitle, c.toolAfter) << c.identifier;
        // The eraser button shows the active picture only while the tool is still Eraser.
        EXPECT_EQ(h.canvas->eraserButtonImage, c.eraserImage) << c.identifier;
        EXPECT_EQ(UserDefaults::standard().boolValue("ColorBrushBool"), c.colorBrush) << c.identifier;
    }
}

// An unknown identifier presents nothing and dismisses the popover once. Import and export each
// dismiss once more, for 3 in all, without a request. The effects button requests the full editor
// at once. The icons and text commands issue their requests only after 0.1 s and a queue drain.
TEST(Segues, UnknownIdentifiersOnlyCloseThePopoverAndCommandsCloseItFirst) {
    CanvasHarness h;
    Captured seen;
    seen.attach(*h.canvas);
    h.canvas->performSegueWithIdentifier("NoSuchSegue");
    EXPECT_TRUE(seen.requests.empty());
    EXPECT_EQ(seen.dismissals, 1);
    // The import and export menus are the canvas's own action sheets.
    h.canvas->importTapped();
    h.canvas->openExportMenu();
    EXPECT_EQ(seen.dismissals, 3);
    EXPECT_TRUE(seen.requests.empty());
    h.canvas->efxButtonPushed();
    EXPECT_EQ(seen.requests.size(), 1u);
    // the icons and text buttons open the editor 0.1 s later, once the design behind it is ready
    h.canvas->iconsAction();
    // No request yet. The 0.1 s wait has not passed.
    EXPECT_EQ(seen.requests.size(), 1u);
    Scheduler::shared().advance(0.1);
    MainQueue::drain();
    EXPECT_EQ(seen.requests.size(), 2u);
    h.canvas->txtAction();
    Scheduler::shared().advance(0.1);
    MainQueue::drain();
    ASSERT_EQ(seen.requests.size(), 3u);
    // Requests arrive in the order the commands were given: full editor, then icons, then text.
    EXPECT_EQ(seen.requests[0].effectsEntry, EffectsOpening::Full);
    EXPECT_EQ(seen.requests[1].effectsEntry, EffectsOpening::SimpleIcons);
    EXPECT_EQ(seen.requests[2].effectsEntry, EffectsOpening::SimpleText);
}
