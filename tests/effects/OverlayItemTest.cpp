#include "effects/PXOverlayItem.h"
#include "tests/support/ImageCompare.h"

#include <QtGui/QFontDatabase>
#include <QtGui/QPainter>
#include <cmath>
#include <gtest/gtest.h>

namespace {
Image plain(int w, int h, QColor c) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(c);
    return Image(img);
}

Image square(int side, QColor c) {
    return plain(side, side, c);
}
} // namespace

// A sticker drawn over a picture twice the working area's size: at full resolution,
// placed, sized and turned as on the working area.
TEST(OverlayItems, StickerPlacementAndTransforms) {
    const Image picture = plain(200, 100, Qt::white);
    PXOverlayItem sticker;
    sticker.kind = PXOverlayItem::Kind::Sticker;
    sticker.picture = square(35, Qt::red); // 35 points at scale 1 -> 10 points at scale 1/3.5... times scale
    sticker.scale = 1;                     // shown at 35 / 3.5 = 10 working points
    sticker.center = QPointF(25, 25);
    const Image out = PXOverlay::render(picture, {sticker}, QSizeF(100, 50));
    ASSERT_EQ(out.pixelSize(), QSize(200, 100));
    // 10 working points = 20 pixels, centred on (50, 50) pixels
    EXPECT_EQ(pixelAt(out, 50, 50), QColor(Qt::red));
    EXPECT_EQ(pixelAt(out, 41, 41), QColor(Qt::red));
    EXPECT_EQ(pixelAt(out, 38, 50), QColor(Qt::white));
    EXPECT_EQ(pixelAt(out, 62, 50), QColor(Qt::white));
    // moved and doubled
    sticker.center = QPointF(70, 25);
    sticker.scale = 2;
    const Image moved = PXOverlay::render(picture, {sticker}, QSizeF(100, 50));
    EXPECT_EQ(pixelAt(moved, 140 - 18, 50), QColor(Qt::red));
    EXPECT_EQ(pixelAt(moved, 140 - 22, 50), QColor(Qt::white));
    // turned by 45 degrees: the corners of the square go, the diagonal reaches further
    sticker.arg = M_PI / 4;
    const Image turned = PXOverlay::render(picture, {sticker}, QSizeF(100, 50));
    EXPECT_EQ(pixelAt(turned, 140 - 18, 50 - 18), QColor(Qt::white));
    EXPECT_EQ(pixelAt(turned, 140 - 26, 50), QColor(Qt::red));
    // no items: the picture as it was
    EXPECT_TRUE(PXOverlay::render(picture, {}, QSizeF(100, 50)).pixelsEqual(picture));
}

TEST(OverlayItems, HandleTurnsAndSizesWithAFloor) {
    // the handle dragged to half its distance halves the scale; a quarter turn adds pi/2
    auto t = PXOverlay::turnByHandle({20, 0}, {0, 10}, {0, 0}, 0.1, 1.0, 0.075);
    EXPECT_NEAR(t.scale, 0.5, 1e-9);
    EXPECT_NEAR(t.arg, 0.1 + M_PI / 2, 1e-9);
    t = PXOverlay::turnByHandle({20, 0}, {0.1, 0}, {0, 0}, 0, 1.0, 0.2);
    EXPECT_EQ(t.scale, 0.2) << "stickers stop at 0.2";
    t = PXOverlay::turnByHandle({20, 0}, {0.1, 0}, {0, 0}, 0, 1.0, 0.075);
    EXPECT_EQ(t.scale, 0.075) << "text stops at 0.075";
    // deleting: the one above takes over, else the nearest below, else none
    EXPECT_EQ(PXOverlay::nextActiveAfterDelete(1, 2), 1); // middle of three
    EXPECT_EQ(PXOverlay::nextActiveAfterDelete(2, 2), 1); // the top one
    EXPECT_EQ(PXOverlay::nextActiveAfterDelete(0, 0), -1);
}

// Text against expected pixels on a small picture with a fixed font.
TEST(OverlayItems, TextItemsRenderFromTheirTextAtFullSize) {
    const QString family = QStringLiteral("DejaVu Sans");
    if (!QFontDatabase::families().contains(family))
        GTEST_SKIP() << "DejaVu Sans is not installed";
    PXOverlayItem text;
    text.kind = PXOverlayItem::Kind::Text;
    text.text = QStringLiteral("I");
    text.fontFamily = family;
    text.fillColor = Qt::black;
    text.scale = 0.1; // 200-point face at 0.1: 20 working points
    text.center = QPointF(50, 25);
    const QSizeF content = text.contentSize();
    EXPECT_GT(content.width(), 0);
    const Image picture = plain(400, 200, Qt::white); // four pixels to a working point
    const Image out = PXOverlay::render(picture, {text}, QSizeF(100, 50));
    // the bar of the "I" crosses the centre; both sides beyond the glyph stay white
    EXPECT_EQ(pixelAt(out, 200, 100), QColor(Qt::black));
    EXPECT_EQ(pixelAt(out, 200 - 30, 100), QColor(Qt::white));
    EXPECT_EQ(pixelAt(out, 200 + 30, 100), QColor(Qt::white));
    // the same text rendered at a quarter of the pixels has the same shape: the picture's
    // pixels decide the sharpness, not a preview
    const Image small = PXOverlay::render(plain(100, 50, Qt::white), {text}, QSizeF(100, 50));
    EXPECT_LT(pixelAt(small, 50, 25).lightness(), 128);

    // turned a quarter: the bar lies across
    text.arg = M_PI / 2;
    const Image turned = PXOverlay::render(picture, {text}, QSizeF(100, 50));
    EXPECT_EQ(pixelAt(turned, 200 - 20, 100), QColor(Qt::black));
    EXPECT_EQ(pixelAt(turned, 200, 100 - 30), QColor(Qt::white));

    // an outline of the outline colour around the fill; width 0 draws none
    text.arg = 0;
    text.text = QStringLiteral("■");
    text.fillColor = Qt::white;
    text.borderColor = Qt::red;
    text.borderWidth = 0.5; // 30 points at 200 -> 3 working points -> 12 pixels wide
    const Image outlined = PXOverlay::render(plain(400, 200, Qt::blue), {text}, QSizeF(100, 50));
    EXPECT_EQ(pixelAt(outlined, 200, 100), QColor(Qt::white));
    bool red = false;
    for (int x = 200; x < 300 && !red; ++x)
        red = pixelAt(outlined, x, 100) == QColor(Qt::red);
    EXPECT_TRUE(red);
    // the empty text shows the placeholder
    PXOverlayItem empty = text;
    empty.text.clear();
    EXPECT_EQ(empty.shownText(), PXOverlayItem::placeholder());
}
