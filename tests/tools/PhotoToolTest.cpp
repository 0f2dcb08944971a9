/*
 * Checks that the photo tool stretches its photo over the rectangle between a touch's start and
 * end points, whatever the drag direction. It also checks that transparency applies, that a tap or
 * flat drag places nothing, and that the photo is used up only by a touch that began. The
 * fixture's place helper sends a begin, a move to the midpoint, a move to the end and an end to a
 * fresh 100 x 80 layer. The fixture's completions counter adds up over every call in one test.
 */
#include "platform/ImageView.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/TestEnv.h"
#include "tools/WBPhotoTool.h"
#include "tools/WBToolSettings.h"

#include <gtest/gtest.h>

namespace {
// 4 x 2 pixels: left half red, right half blue.
Image twoColourPhoto() {
    // Premultiplied, so an opaque fill stores the colour unchanged; stretched over a 60-point drag
    // from x = 10, the red and blue halves meet at x = 40.
    QImage img(4, 2, QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor(255, 0, 0));
    for (int y = 0; y < 2; ++y)
        for (int x = 2; x < 4; ++x)
            img.setPixel(x, y, qRgb(0, 0, 255));
    return Image(img);
}

// Returns false at the first pixel with any alpha; a null image has no rows, so it counts as all
// transparent.
bool allTransparent(const Image& img) {
    const QImage& q = img.qimage();
    for (int y = 0; y < q.height(); ++y)
        for (int x = 0; x < q.width(); ++x)
            if (qAlpha(q.pixel(x, y)) != 0)
                return false;
    return true;
}

class PhotoTool : public ::testing::Test {
protected:
    Image place(QPointF a, QPointF b, int transparency = 0) {
        auto layer = std::make_shared<ImageView>(QRectF(0, 0, 100, 80));
        WBToolSettings s;
        s.transparency = transparency;
        // The completion lambda captures the fixture, so every stroke placed in one test raises
        // the same counter.
        WBPhotoTool tool([&] { ++completions; });
        tool.photo = twoColourPhoto();
        tool.touchBeganInImageViewWithSettings(Touch(a, a), layer, &s);
        tool.touchMoved(Touch((a + b) / 2, a));
        tool.touchMoved(Touch(b, (a + b) / 2));
        tool.touchEnded(Touch(b, b));
        // A finished stroke always leaves the tool without a photo, so each call of place needs a
        // fresh photo.
        EXPECT_TRUE(tool.photo.isNull());
        return layer->image();
    }

    TestEnv env;
    int completions = 0;
};
} // namespace

TEST_F(PhotoTool, PhotoIsStretchedOverTheDraggedRectangleOnly) {
    const Image img = place({10, 20}, {70, 50});
    EXPECT_EQ(completions, 1);
    const QColor red(255, 0, 0), blue(0, 0, 255);
    EXPECT_EQ(pixelAt(img, 10, 20), red);
    EXPECT_EQ(pixelAt(img, 30, 35), red);
    EXPECT_EQ(pixelAt(img, 50, 35), blue);
    EXPECT_EQ(pixelAt(img, 69, 49), blue);
    for (QPoint outside : {QPoint(9, 35), QPoint(70, 35), QPoint(40, 19), QPoint(40, 50), QPoint(90, 70)})
        EXPECT_EQ(alphaAt(img, outside.x(), outside.y()), 0) << outside.x() << "," << outside.y();
}

TEST_F(PhotoTool, EveryDragDirectionPlacesThePhotoAlike) {
    const Image down = place({10, 20}, {70, 50});
    EXPECT_TRUE(imagesMatch(place({70, 50}, {10, 20}), down, 0, "photo-up-left"));
    EXPECT_TRUE(imagesMatch(place({70, 20}, {10, 50}), down, 0, "photo-down-left"));
    EXPECT_TRUE(imagesMatch(place({10, 50}, {70, 20}), down, 0, "photo-up-right"));
}

TEST_F(PhotoTool, TransparencyAppliesToThePlacedPhoto) {
    const Image img = place({10, 20}, {70, 50}, 40);
    // Transparency 40 keeps 60 % of full alpha: 255 * 0.6 = 153, within one step of rounding.
    EXPECT_NEAR(alphaAt(img, 30, 35), 153, 1);
}

TEST_F(PhotoTool, TapOrFlatTraceConsumesThePhotoAndPlacesNothing) {
    auto layer = std::make_shared<ImageView>(QRectF(0, 0, 100, 80));
    WBToolSettings s;
    WBPhotoTool tool([&] { ++completions; });
    tool.photo = twoColourPhoto();
    tool.touchBeganInImageViewWithSettings(Touch({30, 30}, {30, 30}), layer, &s);
    tool.touchEnded(Touch({30, 30}, {30, 30}));
    EXPECT_TRUE(tool.photo.isNull());
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(allTransparent(layer->image()));

    // A drag from (10, 20) to (70, 20) has zero height, so neither the row it lies on nor the row
    // above may gain paint.
    const Image flat = place({10, 20}, {70, 20});
    EXPECT_EQ(alphaAt(flat, 40, 20), 0);
    EXPECT_EQ(alphaAt(flat, 40, 19), 0);
}

// No begin means the tool was never given a layer; moves and ends are ignored, the photo stays and
// no completion runs.
TEST_F(PhotoTool, EndOfATouchThatNeverBeganKeepsThePhotoWaiting) {
    WBPhotoTool tool([&] { ++completions; });
    tool.photo = twoColourPhoto();
    tool.touchMoved(Touch({40, 40}, {30, 30}));
    tool.touchEnded(Touch({40, 40}, {40, 40}));
    EXPECT_FALSE(tool.photo.isNull());
    EXPECT_EQ(completions, 0);
}
