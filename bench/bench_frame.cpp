// The whole way from pointer to screen: the per-move cost of a 300-move pen
// stroke on the middle layer of a design of 2048 x 1536-pixel layers (1024 x
// 768 points at scale 2) shown in an offscreen window at scale 2, counting the
// tool's work and the repaint of the window. Ours repaints only the changed
// region of each move, composing the layers below and above from two kept
// composites; the literal way repaints the whole window on every move,
// drawing every layer. Ours is run with 2, 8 and 32 layers: its cost should
// not follow the number of layers.
#include "bench/BenchSupport.h"
#include "platform/ImageView.h"
#include "platform/LayerStackView.h"
#include "platform/Screen.h"
#include "platform/ui/CanvasWidget.h"
#include "tools/WBPenTool.h"
#include "tools/WBToolSettings.h"

#include <QtCore/QThread>
#include <QtGui/QPainter>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <random>

namespace {
const QSizeF kDesign(1024, 768); // points
constexpr double kScale = 2;
constexpr int kMoves = 300;
constexpr double kZoom = 4;
constexpr double kTurn = 37;

WBToolSettings penSettings() {
    WBToolSettings s;
    s.primaryColor = Color{0.2, 0.5, 0.9, 1};
    s.lineWidth = 12;
    s.transparency = 20;
    return s;
}

// A layer with some drawing on it, different for each layer.
Image layerImage(int index) {
    Image image = Image::blank(kDesign, kScale);
    QPainter p(&image.qimage());
    p.setRenderHint(QPainter::Antialiasing);
    std::mt19937 rng(unsigned(index) + 1);
    std::uniform_real_distribution<double> x(0, kDesign.width()), y(0, kDesign.height());
    for (int i = 0; i < 12; ++i) {
        p.setPen(QPen(QColor::fromHsv((index * 37 + i * 11) % 360, 160, 220, 200), 6));
        p.drawLine(QPointF(x(rng), y(rng)), QPointF(x(rng), y(rng)));
    }
    return image;
}

// The design in a window: a root view holding the layer stack, shown by the canvas widget.
struct Scene {
    std::shared_ptr<View> root = std::make_shared<View>(QRectF(QPointF(0, 0), kDesign));
    std::shared_ptr<LayerStackView> stack = std::make_shared<LayerStackView>(QRectF(QPointF(0, 0), kDesign));
    std::vector<std::shared_ptr<ImageView>> layers;
    std::vector<Image> originals;
    CanvasWidget widget;
    struct PaintCounter : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            count += e->type() == QEvent::Paint;
            return false;
        }
    } paints;

    // `zoomed`: the design shown at 400 % of the fit and turned 37 degrees, as the view does.
    Scene(int count, bool ours, bool zoomed = false) {
        root->addSubview(stack);
        if (zoomed) {
            QTransform view = QTransform::fromScale(kZoom, kZoom);
            view.rotate(kTurn);
            stack->setTransform(view);
            stack->setPage(stack->bounds());
            widget.setSmoothScaling(false);
        }
        for (int i = 0; i < count; ++i) {
            auto layer = std::make_shared<ImageView>(QRectF(QPointF(0, 0), kDesign));
            originals.push_back(layerImage(i));
            layer->setImage(originals.back());
            stack->addSubview(layer);
            layers.push_back(layer);
        }
        stack->setCachingEnabled(ours);
        widget.setPartialRepaint(ours);
        widget.setRootView(root);
        widget.resize(int(kDesign.width()), int(kDesign.height()));
        widget.show();
        // Only a window on the screen paints: wait until it is shown.
        for (int i = 0; i < 200 && !(widget.windowHandle() && widget.windowHandle()->isExposed()); ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(5);
        }
        widget.installEventFilter(&paints);
        widget.repaint();
    }

    std::shared_ptr<ImageView> middle() const { return layers[layers.size() / 2]; }

    // One stroke; after each move the window shows what the move changed.
    void stroke(const std::vector<QPointF>& pts, bool ours) {
        WBToolSettings s = penSettings();
        WBPenTool pen(nullptr);
        pen.touchBeganInImageViewWithSettings(Touch(pts[0], pts[0]), middle(), &s);
        for (std::size_t i = 1; i + 1 < pts.size(); ++i) {
            pen.touchMoved(Touch(pts[i], pts[i - 1]));
            if (ours)
                widget.paintPendingNow();
            else
                widget.repaint();
        }
        pen.touchEnded(Touch(pts.back(), pts[pts.size() - 2]));
    }
};

