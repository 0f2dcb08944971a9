#include "platform/ImageView.h"
#include "platform/Screen.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/TestEnv.h"
#include "tools/WBPenTool.h"
#include "tools/WBToolSettings.h"

#include <QtGui/QPainterPath>
#include <cmath>
#include <gtest/gtest.h>

namespace {
// A stroke as a list of points; drives a tool the way the canvas does.
struct Stroke {
    std::vector<QPointF> points;
};

void run(WBDrawingTool& tool, const std::shared_ptr<ImageView>& layer, WBToolSettings& s,
         const Stroke& stroke) {
    QPointF prev = stroke.points.front();
    tool.touchBeganInImageViewWithSettings(Touch(prev, prev), layer, &s);
    for (std::size_t i = 1; i + 1 < stroke.points.size(); ++i) {
        tool.touchMoved(Touch(stroke.points[i], prev));
        prev = stroke.points[i];
    }
    tool.touchEnded(Touch(stroke.points.back(), prev));
}

WBToolSettings opaqueRed(int width) {
    WBToolSettings s;
    s.primaryColor = Color{1, 0, 0, 1};
    s.lineWidth = width;
    s.transparency = 0;
    return s;
}

std::shared_ptr<ImageView> layerView(QSizeF size = QSizeF(100, 60)) {
    return std::make_shared<ImageView>(QRectF(QPointF(0, 0), size));
}
} // namespace

class PenTool : public ::testing::TestWithParam<double> {
protected:
    PenTool() : env(GetParam()) {}
    TestEnv env;
};

TEST_P(PenTool, HorizontalStrokeCoversItsBandAtTheScreenScale) {
    const double scale = GetParam();
    Screen::setMainScale(scale);
    auto layer = layerView();
    WBToolSettings s = opaqueRed(10);
    int completions = 0;
    WBPenTool pen([&] { ++completions; });
    run(pen, layer, s, {{{10, 30}, {20, 30}, {30, 30}, {40, 30}, {50, 30}, {60, 30}, {70, 30}}});

    EXPECT_EQ(completions, 1);
    const Image& img = layer->image();
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.pixelSize(), QSize(int(100 * scale), int(60 * scale)));
    EXPECT_DOUBLE_EQ(img.scale(), scale);
    auto px = [&](double x, double y) { return pixelAt(img, int(x * scale), int(y * scale)); };
    // Inside the band: solid red. Well outside: untouched.
    for (double x : {12.0, 30.0, 50.0, 60.0}) {
        EXPECT_EQ(px(x, 30), QColor(255, 0, 0, 255)) << x;
        EXPECT_EQ(px(x, 27), QColor(255, 0, 0, 255)) << x;
        EXPECT_EQ(px(x, 33), QColor(255, 0, 0, 255)) << x;
        EXPECT_EQ(px(x, 20).alpha(), 0) << x;
        EXPECT_EQ(px(x, 40).alpha(), 0) << x;
    }
    // The path ends at the midpoint of the last two positions (65); its round
    // cap reaches half the width further, no more.
    EXPECT_EQ(px(68, 30), QColor(255, 0, 0, 255));
    EXPECT_EQ(px(72, 30).alpha(), 0);
    EXPECT_EQ(px(3, 30).alpha(), 0);
}

INSTANTIATE_TEST_SUITE_P(Scales, PenTool, ::testing::Values(1.0, 2.0));

TEST(PenToolStroke, MatchesTheSameStrokeDrawnInOneGo) {
    TestEnv env;
    // A long zig-zag stroke bakes several times; with an opaque colour the
    // result must be the picture of the whole smoothed path stroked at once
    // (only anti-aliased edge pixels at the bake joints may be a little denser).
    std::vector<QPointF> pts;
    for (int i = 0; i <= 40; ++i)
        pts.emplace_back(10 + i * 7, 30 + (i % 2 ? 15 : -15));
    auto layer = layerView(QSizeF(320, 80));
    WBToolSettings s = opaqueRed(6);
    WBPenTool pen(nullptr);
    run(pen, layer, s, {pts});

    QPainterPath whole;
    QPointF p1 = pts[0], p2 = pts[0];
    auto add = [&](QPointF prev, QPointF c) {
        p2 = p1;
        p1 = prev;
        const QPointF m1 = (p1 + p2) * 0.5, m2 = (c + p1) * 0.5;
        whole.moveTo(m1);
        if (m1 == p1 && m2 == p1)
            whole.lineTo(m1 + QPointF(WBPenTool::kDotLength, 0));
        else
            whole.quadTo(p1, m2);
    };
    add(pts[0], pts[0]);
    for (std::size_t i = 1; i < pts.size(); ++i)
        add(pts[i - 1], pts[i]);
    Image expected = Image::blank(QSizeF(320, 80), 1);
    {
        QPainter p(&expected.qimage());
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(QColor(255, 0, 0));
        pen.setWidthF(6);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::MiterJoin);
        p.strokePath(whole, pen);
    }
    EXPECT_TRUE(imagesMatch(layer->image(), expected, 64, "pen-baked-vs-whole"));
}

