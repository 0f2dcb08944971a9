/*
 * Tests how the canvas controller names, stacks and activates layers when tools and imports add
 * them, and how it responds to the layer panel's reports of adds, moves, deletes and property
 * changes. Each test builds a CanvasHarness and drives the controller, either directly or through
 * tool gestures. It then checks the layer list, the active index, that the view stack still
 * matches the list, and how many undo steps were pushed.
 */
#include "canvas/LayerNaming.h"
#include "tests/canvas/CanvasHarness.h"

#include <gtest/gtest.h>

namespace {
// Collects layer names in list order, front first, so a whole stack can be compared with one
// QStringList.
QStringList names(const WBDrawingViewController& c) {
    QStringList out;
    for (const auto& l : c.layers)
        out << l->layerName;
    return out;
}
} // namespace

TEST(LayerOperations, ANewDesignHasBrushLayerOneActive) {
    CanvasHarness h;
    EXPECT_EQ(names(*h.canvas), QStringList{"Brush Layer #1"});
    EXPECT_EQ(h.canvas->activeLayerIndex, 0u);
    EXPECT_TRUE(h.viewStackMatchesList());
}

TEST(LayerOperations, NamesFollowTheToolAndTheImportKind) {
    struct Step {
        std::function<void(CanvasHarness&)> act;
        const char* expectedTopName;
    };
    CanvasHarness h;
    // The steps share one harness and run in order, so each expected name depends on counters
    // advanced by earlier steps. Three text taps give Text #1 to #3, and the Icons tool's layer is
    // Brush #2 because a new design already holds Brush #1.
    const std::vector<Step> steps = {
        {[](CanvasHarness& h) {
             h.useTool("Type Text");
             h.begin({300, 300});
             h.end({300, 300});
         },
         "Text Layer #1"},
        {[](CanvasHarness& h) {
             h.begin({300, 300});
             h.end({300, 300});
         },
         "Text Layer #2"},
        {[](CanvasHarness& h) {
             h.begin({300, 300});
             h.end({300, 300});
         },
         "Text Layer #3"},
        {[](CanvasHarness& h) {
             h.useTool("Pen");
             h.canvas->addNewLayer();
         },
         "Effect Layer"},
        {[](CanvasHarness& h) { h.canvas->MapToolLayerName(); }, "Map Layer #1"},
        {[](CanvasHarness& h) { h.canvas->premaidToolLayerName(); }, "Premaid Design Layer #1"},
        {[](CanvasHarness& h) { h.canvas->photoToolLayerName(); }, "Design Layer #1"},
        {[](CanvasHarness& h) {
             h.useTool("Icons-Easy Mode");
             h.canvas->addNewLayer();
         },
         "Brush Layer #2"},
    };
    for (const auto& s : steps) {
        s.act(h);
        EXPECT_EQ(h.canvas->layers.front()->layerName, s.expectedTopName);
        EXPECT_EQ(h.canvas->activeLayerIndex, 0u);
        EXPECT_TRUE(h.viewStackMatchesList());
    }
    // One starting layer plus eight steps, each adding one layer on top, gives nine.
    EXPECT_EQ(h.canvas->layers.size(), 9u);
}

TEST(LayerOperations, AnImportIntoALowerLayerAddsNothingAndTheKindWaitsForTheNextLayer) {
    CanvasHarness h;
    h.canvas->addNewLayer();
    // With a lower layer active, the photo import adds no layer. The next layer, made by the text
    // tool, is still expected to carry the Design name, so the import's kind is held until then.
    h.canvas->activeLayerIndex = 1;
    h.canvas->photoToolLayerName();
    EXPECT_EQ(h.canvas->layers.size(), 2u);
    h.useTool("Type Text");
    h.begin({300, 300});
    EXPECT_EQ(h.canvas->layers.front()->layerName, "Design Layer #1");
}

TEST(LayerOperations, AnImportInResizeModeAddsNoLayer) {
    CanvasHarness h;
    h.canvas->resizeTapped();
    // Guards the premise: if resize mode did not turn on, the count check below would not exercise
    // the resize case.
    ASSERT_TRUE(h.canvas->isResizeModeOn());
    h.canvas->MapToolLayerName();
    EXPECT_EQ(h.canvas->layers.size(), 1u);
}

