/*
 * Drives each editing tool through the EditorTest fixture. Every test opens a sample picture,
 * opens one tool by class name and changes its controls through the tool's own handlers. It then
 * presses OK and compares the committed original image, pixel for pixel, with the matching model
 * function applied directly to the starting picture. The filter tests also check the order in
 * which previews land, and that Cancel leaves both images untouched.
 */
#include "effects/FilterService.h"
#include "effects/PXAdjustmentModel.h"
#include "effects/PXBlurModel.h"
#include "effects/PXEffectCatalogue.h"
#include "effects/PXToneCurveModel.h"
#include "effects/ui/PXAdjustmentTool.h"
#include "effects/ui/PXBlurTool.h"
#include "effects/ui/PXEffectTool.h"
#include "effects/ui/PXFilterTool.h"
#include "effects/ui/PXToneCurveTool.h"
#include "tests/effects_ui/EditorHarness.h"

namespace {
// Returns the first cell whose toolInfo title equals the given title, skipping cells without
// toolInfo. It returns nullptr when nothing matches, and callers pass the result on unchecked.
PXToolbarMenuItem* cellTitled(const std::vector<PXToolbarMenuItem*>& cells, const QString& title) {
    for (auto* c : cells)
        if (c->toolInfo() ? c->toolInfo()->title == title : false)
            return c;
    return nullptr;
}
} // namespace

// OK comes straight after the tap with no settle, yet the commit must still be the sepia of the
// whole 300x200 picture, not a preview-sized result or the untouched image.
TEST_F(EditorTest, FilterOkRightAfterAPickCommitsThatPickAtFullSize) {
    const Image pic = samplePicture(300, 200);
    open(pic);
    auto* tool = openTool<PXFilterTool>("PXFilterTool");
    ASSERT_TRUE(tool);
    // The filter panel is expected to hold exactly 14 cells, "None" among them.
    EXPECT_EQ(tool->cells().size(), 14u);
    tool->tappedFilterPanel(cellTitled(tool->cells(), "Sepia"));
    ok(); // no wait for the preview
    EXPECT_TRUE(editor_->originalImage().pixelsEqual(FilterService::apply("CISepiaTone", pic)));
    EXPECT_EQ(editor_->originalImage().pixelSize(), QSize(300, 200));
}

// Sepia then Mono are tapped back to back, and settle(200) gives both previews time to finish.
TEST_F(EditorTest, FilterPreviewsStartFromTheImageAndALatePreviewIsDropped) {
    const Image pic = samplePicture();
    open(pic);
    auto* tool = openTool<PXFilterTool>("PXFilterTool");
    tool->tappedFilterPanel(cellTitled(tool->cells(), "Sepia"));
    tool->tappedFilterPanel(cellTitled(tool->cells(), "Mono"));
    settle(200);
    // Mono of the starting image, not of the sepia preview, and Sepia never lands after it
    EXPECT_TRUE(editor_->imageView()->image().pixelsEqual(FilterService::apply("CIPhotoEffectMono", pic)));
    // "None" must bring the preview back to the unfiltered picture.
    tool->tappedFilterPanel(cellTitled(tool->cells(), "None"));
    settle(200);
    EXPECT_TRUE(editor_->imageView()->image().pixelsEqual(pic));
    // every thumbnail arrived
    for (auto* c : tool->cells())
        EXPECT_TRUE(c->isEnabled());
    // Cancel after previewing must leave both the shown image and the original equal to the
    // starting picture.
    editor_->pushedCancelBtn();
    settle(50);
    EXPECT_TRUE(editor_->imageView()->image().pixelsEqual(pic));
    EXPECT_TRUE(editor_->originalImage().pixelsEqual(pic));
}

// Opened with no choice, the tool holds the base effect type, so OK must commit the picture
// unchanged.
TEST_F(EditorTest, EffectToolStartsWithNoneAndCommitsTheCurrentControls) {
    const Image pic = samplePicture(200, 150);
    open(pic);
    auto* tool = openTool<PXEffectTool>("PXEffectTool");
    ASSERT_TRUE(tool);
    EXPECT_EQ(tool->params().type, "PXEffectBase");
    ok();
    EXPECT_TRUE(editor_->originalImage().pixelsEqual(pic));

    // On a fresh open, Posterize starts at -4. The value is then edited in place, and
    // effectParameterDidChange is called so the tool picks up the edit.
    tool = openTool<PXEffectTool>("PXEffectTool");
    tool->tappedMenu(cellTitled(tool->cells(), "Posterize"));
    EXPECT_EQ(tool->params().value, -4);
    tool->mutableParams().value = -3;
    tool->effectParameterDidChange();
    // A copy of the params taken just before OK is exactly what the commit must reproduce.
    PXEffectParams expected = tool->params();
    ok();
    EXPECT_TRUE(editor_->originalImage().pixelsEqual(PXEffectCatalogue::applyEffect(expected, pic)));
}

