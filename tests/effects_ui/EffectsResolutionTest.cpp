// The editor works on the picture's own pixels: a layer at the screen's scale
// goes through it, and comes back from it, pixel for pixel.
#include "effects/ui/PXFilterTool.h"
#include "tests/effects_ui/EditorHarness.h"

namespace {

// A one-pixel checkerboard of `points` at `scale`: any resampling shows.
Image checkerboard(QSize points, double scale) {
    Image img = Image::blank(QSizeF(points), scale);
    QImage& q = img.qimage();
    for (int y = 0; y < q.height(); ++y)
        for (int x = 0; x < q.width(); ++x)
            q.setPixel(x, y, (x + y) % 2 ? qRgba(200, 30, 60, 255) : qRgba(0, 0, 0, 0));
    return img;
}

bool samePixels(const Image& a, const Image& b) {
    QImage x = a.qimage(), y = b.qimage();
    x.setDevicePixelRatio(1);
    y.setDevicePixelRatio(1);
    return x.convertToFormat(QImage::Format_ARGB32_Premultiplied) ==
           y.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

class EffectsResolution : public EditorTest, public ::testing::WithParamInterface<double> {};

} // namespace

// "Done" with no change, and a tool left with "OK" and no change, hand back
// every pixel as it came.
TEST_P(EffectsResolution, ACheckerboardComesBackIdentical) {
    const double s = GetParam();
    Screen::setMainScale(s);
    const Image layer = checkerboard(QSize(90, 60), s);
    open(layer);
    EXPECT_EQ(editor_->originalImage().pixelSize(), layer.pixelSize());
    auto* tool = openTool<PXFilterTool>("PXFilterTool");
    ASSERT_TRUE(tool);
    ok(); // "None" is the filter
    editor_->pushedFinishBtn();
    ASSERT_EQ(delegate_.finished.size(), 1u);
    EXPECT_EQ(delegate_.finished[0].pixelSize(), layer.pixelSize());
    EXPECT_TRUE(samePixels(delegate_.finished[0], layer));
}

INSTANTIATE_TEST_SUITE_P(Scales, EffectsResolution, ::testing::Values(1.0, 2.0, 3.0));
