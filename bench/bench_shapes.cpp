// Per-move cost of dragging a filled ellipse for 200 moves on a 2048x1536
// layer: our tool, which clears only the area the previous shape covered and
// draws the new one, against the literal way (each move opens a fresh
// full-size context and draws the shape into it). Both must end with the
// same pixels.
#include "bench/BenchSupport.h"
#include "platform/ImageView.h"
#include "platform/Screen.h"
#include "tools/WBShapeTools.h"
#include "tools/WBToolSettings.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>

namespace {
const QSizeF kLayer(2048, 1536);
const QPointF kStart(300, 300);
constexpr int kMoves = 200;

// t runs from 1/200 to 1, moving the corner right and down with an 80-pixel sideways wobble; at t
// = 1 it reaches (820 + 80 sin 20, 620), about (893, 620), and x never falls below about 357, so
// the corner stays to the right of and below kStart.
std::vector<QPointF> dragPoints() {
    std::vector<QPointF> pts;
    for (int i = 1; i <= kMoves; ++i) {
        const double t = i / double(kMoves);
        pts.emplace_back(320 + 500 * t + 80 * std::sin(t * 20), 320 + 300 * t);
    }
    return pts;
}

WBToolSettings settings() {
    WBToolSettings s;
    s.primaryColor = Color{0.1, 0.2, 0.8, 1};
    s.secondaryColor = Color{0.9, 0.8, 0.1, 1};
    s.lineWidth = 9;
    s.transparency = 30;
    return s;
}

Image runOurs(const std::vector<QPointF>& pts) {
    WBToolSettings s = settings();
    // Each run starts from a fresh empty layer, so no run sees an earlier run's pixels.
    auto layer = std::make_shared<ImageView>(QRectF(QPointF(0, 0), kLayer));
    WBEllipseFillTool tool(nullptr);
    tool.touchBeganInImageViewWithSettings(Touch(kStart, kStart), layer, &s);
    for (QPointF p : pts)
        tool.touchMoved(Touch(p, p));
    tool.touchEnded(Touch(pts.back(), pts.back()));
    return layer->image();
}

Image runLiteral(const std::vector<QPointF>& pts) {
    const WBToolSettings s = settings();
    // A scale of 1 matches the one main sets, so both ways draw at the same pixel size.
    const QSize px = pixelSizeFor(kLayer, 1);
    QImage scratch;
    for (QPointF b : pts) {
        // Each move allocates and clears a full 2048 × 1536 image; this is the per-move cost our
        // tool avoids.
        QImage img(px, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        QPen pen(s.primaryColor.toQColor(), s.lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
        const QRectF r = QRectF(kStart, b).normalized();
        // The fill is inset by half the outline width so the outline covers its edge; a width of 9
        // gives 9 / 2 = 4.
        const int inset = s.lineWidth / 2;
        const QRectF inner = r.adjusted(inset, inset, -inset, -inset);
        p.setPen(Qt::NoPen);
        p.setBrush(s.secondaryColor.toQColor());
        // A rectangle less than twice the inset across, for example 8 pixels wide, leaves no
        // interior, so only the outline is drawn.
        if (inner.width() > 0 && inner.height() > 0)
            p.drawEllipse(inner);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(r);
        p.end();
        scratch = img;
    }
    // Only the image from the last move survives, and it is composited once at the stroke opacity,
    // as the tool's final result would be.
    return bench::compositeOntoEmptyLayer(scratch, px, s.strokeOpacity());
}

void BM_EllipseFill_Ours(benchmark::State& state) {
    const auto pts = dragPoints();
    for (auto _ : state)
        benchmark::DoNotOptimize(runOurs(pts));
    bench::reportPerMove(state, kMoves);
}

void BM_EllipseFill_Literal(benchmark::State& state) {
    const auto pts = dragPoints();
    for (auto _ : state)
        benchmark::DoNotOptimize(runLiteral(pts));
    bench::reportPerMove(state, kMoves);
}

BENCHMARK(BM_EllipseFill_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EllipseFill_Literal)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Screen::setMainScale(1);
    const auto pts = dragPoints();
    // The pixels are compared before any timing and the program exits with 1 on a mismatch,
    // because timing two ways that give different results compares nothing.
    if (!runOurs(pts).pixelsEqual(runLiteral(pts))) {
        std::fprintf(stderr, "bench_shapes: our ellipse tool and the literal one disagree\n");
        return 1;
    }
    return bench::runAndCompare(argc, argv, "bench_shapes", "BM_EllipseFill_Ours", "BM_EllipseFill_Literal",
                                1.0);
}
