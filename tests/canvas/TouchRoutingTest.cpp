/*
 * Tests how the canvas routes touch sequences to the active tool: the inclusive vertical band, the
 * shouldBlockTouch flag, the info overlay, the title field, the auto-save counter, a waiting
 * photo, an empty layer stack and cancelled pointers. Each test drives a fresh CanvasHarness
 * through begin, move, end or stroke calls and checks the per-layer images, the undo push count
 * and log output. Sequences that start outside the band set shouldBlockTouch, and the flag is
 * cleared only by a later sequence that also ends outside the band. The last test checks how a
 * layer's transparency and visibility map onto its image view.
 */
#include "platform/Log.h"
#include "platform/UserDefaults.h"
#include "tests/canvas/CanvasHarness.h"
#include "tools/WBPhotoTool.h"

#include <gtest/gtest.h>

namespace {
// Band: y from 44 to 724 on a 1024x768 screen.
constexpr double kBandTop = 44, kBandBottom = 724;
} // namespace

// With two added layers the stack holds three; only the entry at index 0 changes, so that is the
// layer the pen draws on, and the stroke records a single undo push.
TEST(TouchRouting, AStrokeOnTheTopLayerChangesOnlyThatLayer) {
    CanvasHarness h;
    h.canvas->addNewLayer();
    h.canvas->addNewLayer();
    h.useTool("Pen");
    const QStringList before = h.stack();
    h.stroke({{100, 300}, {200, 300}, {300, 320}, {400, 340}});
    const QStringList after = h.stack();
    ASSERT_EQ(after.size(), 3);
    EXPECT_NE(after[0], before[0]);
    EXPECT_EQ(after[1], before[1]);
    EXPECT_EQ(after[2], before[2]);
    const QPoint p = layerPixel(*h.canvas, {200, 300});
    EXPECT_EQ(alphaAt(h.layerImage(0), p.x(), p.y()), 255);
    EXPECT_EQ(h.pushes(), 1);
}

