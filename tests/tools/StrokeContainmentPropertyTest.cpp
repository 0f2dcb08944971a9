/*
 * Runs 2500 seeded random strokes through one reused instance of each tool kind on a layer that is
 * kept between strokes, so paint stacks up and any state a tool carries from one stroke to the
 * next is exercised. While a double-buffered tool is previewing, each move's scratch image must
 * hold ink only inside the tool's strokeArea rounded out to pixels. After each end, the layer may
 * differ from its earlier image only inside that area. An eraser on an empty layer must leave no
 * ink, and every image kept by the shared blank image pool must still be fully transparent.
 */
#include "platform/ImageView.h"
#include "platform/Resources.h"
#include "tests/support/TestEnv.h"
#include "tools/BlankImagePool.h"
#include "tools/WBBrushTool.h"
#include "tools/WBPenTool.h"
#include "tools/WBPhotoTool.h"
#include "tools/WBShapeTools.h"
#include "tools/WBToolSettings.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <sstream>

// Random strokes of every drawing tool, each checked for the promise the drawing code is built on: a tool
// paints only inside the area it declares. Put-back snapshots, the pooled blank images, the merge and the
// undo steps all count on it, and a tool that paints past it leaves ghost paint in later strokes, on other
// layers and in other designs. The gestures favour what breaks that: drags that start or stay flat,
// zero-size shapes, exact back-tracks, taps, very wide lines and strokes that leave the layer.
namespace {
enum class Kind { Pen, Eraser, Brush, Line, RectStroke, RectFill, EllipseStroke, EllipseFill, Photo };
// The order must match the Kind enum: tools are later looked up by size_t(kind), and nameOf
// indexes its names the same way.
constexpr Kind kKinds[] = {Kind::Pen,        Kind::Eraser,   Kind::Brush,         Kind::Line,       Kind::RectStroke,
                           Kind::RectFill,   Kind::EllipseStroke, Kind::EllipseFill, Kind::Photo};
const char* nameOf(Kind k) {
    const char* names[] = {"pen",      "eraser",         "brush",        "line", "rectangle outline",
                           "rectangle", "ellipse outline", "ellipse", "photo"};
    return names[int(k)];
}

std::unique_ptr<WBDrawingTool> makeTool(Kind k) {
    switch (k) {
    case Kind::Pen:
        return std::make_unique<WBPenTool>(nullptr);
    case Kind::Eraser:
        return std::make_unique<WBEraserTool>(nullptr);
    case Kind::Brush:
        return std::make_unique<WBBrushTool>(nullptr);
    case Kind::Line:
        return std::make_unique<WBLineTool>(nullptr);
    case Kind::RectStroke:
        return std::make_unique<WBRectangleStrokeTool>(nullptr);
    case Kind::RectFill:
        return std::make_unique<WBRectangleFillTool>(nullptr);
    case Kind::EllipseStroke:
        return std::make_unique<WBEllipseStrokeTool>(nullptr);
    case Kind::EllipseFill:
        return std::make_unique<WBEllipseFillTool>(nullptr);
    case Kind::Photo:
        break;
    }
    // Kind::Photo breaks out of the switch, so the photo tool is also what any value outside the
    // enumerators gets.
    return std::make_unique<WBPhotoTool>(nullptr);
}

// The test picks gestures with Gesture(rng() % 6), which depends on there being exactly six
// enumerators in this order.
enum class Gesture { Walk, FlatStart, Flat, ZeroSize, BackTrack, Tap };
const char* nameOf(Gesture g) {
    const char* names[] = {"walk", "flat start", "flat", "zero size", "back-track", "tap"};
    return names[int(g)];
}

// Gesture start points are drawn up to 15 points beyond each edge of this layer, so many strokes
// begin or run off it.
const QSizeF kLayer(90, 70);

// Touch positions on a half-point grid, so straight runs and exact returns are common.
std::vector<QPointF> gesturePoints(Gesture g, std::mt19937& rng) {
    // Rounds to the nearest half point: 12.3 doubles to 24.6, rounds to 25 and halves to 12.5.
    auto coord = [&](double lo, double hi) {
        return std::round(std::uniform_real_distribution<double>(lo, hi)(rng) * 2) / 2;
    };
    auto anywhere = [&] { return QPointF(coord(-15, kLayer.width() + 15), coord(-15, kLayer.height() + 15)); };
    const QPointF a = anywhere();
    const int moves = std::uniform_int_distribution<int>(1, 9)(rng);
    std::vector<QPointF> pts{a};
    switch (g) {
    // Two equal points give a begin and an end with no move in between.
    case Gesture::Tap:
        pts.push_back(a);
        break;
    case Gesture::ZeroSize:
        // The stroke has moves + 2 points, all at a, so the tool receives real moves of zero
        // length.
        pts.insert(pts.end(), size_t(moves) + 1, a);
        break;
    case Gesture::Flat:
    case Gesture::FlatStart: {
        // A mouse drag's first move is often along one axis only; a flat drag stays so.
        const bool across = rng() % 2;
        QPointF p = a;
        for (int i = 0; i <= moves; ++i) {
            // The step is drawn on every pass, even when FlatStart does not use it, so the random
            // sequence advances the same way in either branch.
            const double step = coord(-40, 40);
            if (g == Gesture::FlatStart && i > 0)
                p += QPointF(coord(-25, 25), coord(-25, 25));
            else
                p += across ? QPointF(step, 0) : QPointF(0, step);
            pts.push_back(p);
        }
        break;
    }
    case Gesture::BackTrack: {
        // Out and exactly back over the same track, several times.
        const QPointF b = a + QPointF(coord(-40, 40), coord(-40, 40));
        // Starting from a, the points alternate b, a, b and so on; each return lands exactly on
        // the earlier point.
        for (int i = 0; i <= moves; ++i)
            pts.push_back(i % 2 ? a : b);
        break;
    }
    case Gesture::Walk: {
        QPointF p = a;
        for (int i = 0; i <= moves; ++i) {
            p += QPointF(coord(-30, 30), coord(-30, 30));
            pts.push_back(p);
        }
        break;
    }
    }
    return pts;
}

Image solidPhoto() {
    QImage img(6, 4, QImage::Format_ARGB32_Premultiplied);
    img.fill(qRgba(20, 120, 200, 255));
    return Image(img);
}

// The pixels of `points` rounded out to whole pixels, as the tools round their areas.
QRect pixelRect(const QRectF& points, double scale, QSize size) {
    if (points.isEmpty())
        return {};
    // Rounds outward and makes the far edges inclusive: 10.25 to 20.5 points at scale 2 covers
    // pixels 20 through 40, because floor(20.5) = 20 and ceil(41) - 1 = 40.
    const QRect r(QPoint(int(std::floor(points.left() * scale)), int(std::floor(points.top() * scale))),
                  QPoint(int(std::ceil(points.right() * scale)) - 1, int(std::ceil(points.bottom() * scale)) - 1));
    // Clipped to the image, so an area that reaches past the layer still compares only real
    // pixels.
    return r.intersected(QRect(QPoint(0, 0), size));
}

// The first pixel outside `inside` where the two images differ (no image counts as transparent).
std::optional<QPoint> firstChangeOutside(const Image& before, const Image& after, const QRect& inside) {
    const QImage& b = before.qimage();
    const QImage& a = after.qimage();
    for (int y = 0; y < a.height(); ++y) {
        const auto* al = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        // Rows of both images are read as QRgb words at after's coordinates, so a non-null before
        // must have the same size and a 32-bit format.
        const auto* bl = b.isNull() ? nullptr : reinterpret_cast<const QRgb*>(b.constScanLine(y));
        const bool rowInside = y >= inside.top() && y <= inside.bottom();
        for (int x = 0; x < a.width(); ++x) {
            if (rowInside && x >= inside.left() && x <= inside.right()) {
                // Jumps to the right edge of the excluded area; the loop's increment then
                // continues just past it. A default QRect has bottom −1, so it excludes nothing.
                x = inside.right();
                continue;
            }
            if (al[x] != (bl ? bl[x] : 0))
                return QPoint(x, y);
        }
    }
    return std::nullopt;
}

std::optional<QPoint> firstInk(const Image& image, const QRect& except = QRect()) {
    // Against a null image every pixel is compared with 0, so any pixel outside except that has a
    // non-zero value counts as ink.
    return firstChangeOutside(Image(), image, except);
}

class StrokeContainment : public ::testing::TestWithParam<double> {
protected:
    StrokeContainment() : env(GetParam()) {}
    TestEnv env;
};
} // namespace