// Scratch images are kept between strokes and cleared where a stroke drew:
// no stroke may show pixels of an earlier one, on any layer, at either size
// of memory (the large one is mapped in large pages).
TEST(PenToolStroke, EachStrokeStartsFromAClearScratch) {
    TestEnv env;
    for (const QSizeF size : {QSizeF(300, 200), QSizeF(1200, 1000)}) {
        const double w = size.width(), h = size.height();
        WBToolSettings s = opaqueRed(8);
        s.transparency = 50;
        std::vector<std::shared_ptr<ImageView>> layers;
        for (int i = 0; i < 3; ++i) {
            // Each stroke crosses the layer in its own band, wandering up and down so it bakes.
            std::vector<QPointF> pts;
            const double band = h * (i + 0.5) / 3;
            for (int k = 0; k <= 30; ++k)
                pts.emplace_back(10 + (w - 20) * k / 30, band + (k % 2 ? 10 : -10));
            layers.push_back(layerView(size));
            WBPenTool pen(nullptr);
            run(pen, layers.back(), s, {pts});
        }
        for (int i = 0; i < 3; ++i) {
            const Image& img = layers[size_t(i)]->image();
            ASSERT_FALSE(img.isNull());
            int inBand = 0, outside = 0;
            for (int y = 0; y < img.pixelSize().height(); ++y)
                for (int x = 0; x < img.pixelSize().width(); ++x) {
                    if (pixelAt(img, x, y).alpha() == 0)
                        continue;
                    const double band = h * (i + 0.5) / 3 * img.scale();
                    (std::abs(y - band) <= 20 * img.scale() ? inBand : outside) += 1;
                }
            EXPECT_GT(inBand, 0) << "layer " << i;
            EXPECT_EQ(outside, 0) << "layer " << i << " of " << w << " x " << h;
        }
    }
}

TEST(PenToolStroke, TransparencyHundredLeavesTheLayerAndStillCompletes) {
    TestEnv env;
    auto layer = layerView();
    Image before = Image::blank(QSizeF(100, 60), 1);
    before.qimage().fill(qRgba(0, 0, 200, 255));
    layer->setImage(before);
    WBToolSettings s = opaqueRed(10);
    s.transparency = 100;
    int completions = 0;
    WBPenTool pen([&] { ++completions; });
    run(pen, layer, s, {{{10, 30}, {40, 30}, {70, 30}}});
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(imagesMatch(layer->image(), before, 0, "pen-transparent"));
    EXPECT_TRUE(layer->subviews().empty()) << "the scratch view is gone after the stroke";
}

TEST(PenToolStroke, HalfTransparentStrokeDoesNotDarkenWhereItCrossesItself) {
    TestEnv env;
    auto layer = layerView();
    WBToolSettings s = opaqueRed(8);
    s.transparency = 50;
    WBPenTool pen(nullptr);
    run(pen, layer, s, {{{10, 30}, {50, 30}, {90, 30}, {90, 10}, {50, 10}, {50, 50}, {50, 55}}});
    const int crossing = alphaAt(layer->image(), 50, 30);
    const int plain = alphaAt(layer->image(), 70, 30);
    EXPECT_NEAR(plain, 128, 2);
    EXPECT_EQ(crossing, plain);
}

TEST(PenToolStroke, MovesUnderTheMinimumDistanceAddNothing) {
    TestEnv env;
    auto layer = layerView();
    WBToolSettings s = opaqueRed(4);
    WBPenTool pen(nullptr);
    pen.touchBeganInImageViewWithSettings(Touch({20, 30}, {20, 30}), layer, &s);
    const QPointF last = pen.lastPoint;
    const auto pathBefore = pen.path;
    pen.touchMoved(Touch({23, 30}, {20, 30})); // 3 points away: dropped
    pen.touchMoved(Touch({20, 34}, {23, 30})); // 4 points away: dropped
    EXPECT_EQ(pen.lastPoint, last);
    EXPECT_EQ(pen.path, pathBefore);
    pen.touchMoved(Touch({26, 30}, {20, 34})); // 6 points: accepted
    EXPECT_EQ(pen.lastPoint, QPointF(26, 30));
}

