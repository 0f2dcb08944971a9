/*
 * Tests the canvas screen around the drawing. It covers load order and stored settings, toolbar
 * layout per screen class, the first-run guide, title editing, autorotation, the busy indicator
 * and keyboard commands. Profile sets the global idiom and bottom safe-area inset for one case and
 * restores the desktop values in its destructor. viewsTagged counts matching views in a view tree.
 * Tests that build a WBDrawingViewController by hand call viewDidLoad themselves and drain the
 * main queue before the controller goes out of scope.
 */
#include "canvas/VisibleDrawingRect.h"
#include "platform/Queues.h"
#include "platform/Resources.h"
#include "platform/Scheduler.h"
#include "platform/Screen.h"
#include "platform/UserDefaults.h"
#include "tests/canvas/CanvasHarness.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Counts the root itself plus every descendant whose tag matches, walking subviews depth first.
int viewsTagged(View& root, int tag) {
    int n = root.tag() == tag ? 1 : 0;
    for (const auto& v : root.subviews())
        n += viewsTagged(*v, tag);
    return n;
}

// A screen profile for one test: idiom and inset, back to the desktop's after.
struct Profile {
    Profile(Screen::Idiom idiom, double inset) {
        Screen::setIdiom(idiom);
        Screen::setBottomSafeAreaInset(inset);
    }
    // Runs even when an ASSERT returns early from a loop case, so later cases and tests start from
    // Pad with no inset.
    ~Profile() {
        Screen::setIdiom(Screen::Idiom::Pad);
        Screen::setBottomSafeAreaInset(0);
    }
};
} // namespace

// Built without CanvasHarness so that loadSteps records viewDidLoad's own order from a fresh
// controller.
TEST(ScreenShell, LoadsInOrderWithTheBrushAndStepZero) {
    TestEnv env;
    UserDefaults::standard().setString("DRAWING_TOOL", "Pen");
    // The stored line width of 17 must reach toolSettings, and the value changed to 23 must be
    // written back by viewWillDisappear.
    UserDefaults::standard().setInteger("DRAWING_LINE_WIDTH", 17);
    WBDrawingViewController c(QSizeF(1024, 768));
    c.viewDidLoad();
    EXPECT_EQ(c.loadSteps,
              (QStringList{"setSizeSaveView", "initializeLayers", "resetUndoStack", "loadSettings",
                           "setupViewBackground", "initializeDrawing", "initializeTools"}));
    EXPECT_EQ(c.toolSettings->lineWidth, 17) << "the stored settings were loaded";
    EXPECT_EQ(c.toolSettings->drawingTool, "Icons-Advanced Mode") << "whatever tool was stored";
    EXPECT_EQ(c.toolTitle, "Icons-Advanced Mode");
    // The loaded design is recorded as one undo push, and the stack position points at it, index
    // 0.
    EXPECT_EQ(c.undoPushCount, 1) << "step 0 of the design";
    EXPECT_EQ(c.undoStackLocation, 0);
    EXPECT_EQ(c.eraserButtonImage, "eraser-mini-inactive.png");
    EXPECT_FALSE(c.screenView->backgroundPattern().isNull()) << "checks behind transparent layers";
    EXPECT_EQ(c.titleButtonTitle, "Tap to add title");
    // The settings go back to the store when the screen goes.
    c.toolSettings->lineWidth = 23;
    c.viewWillDisappear();
    EXPECT_EQ(UserDefaults::standard().integerForKey("DRAWING_LINE_WIDTH"), 23);
    // Runs work still queued on the main queue while c is alive.
    MainQueue::drain();
}

