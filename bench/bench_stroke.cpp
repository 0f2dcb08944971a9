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
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>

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

Image runOurs(const std::vector<QPointF>& pts) {
    WBToolSettings s = settings();
    auto layer = std::make_shared<ImageView>(QRectF(QPointF(0, 0), kLayer));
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

void BM_Stroke_Ours(benchmark::State& state) {
    const auto pts = strokePoints();
    for (auto _ : state)
        benchmark::DoNotOptimize(runOurs(pts));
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

BENCHMARK(BM_Stroke_Ours)->Unit(benchmark::kMillisecond);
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
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