TEST(PenToolStroke, ATapPaintsARoundDot) {
    TestEnv env;
    auto layer = layerView();
    WBToolSettings s = opaqueRed(10);
    WBPenTool pen(nullptr);
    pen.lastPoint = QPointF(-100, -100);
    pen.touchBeganInImageViewWithSettings(Touch({50, 30}, {50, 30}), layer, &s);
    pen.touchEnded(Touch({50, 30}, {50, 30}));
    EXPECT_EQ(pixelAt(layer->image(), 50, 30), QColor(255, 0, 0, 255));
    EXPECT_EQ(pixelAt(layer->image(), 53, 30), QColor(255, 0, 0, 255));
    EXPECT_EQ(alphaAt(layer->image(), 57, 30), 0);
    EXPECT_EQ(alphaAt(layer->image(), 54, 34), 0) << "round, not square";
}

TEST(PenToolStroke, MovesAndEndsWithoutABeginDrawNothing) {
    TestEnv env;
    auto layer = layerView();
    WBToolSettings s = opaqueRed(10);
    int completions = 0;
    WBPenTool pen([&] { ++completions; });
    run(pen, layer, s, {{{10, 10}, {30, 10}}});
    const Image after = layer->image();
    ASSERT_EQ(completions, 1);
    // A stray sequence after the stroke ended: no begin forwarded.
    pen.touchMoved(Touch({40, 40}, {30, 10}));
    pen.touchEnded(Touch({60, 40}, {40, 40}));
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(layer->image().pixelsEqual(after));
    EXPECT_TRUE(layer->subviews().empty());
}

TEST(PenToolStroke, ABeginWithoutALayerStartsNothing) {
    TestEnv env;
    WBToolSettings s = opaqueRed(10);
    int completions = 0;
    WBPenTool pen([&] { ++completions; });
    pen.touchBeganInImageViewWithSettings(Touch({10, 10}, {10, 10}), nullptr, &s);
    pen.touchMoved(Touch({30, 30}, {10, 10}));
    pen.touchEnded(Touch({30, 30}, {30, 30}));
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(pen.isInStroke());
}

TEST(EraserTool, ClearsFullyWhateverTheTransparencyAndColour) {
    TestEnv env;
    for (int transparency : {0, 60, 100}) {
        for (double colourAlpha : {1.0, 0.2}) {
            auto layer = layerView();
            Image content = Image::blank(QSizeF(100, 60), 1);
            content.qimage().fill(qRgba(0, 100, 0, 255));
            {
                // a semi-transparent band too
                QPainter p(&content.qimage());
                p.fillRect(QRect(0, 40, 100, 20), QColor(0, 0, 255, 90));
            }
            layer->setImage(content);
            WBToolSettings s = opaqueRed(12);
            s.transparency = transparency;
            s.primaryColor.alpha = colourAlpha;
            int completions = 0;
            WBEraserTool eraser([&] { ++completions; });
            run(eraser, layer, s, {{{10, 20}, {30, 20}, {50, 20}, {50, 45}, {50, 50}}});
            EXPECT_EQ(completions, 1);
            EXPECT_EQ(alphaAt(layer->image(), 30, 20), 0) << transparency << " " << colourAlpha;
            EXPECT_EQ(alphaAt(layer->image(), 50, 48), 0) << "semi-transparent pixels go entirely";
            EXPECT_EQ(pixelAt(layer->image(), 30, 5), QColor(0, 100, 0, 255)) << "outside the path untouched";
            EXPECT_TRUE(layer->subviews().empty()) << "the eraser works on the layer itself";
        }
    }
}

TEST(EraserTool, ALayerWithoutAnImageErasesToATransparentImageOfItsSize) {
    TestEnv env;
    Screen::setMainScale(2);
    auto layer = layerView();
    WBToolSettings s = opaqueRed(12);
    WBEraserTool eraser(nullptr);
    run(eraser, layer, s, {{{10, 20}, {30, 20}}});
    ASSERT_FALSE(layer->image().isNull());
    EXPECT_EQ(layer->image().pixelSize(), QSize(200, 120));
    EXPECT_EQ(alphaAt(layer->image(), 40, 40), 0);
}