// Each case gives the screen size, idiom and bottom inset, then the expected frames of both
// toolbars and the touch band. For 320x568 the band runs from the top bar's bottom at 44 to the
// bottom bar's top at 524, so it is 480 tall. The case also gives the visible drawing rectangle
// and how many views carry the toolbar strip tag.
TEST(ScreenShell, LayoutOfEachScreenClass) {
    struct Case {
        QSizeF screen;
        Screen::Idiom idiom;
        double inset;
        QRectF top, bottom, band;
        float x, y, w, h; // the visible drawing rectangle
        int strips;
    } cases[] = {
        {{320, 568},
         Screen::Idiom::Phone,
         0,
         {0, 0, 320, 44},
         {0, 524, 320, 44},
         {0, 44, 320, 480},
         250,
         200,
         320,
         480,
         0},
        {{375, 812},
         Screen::Idiom::Phone,
         34,
         {0, 30, 375, 44},
         {0, 748, 375, 44},
         {0, 74, 375, 674},
         250,
         230,
         375,
         674,
         2},
        {{1024, 768},
         Screen::Idiom::Pad,
         0,
         {0, 0, 1024, 44},
         {0, 724, 1024, 44},
         {0, 44, 1024, 680},
         250,
         199,
         1024,
         681,
         0},
        {{1366, 1024},
         Screen::Idiom::Pad,
         20,
         {0, 0, 1366, 64},
         {0, 940, 1366, 64},
         {0, 44, 1366, 916},
         250,
         219,
         1366,
         877,
         1},
        {{1024, 1366},
         Screen::Idiom::Pad,
         0,
         {0, 0, 1024, 64},
         {0, 1302, 1024, 64},
         {0, 44, 1024, 1278},
         250,
         219,
         1024,
         1239,
         0},
    };
    for (const auto& c : cases) {
        const QString name = QString("%1x%2").arg(c.screen.width()).arg(c.screen.height());
        // Declared before the harness, so the profile is in place while the canvas lays itself out
        // and is restored only after the harness is gone.
        Profile profile(c.idiom, c.inset);
        CanvasHarness h(c.screen);
        Scheduler::shared().advance(0.1); // the safe-area step
        auto& v = *h.canvas;
        EXPECT_EQ(v.topToolbar->frame(), c.top) << name;
        EXPECT_EQ(v.bottomToolbar->frame(), c.bottom) << name;
        EXPECT_EQ(v.touchView->frame(), c.band) << name;
        using namespace VisibleDrawingRect;
        EXPECT_EQ(QRectF(saveViewOriginX, saveViewOriginY, saveViewWidth, saveViewHeight),
                  QRectF(c.x, c.y, c.w, c.h))
            << name;
        // Strip counts per case are 0, 2, 0, 1 and 0. Only the phone with a 34-point inset and the
        // large pad with a 20-point inset get strips.
        EXPECT_EQ(viewsTagged(*v.screenView, WBDrawingViewController::kToolbarStripTag), c.strips) << name;
        if (c.idiom == Screen::Idiom::Pad) {
            // Only on Pad is the title button required to be centred in the top toolbar.
            EXPECT_EQ(v.titleButton->center().x(), v.topToolbar->bounds().center().x()) << name;
        }
        // Every button sits inside its bar, none overlaps the next or the title.
        const CanvasLayout& l = v.layout;
        // The overlap check compares each item only with the next one. It therefore relies on the
        // items of one bar being listed together and ordered left to right.
        for (std::size_t i = 0; i < l.items.size(); ++i) {
            const auto& it = l.items[i];
            EXPECT_GE(it.frame.left(), 0) << name << it.name;
            EXPECT_LE(it.frame.right(), c.screen.width()) << name << it.name;
            EXPECT_FALSE(it.bar == CanvasLayout::Bar::Top && it.frame.intersects(l.titleButton))
                << name << it.name;
            if (i + 1 < l.items.size() && l.items[i + 1].bar == it.bar) {
                EXPECT_LE(it.frame.right(), l.items[i + 1].frame.left()) << name << it.name;
            }
        }
    }
}