TEST_P(StrokeContainment, RandomStrokesOfEveryToolPaintOnlyInsideTheirAreaAndLeaveThePoolBlank) {
    // The brush tool needs this resource; the assertion stops the run early rather than letting
    // brush strokes fail for a missing file.
    ASSERT_FALSE(Resources::pathFor("brush1.png").isEmpty()) << "set POSTERLY_RESOURCES";
    const double scale = GetParam();
    const QSize layerPixels = pixelSizeFor(kLayer, scale);
    // The seed differs per scale, 2210 or 2220, so each instantiation replays the same stroke
    // sequence on every run.
    std::mt19937 rng(2200u + unsigned(scale * 10));
    const int widths[] = {1, 2, 5, 12, 40, 150};
    std::vector<std::unique_ptr<WBDrawingTool>> tools;
    for (Kind k : kKinds)
        tools.push_back(makeTool(k));
    auto layer = std::make_shared<ImageView>(QRectF(QPointF(0, 0), kLayer));

    constexpr int kStrokes = 2500;
    for (int n = 0; n < kStrokes; ++n) {
        const Kind kind = kKinds[rng() % std::size(kKinds)];
        const Gesture gesture = Gesture(rng() % 6);
        WBToolSettings s;
        s.lineWidth = widths[rng() % std::size(widths)];
        s.transparency = int(rng() % 3) * 45; // 0, 45, 90
        s.primaryColor = Color{1, 0.2, 0, rng() % 2 ? 1.0 : 0.5};
        s.secondaryColor = Color{0, 0.5, 1, 1};
        // About one stroke in six gets a new layer with no image, which covers tools and the
        // eraser starting on a null image.
        if (rng() % 6 == 0)
            layer = std::make_shared<ImageView>(QRectF(QPointF(0, 0), kLayer)); // a new, empty layer
        const std::vector<QPointF> pts = gesturePoints(gesture, rng);
        // The message lists every touch point, so a failing stroke can be replayed by hand.
        auto describe = [&] {
            std::ostringstream out;
            out << "stroke " << n << ": " << nameOf(kind) << ", " << nameOf(gesture) << ", width " << s.lineWidth
                << ", scale " << scale << ", points";
            for (QPointF p : pts)
                out << " (" << p.x() << "," << p.y() << ")";
            return out.str();
        };

        WBDrawingTool& tool = *tools[size_t(kind)];
        if (kind == Kind::Photo)
            static_cast<WBPhotoTool&>(tool).photo = solidPhoto();
        const Image before = layer->image();
        tool.touchBeganInImageViewWithSettings(Touch(pts[0], pts[0]), layer, &s);
        for (size_t i = 1; i + 1 < pts.size(); ++i) {
            tool.touchMoved(Touch(pts[i], pts[i - 1]));
            // Only tools that draw into a scratch view during the stroke have a preview to check.
            if (!tool.doubleBufferDrawing() || !tool.drawingImageView)
                continue;
            // The preview too: the scratch image holds nothing outside the stroke's area.
            const Image& scratch = tool.drawingImageView->image();
            const auto ink = firstInk(scratch, pixelRect(tool.strokeArea(), scale, scratch.pixelSize()));
            ASSERT_FALSE(ink) << describe() << "\npreview ink at pixel (" << ink->x() << "," << ink->y()
                              << ") after move " << i;
        }
        // The end touch's previous position is the last move's point; for a one-point list it
        // falls back to that point itself.
        tool.touchEnded(Touch(pts.back(), pts.size() > 1 ? pts[pts.size() - 2] : pts.back()));

        const Image& after = layer->image();
        ASSERT_FALSE(after.isNull()) << describe();
        ASSERT_EQ(after.pixelSize(), layerPixels) << describe();
        // The area is read after the end, so it covers everything the tool declared over the whole
        // stroke.
        const QRect area = pixelRect(tool.strokeArea(), scale, layerPixels);
        const auto changed = firstChangeOutside(before, after, area);
        ASSERT_FALSE(changed) << describe() << "\nchanged pixel (" << changed->x() << "," << changed->y()
                              << ") outside the stroke's area " << area.x() << "," << area.y() << " "
                              << area.width() << "x" << area.height();
        if (kind == Kind::Eraser && before.isNull()) {
            const auto ink = firstInk(after);
            ASSERT_FALSE(ink) << describe() << "\nthe eraser left ink on an empty layer at (" << ink->x() << ","
                              << ink->y() << ")";
        }
        // The pool's kept images are handed out again as blank images later, so any ink left in
        // them would appear in later strokes.
        for (const Image& kept : BlankImagePool::shared().keptImages()) {
            const auto stale = firstInk(kept);
            ASSERT_FALSE(stale) << describe() << "\na pooled blank image holds paint at (" << stale->x() << ","
                                << stale->y() << ")";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, StrokeContainment, ::testing::Values(1.0, 2.0));