// Both band edges, 44 and 724, are tracked while 43 and 725 are not; the flag is reset before each
// case so one case's block cannot leak into the next.
TEST(TouchRouting, TheBandIncludesItsEdgesAndNothingBeyond) {
    CanvasHarness h;
    h.useTool("Pen");
    struct Case {
        double y;
        bool tracked;
    } cases[] = {{kBandTop, true}, {kBandBottom, true}, {kBandTop - 1, false}, {kBandBottom + 1, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(h.canvas->shouldTrackTouch(Touch({500, c.y}, {500, c.y})), c.tracked) << c.y;
        h.canvas->shouldBlockTouch = false;
        h.begin({500, c.y});
        EXPECT_EQ(h.canvas->shouldBlockTouch, !c.tracked) << c.y;
        h.end({500, c.y});
    }
}

// Moves above the band are dropped, but the end is still forwarded, so the tool completes once,
// one step is pushed and the part drawn inside the band remains.
TEST(TouchRouting, AStrokeDraggedOutOfTheBandStillEndsAndPushesUndo) {
    CanvasHarness h;
    h.useTool("Pen");
    int completions = 0;
    h.canvas->activeTool()->completion = [&] { ++completions; };
    h.begin({300, 400});
    h.move({300, 200});
    h.move({300, 10}); // above the band: dropped
    h.end({300, 5});
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(h.pushes(), 1);
    EXPECT_FALSE(h.canvas->shouldBlockTouch);
    const QPoint inside = layerPixel(*h.canvas, {300, 300});
    EXPECT_EQ(alphaAt(h.layerImage(0), inside.x(), inside.y()), 255);
}

// An end inside the band after a blocked begin is forwarded without a begin, so nothing is drawn
// and the flag stays set; only the next sequence that ends outside the band clears it, and that
// one pushes nothing.
TEST(TouchRouting, ABeginOutsideTheBandBlocksUntilATouchEndsOutside) {
    CanvasHarness h;
    h.useTool("Pen");
    h.begin({300, 10});
    EXPECT_TRUE(h.canvas->shouldBlockTouch);
    h.move({300, 300});
    // Ends inside: forwarded as an end without a begin; the tool draws
    // nothing, the canvas still pushes its step.
    h.end({300, 300});
    EXPECT_TRUE(h.canvas->shouldBlockTouch);
    EXPECT_EQ(h.pushes(), 1);
    EXPECT_TRUE(h.layerImage(0).isNull());
    // The next sequence begins and ends outside: the flag clears, no push.
    h.begin({300, 5});
    h.end({300, 5});
    EXPECT_FALSE(h.canvas->shouldBlockTouch);
    EXPECT_EQ(h.pushes(), 1);
}

TEST(TouchRouting, WithTheInfoOverlayShownTheFirstTouchOnlyRemovesIt) {
    CanvasHarness h;
    h.useTool("Pen");
    auto backdrop = std::make_shared<View>(QRectF(0, 0, 1024, 768));
    backdrop->setTag(WBDrawingViewController::kInfoBackdropTag);
    h.canvas->screenView->addSubview(backdrop);
    h.canvas->infoImageView = std::make_shared<ImageView>(QRectF(0, 0, 1024, 768));
    h.canvas->screenView->addSubview(h.canvas->infoImageView);
    // infoOverlayState is a class-level value, so setting it here also carries it past this
    // harness.
    WBDrawingViewController::infoOverlayState = 2;

    // With the overlay state at 2, the first begin only lowers it to 1 and removes the overlay and
    // its backdrop; that sequence starts no stroke, and the next one draws.
    h.begin({300, 300});
    EXPECT_EQ(WBDrawingViewController::infoOverlayState, 1);
    EXPECT_EQ(h.canvas->infoImageView, nullptr);
    EXPECT_EQ(h.canvas->screenView->viewWithTag(WBDrawingViewController::kInfoBackdropTag), nullptr);
    h.move({400, 300});
    h.end({400, 300});
    EXPECT_TRUE(h.layerImage(0).isNull()) << "no stroke started";
    h.stroke({{300, 300}, {400, 300}, {450, 300}});
    EXPECT_FALSE(h.layerImage(0).isNull());
}

// A visible title field swallows the stroke, and the touch end hides the field without pushing a
// step.
TEST(TouchRouting, WhileTheTitleIsEditedNothingDrawsAndTheEndClosesTheField) {
    CanvasHarness h;
    h.useTool("Pen");
    h.canvas->titleTextField->setHidden(false);
    h.stroke({{300, 300}, {400, 300}, {450, 300}});
    EXPECT_TRUE(h.layerImage(0).isNull());
    EXPECT_TRUE(h.canvas->titleTextField->isHidden());
    EXPECT_EQ(h.pushes(), 0);
}

// Type Text inserts a new layer at index 0 on each begin and makes it active, even while the title
// field is visible.
TEST(TouchRouting, TypeTextAddsALayerAtEveryBeginEvenWhileTheTitleIsEdited) {
    CanvasHarness h;
    h.useTool("Type Text");
    h.canvas->titleTextField->setHidden(false);
    h.begin({300, 300});
    EXPECT_EQ(h.canvas->layers.size(), 2u);
    EXPECT_EQ(h.canvas->activeLayerIndex, 0u);
    EXPECT_EQ(h.canvas->layers[0]->layerName, "Text Layer #1");
}

// The logged counter equals layersAdded times 8, so 12 layers give 96 and 13 give 104; only past
// 100, and only with autoSaveBool on, does every third begin save, here at begins 3 and 6.
TEST(TouchRouting, AutoSaveRunsOnEveryThirdQualifyingBeginOncePastHundred) {
    struct Case {
        int layersAdded;
        bool autoSave;
        std::vector<int> savesAfterBegin; // cumulative saves after begins 1..6
    } cases[] = {
        {12, true, {0, 0, 0, 0, 0, 0}},
        {13, true, {0, 0, 1, 1, 1, 2}},
        {13, false, {0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        CanvasHarness h;
        UserDefaults::standard().setBool("autoSaveBool", c.autoSave);
        h.canvas->saveCounter = 0;
        for (int i = 0; i < c.layersAdded; ++i)
            h.canvas->addNewLayer();
        h.useTool("Pen");
        int saves = 0;
        LogCapture log;
        for (int i = 0; i < 6; ++i) {
            h.begin({300, 300});
            h.end({300, 300});
            // Counts only log lines that are exactly "Auto Save Drawing".
            saves = int(log.lines().count("Auto Save Drawing"));
            EXPECT_EQ(saves, c.savesAfterBegin[std::size_t(i)]) << c.layersAdded << " begin " << i + 1;
        }
        EXPECT_TRUE(log.contains(QString("Save Counter %1 ").arg(c.layersAdded * 8)));
    }
}

// Neither an eraser stroke nor a pen stroke on layer 1, which is not the top, logs the save
// counter.
TEST(TouchRouting, EraserOrALowerLayerNeverLogsTheSaveCounter) {
    CanvasHarness h;
    h.canvas->addNewLayer();
    LogCapture log;
    h.useTool("Eraser");
    h.stroke({{300, 300}, {310, 300}});
    h.useTool("Pen");
    h.canvas->activeLayerIndex = 1;
    h.stroke({{300, 300}, {310, 300}});
    EXPECT_FALSE(log.lines().join("\n").contains("Save Counter"));
}

// A waiting photo makes touches tracked even at y 5, above the band; its end hides the progress
// notice once, and only the photo tool's completion pushes a step.
TEST(TouchRouting, AWaitingPhotoTakesTouchesAnywhereAndItsEndHidesTheNotice) {
    CanvasHarness h;
    h.useTool("Pen");
    h.canvas->photoTool->photo = Image::blank(QSizeF(10, 10), 1);
    int hides = 0;
    h.canvas->onHideProgressHud = [&] { ++hides; };
    EXPECT_TRUE(h.canvas->shouldTrackTouch(Touch({10, 5}, {10, 5}))) << "even over the toolbar";
    h.begin({10, 5});
    h.end({50, 50});
    EXPECT_EQ(hides, 1);
    EXPECT_EQ(h.pushes(), 1) << "only the photo tool's completion pushes, not the canvas too";
}

TEST(TouchRouting, NoActiveToolIgnoresTheSequence) {
    CanvasHarness h;
    h.useTool("None");
    h.stroke({{300, 300}, {400, 300}});
    EXPECT_EQ(h.pushes(), 0);
    EXPECT_TRUE(h.layerImage(0).isNull());
}

// Each image view is removed from its superview before the layer list is cleared, so no layer
// views are left behind; strokes, the eraser and a resize tap then do nothing and resize mode
// stays off.
TEST(TouchRouting, AnEmptyStackDrawsNothingAndDoesNotCrash) {
    CanvasHarness h;
    for (auto& l : h.canvas->layers)
        if (auto v = l->imageView.lock())
            v->removeFromSuperview();
    h.canvas->layers.clear();
    h.useTool("Pen");
    EXPECT_EQ(h.canvas->activeImageView(), nullptr);
    h.stroke({{300, 300}, {400, 300}, {450, 300}});
    h.useTool("Eraser");
    h.stroke({{300, 300}, {400, 300}, {450, 300}});
    h.canvas->resizeTapped();
    EXPECT_FALSE(h.canvas->isResizeModeOn());
}

TEST(TouchRouting, ACancelledPointerEndsTheStrokeAndKeepsIt) {
    CanvasHarness h;
    h.useTool("Pen");
    h.begin({300, 300});
    h.move({400, 300});
    // A cancelled pointer is handled like an end: one step is pushed, the drawn line is kept, the
    // pen leaves its stroke and resize mode switches on.
    h.canvas->touchesCancelled({Touch({400, 300}, {400, 300})});
    EXPECT_EQ(h.pushes(), 1);
    const QPoint p = layerPixel(*h.canvas, {350, 300});
    EXPECT_EQ(alphaAt(h.layerImage(0), p.x(), p.y()), 255);
    EXPECT_FALSE(h.canvas->drawingTools.front()->isInStroke());
    EXPECT_TRUE(h.canvas->isResizeModeOn()) << "a finished pen stroke switches resize mode on";
}

TEST(LayerDisplay, TransparencyAndVisibilitySetTheViewsAlphaAndHiddenFlag) {
    CanvasHarness h;
    auto layer = h.canvas->layers[0];
    // Alpha is one minus transparency over 100, so 40 gives 0.6; hiding the layer sets the hidden
    // flag and leaves that alpha unchanged.
    layer->transparency = 40;
    h.canvas->setupLayerVisibility(layer);
    auto v = layer->imageView.lock();
    EXPECT_DOUBLE_EQ(v->alpha(), 0.6);
    layer->visible = false;
    h.canvas->setupLayerVisibility(layer);
    EXPECT_TRUE(v->isHidden());
    EXPECT_DOUBLE_EQ(v->alpha(), 0.6);
}
