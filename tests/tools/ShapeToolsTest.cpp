#include "platform/ImageView.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/TestEnv.h"
#include "tools/WBShapeTools.h"
#include "tools/WBToolSettings.h"

#include <climits>
#include <cmath>
#include <gtest/gtest.h>

namespace {
const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};

enum class Shape { Line, RectStroke, RectFill, EllipseStroke, EllipseFill };

std::unique_ptr<WBDrawingTool> makeTool(Shape shape, WBDrawingTool::Completion c = {}) {
    switch (shape) {
    case Shape::Line:
        return std::make_unique<WBLineTool>(c);
    case Shape::RectStroke:
        return std::make_unique<WBRectangleStrokeTool>(c);
    case Shape::RectFill:
        return std::make_unique<WBRectangleFillTool>(c);
    case Shape::EllipseStroke:
        return std::make_unique<WBEllipseStrokeTool>(c);
    case Shape::EllipseFill:
        break;
    }
    return std::make_unique<WBEllipseFillTool>(c);
}

const char* nameOf(Shape s) {
    const char* names[] = {"line", "rect-stroke", "rect-fill", "ellipse-stroke", "ellipse-fill"};
    return names[int(s)];
}

WBToolSettings shapeSettings(int width, int transparency = 0) {
    WBToolSettings s;
    s.primaryColor = kRed;
    s.secondaryColor = kBlue;
    s.lineWidth = width;
    s.transparency = transparency;
    return s;
}

std::shared_ptr<ImageView> layerView(QSizeF size = QSizeF(100, 80)) {
    return std::make_shared<ImageView>(QRectF(QPointF(0, 0), size));
}

// Begin at a, a move half-way and one at b, end at b: the canvas's sequence.
void drag(WBDrawingTool& tool, const std::shared_ptr<ImageView>& layer, WBToolSettings& s, QPointF a,
          QPointF b) {
    tool.touchBeganInImageViewWithSettings(Touch(a, a), layer, &s);
    const QPointF mid = (a + b) / 2;
    tool.touchMoved(Touch(mid, a));
    tool.touchMoved(Touch(b, mid));
    tool.touchEnded(Touch(b, b));
}

Image drawn(Shape shape, WBToolSettings s, QPointF a, QPointF b, QSizeF size = QSizeF(100, 80)) {
    auto layer = layerView(size);
    auto tool = makeTool(shape);
    drag(*tool, layer, s, a, b);
    return layer->image();
}

// Largest value of one channel (premultiplied) and alpha over the image.
struct Extremes {
    int red = 0, green = 0, blue = 0, alpha = 0;
};
Extremes extremes(const Image& img) {
    Extremes e;
    const QImage& q = img.qimage();
    for (int y = 0; y < q.height(); ++y)
        for (int x = 0; x < q.width(); ++x) {
            const QRgb p = q.pixel(x, y);
            e.red = std::max(e.red, qRed(p));
            e.green = std::max(e.green, qGreen(p));
            e.blue = std::max(e.blue, qBlue(p));
            e.alpha = std::max(e.alpha, qAlpha(p));
        }
    return e;
}

const Shape kAllShapes[] = {Shape::Line, Shape::RectStroke, Shape::RectFill, Shape::EllipseStroke,
                            Shape::EllipseFill};
} // namespace

class ShapeTools : public ::testing::Test {
protected:
    TestEnv env;
};

TEST_F(ShapeTools, EveryDragDirectionOverTheSameAreaGivesTheSamePixels) {
    const QPointF tl(20, 15), br(70, 55), tr(70, 15), bl(20, 55);
    for (Shape shape : kAllShapes) {
        const Image down = drawn(shape, shapeSettings(7), tl, br);
        ASSERT_GT(extremes(down).alpha, 0) << nameOf(shape);
        EXPECT_TRUE(imagesMatch(drawn(shape, shapeSettings(7), br, tl), down, 0, nameOf(shape)))
            << nameOf(shape);
        if (shape == Shape::Line)
            continue; // the other diagonal is another line
        EXPECT_TRUE(imagesMatch(drawn(shape, shapeSettings(7), tr, bl), down, 0, nameOf(shape)))
            << nameOf(shape);
        EXPECT_TRUE(imagesMatch(drawn(shape, shapeSettings(7), bl, tr), down, 0, nameOf(shape)))
            << nameOf(shape);
    }
}

