/*
 * Tests of WBFillTool. A tap starts a fill in the background and shows the HUD notice, and
 * draining MainQueue applies the result, hides the notice and calls the completion. The tests
 * cover a layer changed before the result arrives, a second tap queued during a fill, an empty
 * layer filled at once, a fill that changes nothing, an end without a begin, and a tool destroyed
 * mid-fill. LogCapture records the "Iterations: N" lines the fill writes.
 */
#include "tools/WBFillTool.h"

#include "platform/Dialogs.h"
#include "platform/Log.h"
#include "platform/Queues.h"
#include "platform/Screen.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/TestEnv.h"
#include "tools/WBToolSettings.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>
#include <gtest/gtest.h>

namespace {
// Premultiplied ARGB values, matching the layer's image format.
constexpr QRgb kClear = qRgba(0, 0, 0, 0);
constexpr QRgb kBlack = qRgba(0, 0, 0, 255);
constexpr QRgb kRed = qRgba(255, 0, 0, 255);
constexpr QRgb kBlue = qRgba(0, 0, 255, 255);

// 4 x 2 pixels at scale 1 in two colours, left half and right half. The
// layer starts as halves(kClear, kBlack).
Image halves(QRgb left, QRgb right) {
    QImage image(4, 2, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            image.setPixel(x, y, x < 2 ? left : right);
    return Image(image);
}

class WBFillToolTest : public ::testing::Test {
protected:
    // The layer starts as clear on its left 2×2 half and black on its right.
    WBFillToolTest() {
        auto d = std::make_unique<ScriptedDialogs>();
        dialogs = d.get();
        Dialogs::setShared(std::move(d));
        settings.primaryColor = {1, 0, 0, 1};
        settings.transparency = 0;
        layer->setImage(halves(kClear, kBlack));
    }
    ~WBFillToolTest() override { Dialogs::setShared(nullptr); }

    void tap(WBFillTool& tool, QPointF at) {
        // A tap is a begin and an end at the same point, with no move.
        tool.touchBeganInImageViewWithSettings(Touch(at, at), layer, &settings);
        tool.touchEnded(Touch(at, at));
    }

    TestEnv env;
    LogCapture log;
    ScriptedDialogs* dialogs = nullptr;
    WBToolSettings settings;
    // 4×2 at scale 1, matching the image that halves builds.
    std::shared_ptr<ImageView> layer = std::make_shared<ImageView>(QRectF(0, 0, 4, 2));
    int completions = 0;
};

TEST_F(WBFillToolTest, AppliesInTheBackgroundThenCompletesOnTheUserInterfaceThread) {
    bool onUiThread = false;
    Image atCompletion;
    bool noticeAtCompletion = true;
    // The callback records where it ran, and the layer and HUD state at that moment.
    WBFillTool tool([&] {
        ++completions;
        onUiThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        atCompletion = layer->image();
        noticeAtCompletion = dialogs->hudVisible();
    });
    tap(tool, {0.5, 0.5});
    // Right after the tap the fill is still running, the notice is up and the layer is unchanged.
    EXPECT_TRUE(tool.isFilling());
    EXPECT_TRUE(dialogs->hudVisible());
    EXPECT_EQ(dialogs->hudText(), WBFillTool::kFillingNotice);
    EXPECT_TRUE(
        layer->image().pixelsEqual(halves(kClear, kBlack))); // nothing changes until the result is back
    EXPECT_EQ(completions, 0);

    // Runs the work posted to the user-interface thread, where the result is applied.
    MainQueue::drain();
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(onUiThread);
    // The layer already holds the result and the notice is already hidden by the time the
    // completion runs.
    EXPECT_TRUE(imagesMatch(atCompletion, halves(kRed, kBlack)));
    EXPECT_TRUE(imagesMatch(layer->image(), halves(kRed, kBlack)));
    EXPECT_FALSE(noticeAtCompletion);
    EXPECT_FALSE(tool.isFilling());
    // The clear half filled here is 2 × 2 = 4 pixels.
    EXPECT_TRUE(log.contains("Iterations: 4"));
}

TEST_F(WBFillToolTest, ALayerChangedDuringTheFillIsNotOverwritten) {
    WBFillTool tool([&] { ++completions; });
    tap(tool, {0.5, 0.5});
    // Another change reaches the layer before the result is back: in place ...
    layer->mutableImage().qimage().setPixel(3, 1, kBlue);
    const Image changed = layer->image();
    MainQueue::drain();
    EXPECT_TRUE(layer->image().pixelsEqual(changed));
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(dialogs->hudVisible());
    EXPECT_FALSE(tool.isFilling());

    // ... or by a new image.
    tap(tool, {0.5, 0.5});
    // Replacing the image counts as a change too.
    layer->setImage(halves(kBlue, kBlue));
    MainQueue::drain();
    EXPECT_TRUE(layer->image().pixelsEqual(halves(kBlue, kBlue)));
    EXPECT_EQ(completions, 0);
}

TEST_F(WBFillToolTest, ASecondTapDuringAFillIsQueuedAndRunsOnTheFirstResult) {
    WBFillTool tool([&] { ++completions; });
    settings.primaryColor = {0, 0, 0, 1};
    tap(tool, {0.5, 0.5}); // the transparent half turns black: the whole layer is black
    // Settings read blue before either result lands, yet the first fill must come out black, so it
    // took its colour at its own tap.
    settings.primaryColor = {0, 0, 1, 1};
    // Queued behind the first fill, this one runs on the all-black result and so covers all eight
    // pixels.
    tap(tool, {0.5, 0.5}); // on the first result this fills everything
    EXPECT_TRUE(tool.isFilling());
    MainQueue::drain();
    EXPECT_TRUE(imagesMatch(layer->image(), halves(kBlue, kBlue)));
    EXPECT_EQ(completions, 2);
    EXPECT_FALSE(dialogs->hudVisible());
    EXPECT_FALSE(tool.isFilling());
    // One log line per fill: 4 pixels for the first, 8 for the second.
    EXPECT_EQ(log.lines(), (QStringList{"Iterations: 4", "Iterations: 8"}));
}

TEST_F(WBFillToolTest, AnEmptyLayerIsFilledAtOnceWithTheColoursOwnAlpha) {
    // At scale 2 the 4×2 layer becomes an 8×4 image.
    Screen::setMainScale(2);
    WBFillTool tool([&] { ++completions; });
    layer->setImage(Image());
    settings.primaryColor = {1, 0, 0, 1};
    // The empty layer is filled at once with the colour's own alpha, without the background path
    // or the notice.
    settings.transparency = 50; // does not apply here
    tap(tool, {1, 1});
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tool.isFilling());
    EXPECT_FALSE(dialogs->hudVisible());
    ASSERT_EQ(layer->image().pixelSize(), QSize(8, 4));
    EXPECT_EQ(layer->image().scale(), 2);
    QImage expected(8, 4, QImage::Format_ARGB32_Premultiplied);
    expected.fill(kRed);
    EXPECT_TRUE(imagesMatch(layer->image().qimage(), expected));
}

TEST_F(WBFillToolTest, ASeedLikeTheReplacementChangesNothingButStillCompletes) {
    WBFillTool tool([&] { ++completions; });
    // About 13 out of 255 per channel, so the replacement is taken as like the black seed.
    settings.primaryColor = {0.05, 0.05, 0.05, 1};
    tap(tool, {3.5, 0.5}); // black, to be filled with near-black
    MainQueue::drain();
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(layer->image().pixelsEqual(halves(kClear, kBlack)));
    // A fill that changes nothing logs no iteration count, yet it still completes.
    EXPECT_TRUE(log.lines().isEmpty());
    EXPECT_FALSE(dialogs->hudVisible());
}

TEST_F(WBFillToolTest, AnEndWithoutABeginDoesNothing) {
    WBFillTool tool([&] { ++completions; });
    // With no begin, the end finds nothing to fill.
    tool.touchEnded(Touch({0.5, 0.5}, {0.5, 0.5}));
    MainQueue::drain();
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(dialogs->hudVisible());
    EXPECT_TRUE(layer->image().pixelsEqual(halves(kClear, kBlack)));
}

TEST_F(WBFillToolTest, AToolGoneBeforeTheResultLeavesTheLayerAndNoticeClean) {
    {
        WBFillTool tool([&] { ++completions; });
        tap(tool, {0.5, 0.5});
        EXPECT_TRUE(dialogs->hudVisible());
    }
    // The tool is gone before this drain, so its result must not touch the layer or call the
    // completion, and the notice must already be hidden.
    MainQueue::drain();
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(dialogs->hudVisible());
    EXPECT_TRUE(layer->image().pixelsEqual(halves(kClear, kBlack)));
}
} // namespace
