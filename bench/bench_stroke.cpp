// Per-move cost of a 300-move pen stroke on a 2048x1536 layer: our pen,
// which repaints only what a move changed, against the literal way of doing
// each move (open a full-size context, draw the snapshot, stroke the whole
// unbaked path). Both must end with the same pixels.
#include "bench/BenchSupport.h"
#include "platform/ImageView.h"
#include "platform/Screen.h"
#include "tools/WBPenTool.h"
#include "tools/WBToolSettings.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
const QSizeF kLayer(2048, 1536);
constexpr int kMoves = 300;

std::vector<QPointF> strokePoints() {
    return bench::sineStroke(kMoves, 12);
}

WBToolSettings settings() {
    WBToolSettings s;
    s.primaryColor = Color{0.2, 0.5, 0.9, 1};
    s.lineWidth = 12;
    s.transparency = 20;
    return s;
}

Image runOurs(const std::vector<QPointF>& pts, QSizeF size = kLayer) {
    WBToolSettings s = settings();
    auto layer = std::make_shared<ImageView>(QRectF(QPointF(0, 0), size));
    WBPenTool pen(nullptr);
    pen.touchBeganInImageViewWithSettings(Touch(pts[0], pts[0]), layer, &s);
    for (std::size_t i = 1; i + 1 < pts.size(); ++i)
        pen.touchMoved(Touch(pts[i], pts[i - 1]));
    pen.touchEnded(Touch(pts.back(), pts[pts.size() - 2]));
    return layer->image();
}

// The literal pen: every accepted move renders a fresh full-size image.
struct LiteralPen {
    WBToolSettings s = settings();
    QImage snapshot; // null = none
    QImage scratch;
    QPainterPath path;
    float pathDistance = 0;
    QPointF p1, p2, last;

    void draw() {
        QImage img(pixelSizeFor(kLayer, 1), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        if (!snapshot.isNull())
            p.drawImage(0, 0, snapshot);
        QPen pen(s.primaryColor.toQColor());
        pen.setWidthF(s.lineWidth);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::MiterJoin);
        p.strokePath(path, pen);
        p.end();
        scratch = img;
    }
    void add(QPointF prev, QPointF c) {
        p2 = p1;
        p1 = prev;
        const QPointF m1 = (p1 + p2) * 0.5, m2 = (c + p1) * 0.5;
        path.moveTo(m1);
        if (m1 == p1 && m2 == p1)
            path.lineTo(m1 + QPointF(WBPenTool::kDotLength, 0));
        else
            path.quadTo(p1, m2);
        pathDistance += float(std::hypot(c.x() - last.x(), c.y() - last.y()));
    }
    void move(QPointF prev, QPointF c) {
        const double dx = c.x() - last.x(), dy = c.y() - last.y();
        if (dx * dx + dy * dy < 25)
            return;
        scratch = snapshot;
        add(prev, c);
        draw();
        if (pathDistance > 100) {
            snapshot = scratch;
            path = QPainterPath();
            pathDistance = 0;
        }
        last = c;
    }
    Image run(const std::vector<QPointF>& pts) {
        p1 = p2 = pts[0];
        move(pts[0], pts[0]);
        for (std::size_t i = 1; i + 1 < pts.size(); ++i)
            move(pts[i - 1], pts[i]);
        add(pts[pts.size() - 2], pts.back());
        draw();
        return bench::compositeOntoEmptyLayer(scratch, pixelSizeFor(kLayer, 1), s.strokeOpacity());
    }
};

// The same stroke on a layer of the given width (4:3), scaled to it: a move's cost must not follow
// the layer's size.
void BM_Stroke_Ours(benchmark::State& state) {
    const double width = double(state.range(0));
    const QSizeF size(width, width * 3 / 4);
    auto pts = strokePoints();
    for (QPointF& p : pts)
        p *= width / kLayer.width();
    for (auto _ : state)
        benchmark::DoNotOptimize(runOurs(pts, size));
    bench::reportPerMove(state, kMoves);
}

void BM_Stroke_Literal(benchmark::State& state) {
    const auto pts = strokePoints();
    for (auto _ : state) {
        LiteralPen pen;
        benchmark::DoNotOptimize(pen.run(pts));
    }
    bench::reportPerMove(state, kMoves);
}

// One gesture, the stroke made for the smallest layer, drawn on layers of each size: every move draws
// the same curves, so what is left to differ is the work that follows the layer's size. (Scaling the
// stroke with the layer, as BM_Stroke_Ours does, makes each move draw up to four times as much.)
void BM_Stroke_SameGesture(benchmark::State& state) {
    const double width = double(state.range(0));
    const QSizeF size(width, width * 3 / 4);
    auto pts = strokePoints();
    for (QPointF& p : pts)
        p *= 1024 / kLayer.width();
    for (auto _ : state)
        benchmark::DoNotOptimize(runOurs(pts, size));
    bench::reportPerMove(state, kMoves);
}

BENCHMARK(BM_Stroke_Ours)->Arg(1024)->Arg(2048)->Arg(4096)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stroke_SameGesture)->Arg(1024)->Arg(2048)->Arg(4096)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stroke_Literal)->Unit(benchmark::kMillisecond);

// Same final pixels, or the comparison means nothing.
bool samePixels() {
    const auto pts = strokePoints();
    LiteralPen literal;
    const Image a = runOurs(pts), b = literal.run(pts);
    if (!a.pixelsEqual(b)) {
        std::fprintf(stderr, "bench_stroke: our pen and the literal pen disagree\n");
        return false;
    }
    return true;
}
} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Screen::setMainScale(1);
    if (!samePixels())
        return 1;
    benchmark::Initialize(&argc, argv);
    bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto perMoveAt = [&reporter](const std::string& name) {
        const auto* run = reporter.find(name);
        return run ? run->GetAdjustedCPUTime() * 1000.0 / kMoves : 0.0;
    };
    if (const double literal = perMoveAt("BM_Stroke_Literal"), ours = perMoveAt("BM_Stroke_Ours/2048");
        literal > 0 && ours > 0)
        std::fprintf(stderr,
                     "bench_stroke: per move at 2048 x 1536: literal %.0f us, ours %.1f us (CPU): %.1fx\n",
                     literal, ours, literal / ours);
    for (const char* family : {"BM_Stroke_Ours", "BM_Stroke_SameGesture"}) {
        double perMove[3];
        const char* sizes[3] = {"1024", "2048", "4096"};
        for (int i = 0; i < 3; ++i)
            perMove[i] = perMoveAt(std::string(family) + "/" + sizes[i]);
        if (*std::min_element(perMove, perMove + 3) <= 0)
            continue;
        const double spread =
            *std::max_element(perMove, perMove + 3) / *std::min_element(perMove, perMove + 3);
        const bool target = std::string(family) == "BM_Stroke_SameGesture";
        std::fprintf(
            stderr,
            "bench_stroke: %s per move at 1024 x 768 / 2048 x 1536 / 4096 x 3072: %.1f / %.1f / %.1f us "
            "(CPU), spread %.2fx%s\n",
            family, perMove[0], perMove[1], perMove[2], spread,
            !target        ? " (the stroke grows with the layer)"
            : spread > 1.5 ? " (at most 1.5x): ABOVE TARGET"
                           : " (at most 1.5x)");
    }
    return 0;
}