// A move redraws only around its new curve; after every move the drawing image must still be
// exactly the snapshot with the whole unbaked path stroked on it afresh. Thin, wide and very wide
// lines, at both screen scales, for the pen (scratch image) and the eraser (the layer itself), on a
// stroke that turns, crosses itself and bakes several times.
TEST(PenToolStroke, EveryMoveShowsExactlyTheUnbakedPathStrokedAfresh) {
    TestEnv env;
    std::vector<QPointF> pts;
    for (int i = 0; i <= 90; ++i) {
        const double t = i / 90.0;
        pts.emplace_back(20 + 160 * t + 30 * std::sin(t * 17), 60 + 45 * std::sin(t * 9) * std::cos(t * 4));
    }
    for (double scale : {1.0, 2.0})
        for (int width : {1, 12, 40})
            for (bool eraser : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << "scale " << scale << " width " << width << (eraser ? " eraser" : " pen"));
                Screen::setMainScale(scale);
                auto layer = layerView(QSizeF(220, 120));
                Image content = Image::blank(QSizeF(220, 120), scale);
                content.qimage().fill(qRgba(0, 90, 0, 200));
                layer->setImage(content);
                WBToolSettings s = opaqueRed(width);
                s.transparency = 30;
                std::unique_ptr<WBPenTool> tool =
                    eraser ? std::make_unique<WBEraserTool>(nullptr) : std::make_unique<WBPenTool>(nullptr);
                tool->touchBeganInImageViewWithSettings(Touch(pts[0], pts[0]), layer, &s);
                for (std::size_t i = 1; i + 1 < pts.size(); ++i) {
                    tool->touchMoved(Touch(pts[i], pts[i - 1]));
                    const Image& shown = tool->drawingImageView->image();
                    if (shown.isNull())
                        continue; // nothing drawn yet
                    QImage expected = tool->drawingSnapshot.isNull()
                                          ? Image::blank(QSizeF(220, 120), scale).qimage()
                                          : tool->drawingSnapshot.qimage().copy();
                    {
                        QPainter p(&expected);
                        p.setRenderHint(QPainter::Antialiasing);
                        p.setRenderHint(QPainter::SmoothPixmapTransform);
                        tool->setupImageContextForDrawing(p);
                        p.strokePath(tool->path, p.pen());
                    }
                    ASSERT_TRUE(shown.qimage() == expected) << "after move " << i;
                }
                tool->touchEnded(Touch(pts.back(), pts[pts.size() - 2]));
            }
}

// A finger that goes out and exactly back over its own track: the smoothing makes a curve that folds back on
// itself, which must look like the track it is (a round start, a flat turn where the finger reversed), not a
// spike behind the start or a stroke missing its cap.
TEST_P(PenTool, AnExactBackTrackIsStrokedAsTheTrackOutAndBack) {
    const double scale = GetParam();
    struct Case {
        QPointF a, b;
    };
    const Case cases[] = {{{40, 60}, {140, 60}}, {{140, 60}, {40, 60}}, {{90, 20}, {90, 100}}, {{50, 30}, {130, 90}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.a.x() << "," << c.a.y() << " to " << c.b.x() << ","
                                        << c.b.y() << " scale " << scale);
        auto layer = layerView(QSizeF(180, 120));
        WBToolSettings s = opaqueRed(30);
        WBPenTool pen(nullptr);
        run(pen, layer, s, {{c.a, c.b, c.a}});
        const Image& img = layer->image();
        const QPointF dir = (c.b - c.a) / std::hypot(c.b.x() - c.a.x(), c.b.y() - c.a.y());
        const QPointF normal(-dir.y(), dir.x());
        auto alpha = [&](QPointF p) { return alphaAt(img, int(p.x() * scale), int(p.y() * scale)); };
        // The smoothed track reaches three quarters of the way to the turn.
        const QPointF turn = c.a + (c.b - c.a) * 0.75;
        EXPECT_EQ(alpha(c.a - dir * 13), 255) << "the round start";
        EXPECT_EQ(alpha(c.a - dir * 17), 0) << "nothing behind the start";
        EXPECT_EQ(alpha((c.a + turn) / 2 + normal * 13), 255) << "the whole width along the track";
        EXPECT_EQ(alpha((c.a + turn) / 2 - normal * 13), 255) << "the whole width along the track";
        EXPECT_EQ(alpha(turn - dir * 2 + normal * 13), 255) << "up to the turn";
        EXPECT_EQ(alpha(turn + dir * 3), 0) << "nothing past the turn";
        EXPECT_EQ(alpha(turn + dir * 3 + normal * 13), 0) << "nothing past the turn";
    }
}
