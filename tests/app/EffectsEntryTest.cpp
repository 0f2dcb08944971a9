/*
 * Checks how the effects entry hands the design to the image editor and takes the result back. The
 * first test drives EffectsEntry directly: the editor fills the window and holds the flattened
 * design, and finishing with an image adds it as a new top layer with one undo step, with the
 * editor released shortly after. The second test goes through the efx button: an open editor
 * disables adding layers, the switch button reopens the editor on the active layer, and finishing
 * there adds no layer and enables the design again.
 */
#include "app/EffectsEntry.h"
#include "app/CanvasWindow.h"
#include "canvas/WBDrawingViewController.h"
#include "document/DrawingSnapshot.h"
#include "effects/FilterService.h"
#include "effects/ui/PXImageEditor.h"
#include "platform/ImageView.h"
#include "platform/Queues.h"
#include "platform/UserDefaults.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/TestEnv.h"

#include <QtGui/QAction>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {
// Returns the editor found right after the trigger, or null if the trigger made none.
PXImageEditorViewController* openEditor(CanvasWindow& window) {
    window.findChild<QAction*>("efxButton")->trigger();
    return window.findChild<PXImageEditorViewController*>();
}

} // namespace

TEST(EffectsEntry, DoneOnTheImageAddsTheResultAsANewTopLayerWithAnUndoStep) {
    TestEnv env;
    CanvasWindow window(QSizeF(1024, 768));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto& c = window.controller();
    // two layers, the lower one red all over
    const FlattenGeometry g = c.flattenGeometry();
    // The layer has the container size times the scale in pixels, with a matching device pixel
    // ratio, so it covers the whole layer area.
    QImage red(QSize(int(g.containerSize.width() * g.scale), int(g.containerSize.height() * g.scale)),
               QImage::Format_ARGB32_Premultiplied);
    red.fill(Qt::red);
    red.setDevicePixelRatio(g.scale);
    c.activeImageView()->setImage(Image(red));
    // The new empty layer goes on top and leaves the red one underneath. The undo count is taken
    // after this set-up, so only the finish is counted.
    c.addNewLayer();
    const int stepsBefore = c.undoStackCount;

    EffectsEntry entry(c);
    entry.efxButtonPushed(&window);
    PXImageEditorViewController* editor = entry.editor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->geometry(), window.rect());
    // the editor holds the design flattened over the whole layer area
    const Image flat = c.getFlattenedEFXImageOfDrawing();
    EXPECT_TRUE(editor->originalImage().pixelsEqual(flat));
    // The result is computed here and passed to the finish callback as if the editor had produced
    // it.
    const Image result = FilterService::apply("CIColorInvert", flat);
    entry.imageEditorDidFinishEdittingWithImage(editor, result);
    // Draining lets any work queued by the finish run before the layers are checked.
    MainQueue::drain();
    ASSERT_EQ(c.layers.size(), 3u) << "the result comes back as a new top layer";
    // Index 0 is the top layer, and c.layers[2] below is the bottom, red one.
    EXPECT_EQ(c.activeLayerIndex, 0u);
    const Image layer = c.activeImageView()->image();
    EXPECT_EQ(layer.pixelSize(), result.pixelSize());
    EXPECT_EQ(pixelAt(layer, 3, 3), QColor(0, 255, 255));
    auto bottom = c.layers[2]->imageView.lock();
    EXPECT_EQ(pixelAt(bottom->image(), 3, 3), QColor(255, 0, 0)) << "the layers under it are unchanged";
    EXPECT_EQ(c.undoStackCount, stepsBefore + 1);
    // The entry lets go of its editor only after a short wait, not during the finish call.
    QTest::qWait(20);
    EXPECT_FALSE(entry.editor());
}

TEST(EffectsEntry, LayerTargetReplacesTheActiveLayerAndTheSwitchReopens) {
    TestEnv env;
    CanvasWindow window(QSizeF(1024, 768));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto& c = window.controller();
    c.addNewLayer();
    const size_t layers = c.layers.size();
    auto* editor = openEditor(window);
    ASSERT_TRUE(editor);
    EXPECT_FALSE(window.findChild<QAction*>("addLayer")->isEnabled())
        << "the design waits while the editor is open";
    // the switch closes this editor and opens one on the active layer
    editor->pushedSwitchBtn();
    // The wait and drain let the first editor close and the second one open before the checks.
    QTest::qWait(50);
    MainQueue::drain();
    EXPECT_TRUE(UserDefaults::standard().boolForKey("LayerEfx"));
    auto* second = window.findChild<PXImageEditorViewController*>();
    ASSERT_TRUE(second);
    EXPECT_NE(second, editor);
    // the new active layer has no image yet: the editor gets a blank one of the layer area
    EXPECT_EQ(QSizeF(second->originalImage().pixelSize()), c.flattenGeometry().containerSize);
    // Finishing without any edit should still leave the layer count unchanged and re-enable the
    // add-layer action.
    second->pushedFinishBtn();
    QTest::qWait(50);
    MainQueue::drain();
    EXPECT_EQ(c.layers.size(), layers) << "the layer target adds no layer";
    EXPECT_FALSE(window.findChild<PXImageEditorViewController*>());
    EXPECT_TRUE(window.findChild<QAction*>("addLayer")->isEnabled());
}
