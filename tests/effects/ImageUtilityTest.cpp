/*
 * Checks ImageUtility's geometry and masking helpers on tiny images whose pixels can be named one
 * by one. pixels() fills an image row by row from a colour list, and halves() paints red with a
 * blue second half, so a probe on either side of the split shows where the source landed. The
 * tests cover decode collapsing the device pixel ratio, resize under each orientation, aspectFit
 * and aspectFill sizing and cropping, crop leaving uncovered pixels transparent, and maskedImage
 * turning mask lightness into transparency.
 */
#include "effects/ImageUtility.h"
#include "tests/support/ImageCompare.h"

#include <QtGui/QPainter>
#include <gtest/gtest.h>

namespace {

// Colours are read left to right, then top to bottom; the list must hold at least w * h entries,
// because the iterator is advanced without a check.
QImage pixels(int w, int h, std::initializer_list<QRgb> colours) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    auto it = colours.begin();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, *it++);
    return img;
}

// For odd sizes the blue half gets the extra pixel: with w = 5, columns 0–1 are red and 2–4 are
// blue.
QImage halves(int w, int h, bool sideBySide) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::red);
    QPainter p(&img);
    p.fillRect(sideBySide ? QRect(w / 2, 0, w - w / 2, h) : QRect(0, h / 2, w, h - h / 2), Qt::blue);
    return img;
}

// Opaque red, green, blue and black as ARGB words.
constexpr QRgb R = 0xffff0000, G = 0xff00ff00, B = 0xff0000ff, K = 0xff000000;

} // namespace

TEST(ImageUtility, DecodeDrawsAtThePointSizeAtScaleOne) {
    // 8x6 pixels at a device pixel ratio of 2 is 4x3 points, and decode yields one pixel per
    // point.
    QImage img(8, 6, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::green);
    img.setDevicePixelRatio(2);
    const Image out = ImageUtility::decode(Image(img));
    EXPECT_EQ(out.pixelSize(), QSize(4, 3));
    EXPECT_EQ(out.scale(), 1.0);
    EXPECT_EQ(pixelAt(out, 3, 2), QColor(Qt::green));
    EXPECT_TRUE(ImageUtility::decode(Image()).isNull());
}

TEST(ImageUtility, ResizeTurnsByOrientation) {
    using O = ImageUtility::Orientation;
    // A 2x1 source: red on the left, green on the right.
    const Image src(pixels(2, 1, {R, G}));
    struct Case {
        O orientation;
        QSize size;
        std::initializer_list<QRgb> expected;
    };
    // Left and Right orientations swap the sides, so those cases expect a 1x2 result.
    const Case cases[] = {
        {O::Up, {2, 1}, {R, G}},    {O::UpMirrored, {2, 1}, {R, G}},
        {O::Down, {2, 1}, {G, R}},  {O::DownMirrored, {2, 1}, {G, R}},
        {O::Left, {1, 2}, {G, R}},  {O::LeftMirrored, {1, 2}, {G, R}},
        {O::Right, {1, 2}, {R, G}}, {O::RightMirrored, {1, 2}, {R, G}},
    };
    for (const Case& c : cases) {
        const Image out = ImageUtility::resize(src, c.size, c.orientation);
        EXPECT_TRUE(
            imagesMatch(out.qimage(), pixels(c.size.width(), c.size.height(), c.expected), 0, "resize"))
            << int(c.orientation);
    }
    // Without an orientation, resize stretches to any size, even one whose aspect differs from the
    // source.
    EXPECT_EQ(ImageUtility::resize(src, {7, 3}).pixelSize(), QSize(7, 3));
}