TEST_F(ShapeTools, OnlyFilledShapesUseTheSecondaryColourAndOnlyWhenTheyHaveRoomInsideTheOutline) {
    struct Case {
        Shape shape;
        QPointF to; // dragged from (30, 30)
        bool expectFill;
    };
    const Case cases[] = {
        {Shape::Line, {80, 60}, false},
        {Shape::RectStroke, {80, 60}, false},
        {Shape::EllipseStroke, {80, 60}, false},
        {Shape::RectFill, {80, 60}, true},
        {Shape::EllipseFill, {80, 60}, true},
        // 20 wide, 12 high with a width of 12: the fill would shrink to nothing.
        {Shape::RectFill, {50, 42}, false},
        {Shape::EllipseFill, {50, 42}, false},
        {Shape::RectFill, {18, 18}, false}, // dragged up-left, still too small
    };
    for (const Case& c : cases) {
        const Image img = drawn(c.shape, shapeSettings(12), QPointF(30, 30), c.to);
        const Extremes e = extremes(img);
        EXPECT_EQ(e.red, 255) << nameOf(c.shape);
        EXPECT_EQ(e.green, 0) << nameOf(c.shape);
        EXPECT_EQ(e.blue > 0, c.expectFill) << nameOf(c.shape) << " to " << c.to.x() << "," << c.to.y();
    }
}

TEST_F(ShapeTools, FillAndOutlineMeetWithoutSeamAndTheOverlapIsNoDarkerThanEither) {
    // Rectangle 20..80 x 20..60 at half opacity: along the middle row the
    // alpha must be one value from the outer edge of the outline to the far
    // one, for an even and an odd width (the odd one's fill reaches half a
    // point under the outline).
    for (int width : {10, 11}) {
        const Image img = drawn(Shape::RectFill, shapeSettings(width, 50), QPointF(20, 20), QPointF(80, 60));
        const int half = width / 2;
        const int solidAlpha = alphaAt(img, 50, 40);
        EXPECT_NEAR(solidAlpha, 128, 1);
        EXPECT_EQ(pixelAt(img, 50, 40).blue(), 255);
        EXPECT_EQ(pixelAt(img, 20, 40).red(), 255);
        for (int x = 20 - half + 1; x < 80 + half - 1; ++x)
            EXPECT_EQ(alphaAt(img, x, 40), solidAlpha) << "width " << width << " x " << x;
        EXPECT_EQ(extremes(img).alpha, solidAlpha) << "width " << width;
    }
}

TEST_F(ShapeTools, FilledEllipseOverlapIsNoDarkerThanItsParts) {
    const Image img = drawn(Shape::EllipseFill, shapeSettings(11, 50), QPointF(10, 10), QPointF(90, 70));
    const int solidAlpha = alphaAt(img, 50, 40);
    EXPECT_NEAR(solidAlpha, 128, 1);
    EXPECT_EQ(extremes(img).alpha, solidAlpha);
}

TEST_F(ShapeTools, LineHasSquareCapsReachingHalfTheWidthPastBothEnds) {
    const Image img = drawn(Shape::Line, shapeSettings(10), QPointF(20, 40), QPointF(60, 40));
    const QColor red(255, 0, 0, 255);
    // Along the line: the caps cover 15..20 and 60..65, with square corners.
    EXPECT_EQ(pixelAt(img, 15, 40), red);
    EXPECT_EQ(pixelAt(img, 15, 36), red);
    EXPECT_EQ(pixelAt(img, 64, 44), red);
    EXPECT_EQ(alphaAt(img, 14, 40), 0);
    EXPECT_EQ(alphaAt(img, 65, 40), 0);
    // Across: half the width each side.
    EXPECT_EQ(pixelAt(img, 40, 35), red);
    EXPECT_EQ(alphaAt(img, 40, 34), 0);
    EXPECT_EQ(alphaAt(img, 40, 45), 0);
}