TEST(LayerOperations, PanelReportsKeepViewsActiveLayerAndUndoInStep) {
    CanvasHarness h;
    h.useTool("Pen");
    for (int i = 0; i < 3; ++i)
        h.canvas->addNewLayer();
    auto& layers = h.canvas->layers; // four layers: Effect x3 over Brush #1
    auto top = layers[0];
    auto second = layers[1];

    // Add from the panel: it inserts a bare layer at 0; the canvas names it
    // and makes it the active one.
    h.canvas->activeLayerIndex = 2;
    auto added = std::make_shared<WBDrawingLayer>();
    // The list is edited before the report, as the panel does; the controller only has to name the
    // layer, give it an id, move activation and rebuild views.
    layers.insert(layers.begin(), added);
    h.canvas->viewControllerDidAddLayer(nullptr, added);
    EXPECT_EQ(h.canvas->activeLayerIndex, 0u);
    EXPECT_EQ(added->layerName, "Effect Layer");
    EXPECT_FALSE(added->layerID.isEmpty());
    EXPECT_EQ(h.pushes(), 1);
    EXPECT_TRUE(h.viewStackMatchesList());

    // Move the top layer to index 2 of five: the active layer stays the
    // same layer object, and no undo step is pushed.
    h.canvas->activeLayerIndex = 1; // `top`
    layers.erase(layers.begin());
    layers.insert(layers.begin() + 2, added);
    h.canvas->viewControllerDidMoveLayerToIndex(nullptr, added, 2);
    EXPECT_TRUE(h.viewStackMatchesList());
    // The stack is now top, second, added, Effect, Brush #1, so `top` moved from index 1 to 0. The
    // active layer is tracked by object, not by number.
    EXPECT_EQ(h.canvas->activeLayer(), top);
    EXPECT_EQ(h.canvas->layerContainerView->subviews()[2].get(), added->imageView.lock().get());
    EXPECT_EQ(h.pushes(), 1);

    // Delete a layer above the active one: still the same active layer.
    h.canvas->activeLayerIndex = 2;
    const auto activeBefore = h.canvas->activeLayer();
    auto victim = layers[0];
    ASSERT_NE(victim, activeBefore);
    layers.erase(layers.begin());
    h.canvas->viewControllerDidDeleteLayer(nullptr, victim);
    EXPECT_EQ(h.canvas->activeLayer(), activeBefore);
    EXPECT_EQ(victim->imageView.lock(), nullptr) << "its view is gone with it";
    EXPECT_TRUE(h.viewStackMatchesList());
    // Unlike the move, a delete pushes an undo step, giving two pushes in all.
    EXPECT_EQ(h.pushes(), 2);

    // Delete the active layer: the index now names the next layer down.
    const std::size_t idx = h.canvas->activeLayerIndex;
    // Here idx is 1 (`added`), so `below` is the Effect layer at 2, which slides up to index 1
    // once `active` is erased.
    auto below = layers[idx + 1];
    auto active = layers[idx];
    layers.erase(layers.begin() + std::ptrdiff_t(idx));
    h.canvas->viewControllerDidDeleteLayer(nullptr, active);
    EXPECT_EQ(h.canvas->activeLayer(), below);

    // Activating a layer that is not in the list changes nothing.
    const std::size_t now = h.canvas->activeLayerIndex;
    h.canvas->viewControllerDidActivateLayer(nullptr, std::make_shared<WBDrawingLayer>());
    EXPECT_EQ(h.canvas->activeLayerIndex, now);
    h.canvas->viewControllerDidActivateLayer(nullptr, second);
    EXPECT_EQ(h.canvas->activeLayer(), second);
}

TEST(LayerOperations, DeletingTheLastLayerLeavesAFreshEmptyLayer) {
    CanvasHarness h;
    auto only = h.canvas->layers[0];
    // The list is emptied before the report, so the controller must build a replacement layer and
    // its view.
    h.canvas->layers.clear();
    h.canvas->viewControllerDidDeleteLayer(nullptr, only);
    ASSERT_EQ(h.canvas->layers.size(), 1u);
    EXPECT_NE(h.canvas->activeImageView(), nullptr);
    EXPECT_TRUE(h.viewStackMatchesList());
}

TEST(LayerOperations, VisibilityAndTransparencyReportsUpdateTheViewWithoutUndo) {
    CanvasHarness h;
    auto layer = h.canvas->layers[0];
    layer->visible = false;
    h.canvas->viewControllerDidChangeLayerVisibility(nullptr, layer);
    layer->transparency = 25;
    h.canvas->viewControllerDidChangeLayerTransparency(nullptr, layer);
    auto v = layer->imageView.lock();
    EXPECT_TRUE(v->isHidden());
    // Transparency 25 gives alpha 1 - 25/100 = 0.75.
    EXPECT_DOUBLE_EQ(v->alpha(), 0.75);
    EXPECT_EQ(h.pushes(), 0);
}