std::vector<QPointF> strokePoints(bool zoomed = false) {
    std::vector<QPointF> pts = bench::sineStroke(kMoves, 12); // across 2048 points: halve into the design
    const QPointF c(kDesign.width() / 2, kDesign.height() / 2);
    for (QPointF& p : pts) {
        p = QPointF(p.x() / 2, p.y() / 2);
        if (zoomed) // the same stroke on the screen: a quarter of the way across the design
            p = c + (p - c) / kZoom;
    }
    return pts;
}

void runFrames(benchmark::State& state, bool ours, bool zoomed = false) {
    Scene scene(int(state.range(0)), ours, zoomed);
    const auto pts = strokePoints(zoomed);
    const int middle = int(scene.layers.size() / 2);
    // The composites are made once when drawing starts on a layer, not on every move: make them now.
    scene.layers[size_t(middle)]->setImage(scene.originals[size_t(middle)]);
    scene.widget.repaint();
    for (auto _ : state) {
        state.PauseTiming();
        scene.layers[size_t(middle)]->setImage(scene.originals[size_t(middle)]);
        scene.widget.paintPendingNow();
        state.ResumeTiming();
        scene.stroke(pts, ours);
    }
    bench::reportPerMove(state, kMoves);
}

void BM_Frame_Ours(benchmark::State& state) {
    runFrames(state, true);
}
BENCHMARK(BM_Frame_Ours)->Arg(2)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);

void BM_Frame_Literal(benchmark::State& state) {
    runFrames(state, false);
}
BENCHMARK(BM_Frame_Literal)->Arg(8)->Unit(benchmark::kMillisecond);

void BM_Frame_Zoomed_Ours(benchmark::State& state) {
    runFrames(state, true, true);
}
BENCHMARK(BM_Frame_Zoomed_Ours)->Arg(8)->Unit(benchmark::kMillisecond);

void BM_Frame_Zoomed_Literal(benchmark::State& state) {
    runFrames(state, false, true);
}
BENCHMARK(BM_Frame_Zoomed_Literal)->Arg(8)->Unit(benchmark::kMillisecond);

// After the same stroke, both ways show the same window (to the rounding of composing the layers
// before or after scaling).
bool sameWindow() {
    const auto pts = strokePoints();
    Scene ours(8, true), literal(8, false);
    ours.stroke(pts, true);
    literal.stroke(pts, false);
    std::fprintf(stderr, "bench_frame: paints during the stroke: ours %d, literal %d (of %d moves)\n",
                 ours.paints.count, literal.paints.count, kMoves);
    if (ours.paints.count < kMoves / 2 || literal.paints.count < kMoves / 2)
        return false;
    const QImage a = ours.widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage b = literal.widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    if (a.size() != b.size())
        return false;
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
        }
    std::fprintf(stderr, "bench_frame: largest channel difference between the two windows: %d\n", worst);
    return worst <= 3;
}
} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    Screen::setMainScale(kScale);
    if (!sameWindow()) {
        std::fprintf(stderr, "bench_frame: the two ways do not show the same window\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    auto perMove = [&](const std::string& name) {
        const auto* run = reporter.find(name);
        // CPU time: the steadier measure on a shared machine (both run on this thread).
        return run ? run->GetAdjustedCPUTime() * 1000.0 / kMoves : 0.0; // microseconds
    };
    const double two = perMove("BM_Frame_Ours/2"), eight = perMove("BM_Frame_Ours/8"),
                 many = perMove("BM_Frame_Ours/32"), literal = perMove("BM_Frame_Literal/8");
    if (eight > 0 && literal > 0)
        std::fprintf(
            stderr,
            "bench_frame: per move, 8 layers: literal %.0f us, ours %.0f us: %.1fx cheaper (target 10x)%s\n",
            literal, eight, literal / eight, literal / eight < 10 ? ": BELOW TARGET" : "");
    const double zoomedOurs = perMove("BM_Frame_Zoomed_Ours/8"), zoomedLiteral = perMove("BM_Frame_Zoomed_Literal/8");
    if (zoomedOurs > 0 && zoomedLiteral > 0)
        std::fprintf(stderr,
                     "bench_frame: per move at 400 %% turned 37 degrees, 8 layers: literal %.0f us, ours %.0f us: "
                     "%.1fx cheaper (target 10x)%s\n",
                     zoomedLiteral, zoomedOurs, zoomedLiteral / zoomedOurs,
                     zoomedLiteral / zoomedOurs < 10 ? ": BELOW TARGET" : "");
    if (two > 0 && eight > 0 && many > 0) {
        const double spread = std::max({two, eight, many}) / std::min({two, eight, many});
        std::fprintf(stderr,
                     "bench_frame: ours per move at 2 / 8 / 32 layers: %.0f / %.0f / %.0f us, spread %.2fx "
                     "(at most 1.5x)%s\n",
                     two, eight, many, spread, spread > 1.5 ? ": ABOVE TARGET" : "");
    }
    return 0;
}