TEST_F(ShapeTools, OnlyTheShapeOfTheLastMoveReachesTheLayer) {
    auto layer = layerView();
    WBToolSettings s = shapeSettings(4);
    WBRectangleStrokeTool tool(nullptr);
    tool.touchBeganInImageViewWithSettings(Touch({10, 10}, {10, 10}), layer, &s);
    tool.touchMoved(Touch({90, 70}, {10, 10}));
    tool.touchMoved(Touch({40, 30}, {90, 70}));
    tool.touchEnded(Touch({95, 75}, {40, 30})); // the end position is not used
    EXPECT_TRUE(imagesMatch(layer->image(), drawn(Shape::RectStroke, shapeSettings(4), {10, 10}, {40, 30})));
}

TEST_F(ShapeTools, TapWithoutMoveLeavesThePixelsAndStillCompletes) {
    for (Shape shape : kAllShapes) {
        auto layer = layerView();
        Image before = Image::blank(QSizeF(100, 80), 1.0);
        before.qimage().fill(QColor(10, 200, 30, 255));
        layer->setImage(before);
        WBToolSettings s = shapeSettings(9);
        int completions = 0;
        auto tool = makeTool(shape, [&] { ++completions; });
        tool->touchBeganInImageViewWithSettings(Touch({40, 40}, {40, 40}), layer, &s);
        tool->touchEnded(Touch({40, 40}, {40, 40}));
        EXPECT_EQ(completions, 1) << nameOf(shape);
        EXPECT_TRUE(imagesMatch(layer->image(), before, 0, nameOf(shape)));
        EXPECT_TRUE(layer->subviews().empty()) << nameOf(shape);
    }
}

namespace {
// The columns (or rows) of the image that hold any ink.
std::pair<int, int> inkSpan(const Image& img, bool alongX) {
    const QImage& q = img.qimage();
    int lo = INT_MAX, hi = -1;
    for (int y = 0; y < q.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(q.constScanLine(y));
        for (int x = 0; x < q.width(); ++x)
            if (qAlpha(line[x])) {
                lo = std::min(lo, alongX ? x : y);
                hi = std::max(hi, alongX ? x : y);
            }
    }
    return {lo, hi};
}

class FlatShapes : public ::testing::TestWithParam<double> {
protected:
    FlatShapes() : env(GetParam()) {}
    TestEnv env;
};
} // namespace

// A rectangle or ellipse dragged flat is as long as the drag: the outline turns back on itself at both ends
// and bevels there, instead of mitring a spike up to twice the line width past the drag (and past the area
// the tool may paint).
TEST_P(FlatShapes, AFlatOutlineIsAsLongAsTheDragAndAsThickAsTheLine) {
    const double scale = GetParam();
    struct Case {
        Shape shape;
        int width;
        bool horizontal;
    };
    const Case cases[] = {
        {Shape::RectStroke, 150, true}, {Shape::RectStroke, 150, false}, {Shape::RectStroke, 12, true},
        {Shape::EllipseStroke, 150, true}, {Shape::EllipseStroke, 150, false}, {Shape::EllipseStroke, 12, false},
        {Shape::RectFill, 150, true}, {Shape::EllipseFill, 150, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << nameOf(c.shape) << " width " << c.width
                                        << (c.horizontal ? " horizontal" : " vertical") << " scale " << scale);
        // Dragged over 60 points from (250, 250), along one axis only; a spike would reach 300 further.
        const QPointF from(250, 250);
        const QPointF to = c.horizontal ? QPointF(310, 250) : QPointF(250, 310);
        const Image img = drawn(c.shape, shapeSettings(c.width), from, to, QSizeF(500, 500));
        const auto [alongLo, alongHi] = inkSpan(img, c.horizontal);
        const auto [acrossLo, acrossHi] = inkSpan(img, !c.horizontal);
        EXPECT_EQ(alongLo, int(250 * scale));
        EXPECT_EQ(alongHi, int(310 * scale) - 1);
        EXPECT_EQ(acrossLo, int((250 - c.width / 2.0) * scale));
        EXPECT_EQ(acrossHi, int(std::ceil((250 + c.width / 2.0) * scale)) - 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, FlatShapes, ::testing::Values(1.0, 2.0));
