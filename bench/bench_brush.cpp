// Per-move cost of a 200-stamp brush stroke on a 2048x1536 layer: our brush,
// which repaints only the stamp's square and copies only that square into
// the snapshot, against the literal way (each move opens a full-size
// context, draws the whole snapshot, stamps, and takes the result as the
// new snapshot). Both must end with the same pixels.
#include "bench/BenchSupport.h"
#include "platform/ImageView.h"
#include "platform/Resources.h"
#include "platform/Screen.h"
#include "platform/UserDefaults.h"
#include "tools/WBBrushTool.h"
#include "tools/WBToolSettings.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>

namespace {
const QSizeF kLayer(2048, 1536);
constexpr int kMoves = 200;

std::vector<QPointF> strokePoints() {
    return bench::sineStroke(kMoves, 9);
}

WBToolSettings settings() {
    WBToolSettings s;
    s.primaryColor = Color{0.9, 0.3, 0.2, 1};
    s.lineWidth = 60;
    s.transparency = 20;
    return s;
}

// A soft dot with a ring, written as the only pattern of a private bundle.
void writePattern(const QString& dir) {
    QImage img(128, 128, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(64, 64, 60);
    g.setColorAt(0, QColor(30, 120, 200, 255));
    g.setColorAt(1, QColor(200, 40, 90, 60));
    p.setBrush(g);
    p.setPen(QPen(QColor(20, 20, 20), 4));
    p.drawEllipse(QPointF(64, 64), 58, 58);
    p.end();
    img.save(dir + "/brush1.png");
}

Image runOurs(const std::vector<QPointF>& pts) {
    WBToolSettings s = settings();
    auto layer = std::make_shared<ImageView>(QRectF(QPointF(0, 0), kLayer));
    WBBrushTool brush(nullptr);
    brush.touchBeganInImageViewWithSettings(Touch(pts[0], pts[0]), layer, &s);
    for (std::size_t i = 1; i + 1 < pts.size(); ++i)
        brush.touchMoved(Touch(pts[i], pts[i - 1]));
    brush.touchEnded(Touch(pts.back(), pts[pts.size() - 2]));
    return layer->image();
}

Image runLiteral(const std::vector<QPointF>& pts) {
    const WBToolSettings s = settings();
    const Image stamp = WBBrushTool::preparedTemplate(Resources::imageNamed("brush1.png"), false,
                                                      s.primaryColor.toQColor(), s.lineWidth);
    const QSize px = pixelSizeFor(kLayer, 1);
    QImage snapshot; // none before the first stamp
    auto stampAt = [&](QPointF c) {
        QImage img(px, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        if (!snapshot.isNull())
            p.drawImage(0, 0, snapshot);
        const double w = s.lineWidth;
        p.drawImage(QRectF(c.x() - w / 2, c.y() - w / 2, w, w), stamp.qimage());
        p.end();
        snapshot = img;
    };
    for (std::size_t i = 1; i < pts.size(); ++i)
        stampAt(pts[i]);
    return bench::compositeOntoEmptyLayer(snapshot, px, s.strokeOpacity());
}

void BM_Brush_Ours(benchmark::State& state) {
    const auto pts = strokePoints();
    for (auto _ : state)
        benchmark::DoNotOptimize(runOurs(pts));
    bench::reportPerMove(state, kMoves);
}

void BM_Brush_Literal(benchmark::State& state) {
    const auto pts = strokePoints();
    for (auto _ : state)
        benchmark::DoNotOptimize(runLiteral(pts));
    bench::reportPerMove(state, kMoves);
}

BENCHMARK(BM_Brush_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Brush_Literal)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Screen::setMainScale(1);
    QTemporaryDir dir;
    writePattern(dir.path());
    Resources::setDirectory(dir.path());
    UserDefaults::setStorePath(dir.path() + "/defaults.ini");
    const auto pts = strokePoints();
    if (!runOurs(pts).pixelsEqual(runLiteral(pts))) {
        std::fprintf(stderr, "bench_brush: our brush and the literal brush disagree\n");
        return 1;
    }
    return bench::runAndCompare(argc, argv, "bench_brush", "BM_Brush_Ours", "BM_Brush_Literal", 1.0);
}