// Clearing "downloaded" and setting the shared overlay state to 1 make each case look like a fresh
// installation. The guide appears at 0.8 s, and touches are accepted again after 1.8 s in all. The
// first accepted touch only removes the guide. A second controller of the same installation never
// shows it.
TEST(ScreenShell, FirstRunGuideOncePerInstallationTouchesWaitAndTheNextTouchOnlyRemovesIt) {
    struct Case {
        QSizeF screen;
        Screen::Idiom idiom;
        bool resources; // the guide picture can be found
        QRectF overlay; // the guide's frame
        bool backdrop;  // tag 98 under it
    } cases[] = {
        {{1024, 768}, Screen::Idiom::Pad, true, {0, 0, 1024, 768}, false},
        {{320, 568}, Screen::Idiom::Phone, true, {0, 0, 320, 568}, false},
        {{375, 812}, Screen::Idiom::Phone, true, {0, 30, 375, 762}, true},
        {{375, 812}, Screen::Idiom::Phone, false, {0, 30, 375, 762}, true},
    };
    // The real resource folder is kept so it can be restored at the end of the test.
    const QString resources = Resources::directory();
    for (const auto& c : cases) {
        const QString name =
            QString("%1x%2 %3").arg(c.screen.width()).arg(c.screen.height()).arg(c.resources);
        Profile profile(c.idiom, 0);
        TestEnv env;
        QTemporaryDir empty;
        // An empty temporary folder means the guide picture cannot be found. The overlay is still
        // shown, with a null image.
        Resources::setDirectory(c.resources ? resources : empty.path());
        UserDefaults::standard().removeObjectForKey("downloaded");
        // infoOverlayState is static and shared by every controller, so each case resets it.
        WBDrawingViewController::infoOverlayState = 1;
        WBDrawingViewController v(c.screen);
        v.viewDidLoad();
        MainQueue::drain();
        // Baseline push count after loading. Strokes are measured against it.
        const int pushes = v.undoPushCount;
        const QPointF p(c.screen.width() / 2, c.screen.height() / 2);
        auto stroke = [&] {
            v.touchesBegan({Touch(p, p)});
            v.touchesMoved({Touch(p + QPointF(30, 0), p)});
            v.touchesEnded({Touch(p + QPointF(30, 0), p + QPointF(30, 0))});
        };
        v.toolSettings->drawingTool = "Pen";
        // Before the guide appears, the screen ignores input, so the stroke below must add no undo
        // step.
        EXPECT_FALSE(v.screenView->userInteractionEnabled()) << name;
        stroke();
        EXPECT_EQ(v.undoPushCount, pushes) << name << ": touches wait for the guide";
        Scheduler::shared().advance(0.8);
        ASSERT_TRUE(v.infoImageView) << name;
        EXPECT_EQ(WBDrawingViewController::infoOverlayState, 2);
        EXPECT_TRUE(UserDefaults::standard().boolForKey("downloaded"));
        // On the 375x812 phone the guide starts at y 30 and sits on a backdrop view with tag 98.
        // The other screens fill the whole screen with no backdrop.
        EXPECT_EQ(v.infoImageView->frame(), c.overlay) << name;
        EXPECT_EQ(v.infoImageView->image().isNull(), !c.resources) << name;
        EXPECT_EQ(v.screenView->viewWithTag(WBDrawingViewController::kInfoBackdropTag) != nullptr,
                  c.backdrop);
        stroke();
        EXPECT_TRUE(v.infoImageView) << name << ": not ready before 1.8 s";
        // Brings the total to 1.8 s, when the screen accepts input again.
        Scheduler::shared().advance(1.0);
        EXPECT_TRUE(v.screenView->userInteractionEnabled());
        // Hash of the active layer taken before the removing touch, to prove that touch leaves the
        // pixels unchanged.
        const QStringList before = QStringList{pixelHash(v.activeImageView()->image())};
        stroke();
        EXPECT_FALSE(v.infoImageView) << name;
        EXPECT_EQ(v.screenView->viewWithTag(WBDrawingViewController::kInfoBackdropTag), nullptr);
        EXPECT_EQ(WBDrawingViewController::infoOverlayState, 1);
        EXPECT_EQ(v.undoPushCount, pushes) << name << ": the removing touch draws nothing";
        EXPECT_EQ(QStringList{pixelHash(v.activeImageView()->image())}, before);
        // Only this stroke, after the guide is gone, draws and adds exactly one undo push.
        stroke();
        EXPECT_EQ(v.undoPushCount, pushes + 1) << name << ": the next touch draws";
        MainQueue::drain();

        // A second canvas of the same installation shows no guide.
        WBDrawingViewController again(c.screen);
        // "downloaded" was set when the guide first appeared, so this controller starts with input
        // enabled and shows no guide even after 3 s.
        again.viewDidLoad();
        EXPECT_TRUE(again.screenView->userInteractionEnabled());
        Scheduler::shared().advance(3);
        EXPECT_FALSE(again.infoImageView);
        MainQueue::drain();
    }
    // Resources::setDirectory is global, so the real folder goes back for later tests.
    Resources::setDirectory(resources);
}