TEST(ImageUtility, AspectFitKeepsTheShape) {
    const Image wide(halves(200, 100, true));
    // 200x100 into 50x50 scales by 0.25 to 50x25; into 400x100 the height limits the scale to 1,
    // giving 200x100.
    EXPECT_EQ(ImageUtility::aspectFit(wide, {50, 50}).pixelSize(), QSize(50, 25));
    EXPECT_EQ(ImageUtility::aspectFit(wide, {400, 100}).pixelSize(), QSize(200, 100));
    // Left turns the source to 100x200 first, so fitting into 50x50 gives 25x50.
    EXPECT_EQ(ImageUtility::aspectFit(wide, {50, 50}, ImageUtility::Orientation::Left).pixelSize(),
              QSize(25, 50));
}

TEST(ImageUtility, AspectFillCropsBothSidesAndOffsetsAlongTheOverflow) {
    struct Case {
        QSize source;
        bool sideBySide;
        double offset;
        QPoint probe;
        QColor expected;
    };
    // 200x100 into 50x50: drawn 100x50 at x = -25 (+ offset); the split sits at 25 (+ offset).
    // 100x200 into 50x50: drawn 50x100 at y = -25 (- offset); the split sits at 25 (- offset).
    const Case cases[] = {
        {{200, 100}, true, 0, {23, 10}, Qt::red},   {{200, 100}, true, 0, {27, 10}, Qt::blue},
        {{200, 100}, true, 10, {33, 10}, Qt::red},  {{200, 100}, true, 10, {37, 10}, Qt::blue},
        {{100, 200}, false, 0, {10, 23}, Qt::red},  {{100, 200}, false, 0, {10, 27}, Qt::blue},
        {{100, 200}, false, 10, {10, 13}, Qt::red}, {{100, 200}, false, 10, {10, 17}, Qt::blue},
    };
    for (const Case& c : cases) {
        const Image src(halves(c.source.width(), c.source.height(), c.sideBySide));
        const Image out = ImageUtility::aspectFill(src, {50, 50}, c.offset);
        // Whatever the source shape or offset, the result is exactly the requested size.
        ASSERT_EQ(out.pixelSize(), QSize(50, 50));
        EXPECT_EQ(pixelAt(out, c.probe.x(), c.probe.y()), c.expected)
            << c.source.width() << "x" << c.source.height() << " offset " << c.offset << " at " << c.probe.x()
            << "," << c.probe.y();
    }
}

TEST(ImageUtility, CropTakesTheRectangleAndLeavesOutsideTransparent) {
    // Row 0 is R G B, row 1 is K R G.
    const Image src(pixels(3, 2, {R, G, B, K, R, G}));
    EXPECT_TRUE(
        imagesMatch(ImageUtility::crop(src, QRectF(1, 0, 2, 2)).qimage(), pixels(2, 2, {G, B, R, G})));
    // This rectangle reaches past the right and bottom edges; output (0, 0) maps to source (2, 1),
    // which is green, and output (1, 1) maps to (3, 2), outside the source.
    const Image out = ImageUtility::crop(src, QRectF(2, 1, 2, 2));
    EXPECT_EQ(pixelAt(out, 0, 0), QColor(Qt::green));
    EXPECT_EQ(alphaAt(out, 1, 1), 0);
}

TEST(ImageUtility, MaskedImageHidesWhereTheMaskIsLight) {
    const Image src(pixels(3, 1, {R, R, R}));
    // Black, mid grey (0x80) and white mask pixels.
    const Image mask(pixels(3, 1, {0xff000000, 0xff808080, 0xffffffff}));
    const Image out = ImageUtility::maskedImage(src, mask);
    EXPECT_EQ(alphaAt(out, 0, 0), 255);
    // Mid grey 128 leaves roughly 255 - 128 = 127 of alpha.
    EXPECT_NEAR(alphaAt(out, 1, 0), 127, 1);
    EXPECT_EQ(alphaAt(out, 2, 0), 0);
    // a smaller mask is stretched without interpolation
    const Image half =
        ImageUtility::maskedImage(Image(pixels(4, 1, {R, R, R, R})), Image(pixels(2, 1, {K, 0xffffffff})));
    EXPECT_EQ(alphaAt(half, 1, 0), 255);
    EXPECT_EQ(alphaAt(half, 2, 0), 0);
}