// The defaults are saturation 1, brightness 0 and contrast 1. setValue alone only moves the
// sliders, and sliderDidChange is what copies them into params().
TEST_F(EditorTest, AdjustmentCommitsTheSliderValuesOnTheFullImage) {
    const Image pic = samplePicture(200, 150);
    open(pic);
    auto* tool = openTool<PXAdjustmentTool>("PXAdjustmentTool");
    ASSERT_TRUE(tool);
    EXPECT_EQ(tool->params().saturation, 1);
    EXPECT_EQ(tool->params().brightness, 0);
    EXPECT_EQ(tool->params().contrast, 1);
    tool->saturationSlider()->setValue(0.4);
    tool->contrastSlider()->setValue(1.3);
    tool->sliderDidChange();
    const PXAdjustmentParams chosen = tool->params();
    ok();
    EXPECT_TRUE(editor_->originalImage().pixelsEqual(PXAdjustmentModel::filteredImage(pic, chosen)));
}

// The curve test takes point 2 in view coordinates and pans it up by a quarter of the view height,
// which is expected to leave its model y near 0.75.
TEST_F(EditorTest, ToneCurveDragAndReset) {
    const Image pic = samplePicture(200, 150);
    open(pic);
    auto* tool = openTool<PXToneCurveTool>("PXToneCurveTool");
    ASSERT_TRUE(tool);
    PXToneCurveView* curve = tool->curveView();
    // drag point 2 up by a quarter of the view
    const QPointF start = curve->convertControlPointToViewPoint(curve->model().point(2));
    curve->panControlPoint(2, start, QPointF(0, -curve->height() / 4.0), true);
    EXPECT_NEAR(curve->model().point(2).y(), 0.75, 0.01);
    const auto points = curve->model().points();
    ok();
    EXPECT_TRUE(editor_->originalImage().pixelsEqual(PXToneCurveModel::filteredImage(pic, points)));

    // After any pan, the reset button must return the model to the identity curve.
    tool = openTool<PXToneCurveTool>("PXToneCurveTool");
    tool->curveView()->panControlPoint(1, QPointF(0, 0), QPointF(10, 10), true);
    tool->pushedResetBtn();
    EXPECT_TRUE(tool->curveView()->model().isIdentity());
}

// The blur tool has three cells: index 0 Normal, 1 Circle and 2 Band, as the asserts below show.
TEST_F(EditorTest, BlurFocusModesAndCommit) {
    const Image pic = samplePicture(240, 180);
    open(pic);
    auto* tool = openTool<PXBlurTool>("PXBlurTool");
    ASSERT_TRUE(tool);
    ASSERT_EQ(tool->cells().size(), 3u);
    EXPECT_EQ(tool->params().type, PXBlurParams::Normal);
    // in Normal mode a focus gesture changes nothing
    const PXBlurParams before = tool->params();
    // In Normal mode a tap must leave circleFrame where it was.
    tool->tapHandlerView(QPointF(10, 10));
    EXPECT_EQ(tool->params().circleFrame, before.circleFrame);
    tool->tappedBlurMenu(tool->cells()[1]);
    EXPECT_EQ(tool->params().type, PXBlurParams::Circle);
    tool->tapHandlerView(QPointF(40, 30));
    EXPECT_EQ(tool->params().circleFrame.center(), QPointF(40, 30));
    // A pinch that begins at 1 and ends at 100 overshoots, so the circle width stops at 3 times
    // the larger handler dimension.
    tool->pinchHandlerView(1, true);
    tool->pinchHandlerView(100, false);
    const QSizeF h = tool->params().handler;
    EXPECT_EQ(tool->params().circleFrame.width(), 3 * std::max(h.width(), h.height()));
    PXBlurParams params = tool->params();
    ok();
    EXPECT_TRUE(editor_->originalImage().pixelsEqual(
        PXBlurModel::buildResultImage(pic, ImageUtility::gaussBlur(pic, 0.2), params)));

    tool = openTool<PXBlurTool>("PXBlurTool");
    tool->tappedBlurMenu(tool->cells()[1]);
    // Choosing Band after Circle must deselect the Circle cell.
    tool->tappedBlurMenu(tool->cells()[2]);
    EXPECT_FALSE(tool->cells()[1]->isSelected());
    EXPECT_TRUE(tool->cells()[2]->isSelected());
    // Rotating by 3 radians is expected to stop at pi/2, and pinching to 0.01 is expected to stop
    // bandScale at its floor of 0.2.
    tool->rotateHandlerView(0, true);
    tool->rotateHandlerView(3, false);
    EXPECT_NEAR(tool->params().bandRotation, M_PI / 2, 1e-12);
    tool->pinchHandlerView(1, true);
    tool->pinchHandlerView(0.01, false);
    EXPECT_EQ(tool->params().bandScale, 0.2);
}