// Editing hides the title button, and the text field starts empty while no title is set.
// Committing sets drawingTitle and the button title. title.txt changes only when
// saveCurrentDrawing runs.
TEST(ScreenShell, TitleEditRoundTripIsWrittenOnlyAtTheNextSave) {
    CanvasHarness h;
    auto& c = *h.canvas;
    EXPECT_EQ(c.titleButtonTitle, "Tap to add title");
    c.titleButtonTapped();
    EXPECT_TRUE(c.isEditingTitle());
    EXPECT_TRUE(c.titleButton->isHidden());
    EXPECT_EQ(c.titleFieldText, "");
    c.titleFieldText = "Flyer";
    // A touch on the canvas ends the editing and commits the title.
    h.stroke({{500, 400}, {520, 400}});
    // The canvas stroke ended the editing and committed "Flyer".
    EXPECT_FALSE(c.isEditingTitle());
    EXPECT_FALSE(c.titleButton->isHidden());
    EXPECT_EQ(c.drawingTitle.value_or(""), "Flyer");
    EXPECT_EQ(c.titleButtonTitle, "Flyer");
    ASSERT_TRUE(c.saveCurrentDrawing());
    // The file is read only after queued main-queue work has run.
    MainQueue::drain();
    QFile title(c.photoDirectory() + "/title.txt");
    ASSERT_TRUE(title.open(QIODevice::ReadOnly));
    EXPECT_EQ(title.readAll(), "Flyer");
    title.close();
    // Return commits too; an emptied title shows the prompt again and is
    // only on disk after the next save.
    c.titleButtonTapped();
    // Reopening the editor fills the field with the current title.
    EXPECT_EQ(c.titleFieldText, "Flyer");
    c.titleFieldText = "";
    EXPECT_TRUE(c.textFieldShouldReturn());
    EXPECT_EQ(c.titleButtonTitle, "Tap to add title");
    // The emptied title shows the prompt on the button, but the file still holds "Flyer" because
    // no save ran since.
    ASSERT_TRUE(title.open(QIODevice::ReadOnly));
    EXPECT_EQ(title.readAll(), "Flyer");
}

// While the phone profile is in scope, only portrait is allowed. Once it has gone back to Pad,
// landscape right is allowed but upside-down portrait is not.
TEST(ScreenShell, RotationBusyIndicatorAndDesktopKeys) {
    using O = WBDrawingViewController::Orientation;
    {
        Profile phone(Screen::Idiom::Phone, 0);
        EXPECT_TRUE(WBDrawingViewController::shouldAutorotateToInterfaceOrientation(O::Portrait));
        EXPECT_FALSE(WBDrawingViewController::shouldAutorotateToInterfaceOrientation(O::LandscapeLeft));
    }
    EXPECT_TRUE(WBDrawingViewController::shouldAutorotateToInterfaceOrientation(O::LandscapeRight));
    EXPECT_FALSE(WBDrawingViewController::shouldAutorotateToInterfaceOrientation(O::PortraitUpsideDown));

    CanvasHarness h;
    auto& c = *h.canvas;
    MainQueue::drain();
    // Opening the brush pattern picker puts up the busy indicator. viewWillAppear keeps it while
    // "openSimpleScreen" is true and removes it once that is false.
    c.openBrushPatternPicker();
    ASSERT_NE(c.screenView->viewWithTag(WBDrawingViewController::kBusyIndicatorTag), nullptr);
    UserDefaults::standard().setBool("openSimpleScreen", true);
    c.viewWillAppear();
    EXPECT_NE(c.screenView->viewWithTag(WBDrawingViewController::kBusyIndicatorTag), nullptr)
        << "kept while the effects editor is shown";
    UserDefaults::standard().setBool("openSimpleScreen", false);
    c.viewWillAppear();
    EXPECT_EQ(c.screenView->viewWithTag(WBDrawingViewController::kBusyIndicatorTag), nullptr);

    // Delete clears the active layer with one step; Escape leaves resize mode.
    h.useTool("Pen");
    // The harness's pen ends its stroke by switching resize mode on.
    h.stroke({{400, 300}, {450, 300}});
    ASSERT_TRUE(c.isResizeModeOn()) << "the pen hands over to resize mode";
    const int afterStroke = h.pushes();
    // escapePressed returns true only when it had resize mode to leave. Leaving without a gesture
    // adds no undo push.
    EXPECT_TRUE(c.escapePressed());
    EXPECT_FALSE(c.isResizeModeOn());
    EXPECT_EQ(h.pushes(), afterStroke) << "leaving unmoved adds no step: the next undo takes the stroke back";
    EXPECT_FALSE(c.escapePressed()) << "nothing left to leave";
    const int pushes = h.pushes();
    // Clearing the active layer is one undo push and empties the pixels under the stroke.
    c.clearActiveLayer();
    EXPECT_EQ(h.pushes(), pushes + 1);
    // The stroke was given in screen points, so the point is mapped into the layer container
    // before its alpha is read.
    EXPECT_EQ(alphaAt(h.layerImage(0), int(c.layerContainerView->convertFromRoot({420, 300}).x()),
                      int(c.layerContainerView->convertFromRoot({420, 300}).y())),
              0);
    MainQueue::drain();
}
