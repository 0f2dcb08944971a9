// Panning the map: a frame of our tiled view while it is dragged (tiles drawn once in the
// background and kept) against drawing the whole view from the vector data every frame; and the cost of one
// 512 x 512 tile at city scale. Uses the installed map data.
#include "bench/BenchSupport.h"
#include "maps/MapService.h"
#include "maps/Mercator.h"
#include "maps/ui/MapView.h"

#include <QtCore/QElapsedTimer>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <cstdio>

namespace {
constexpr double kLat = 48.8566, kLon = 2.3522, kSpan = 0.2; // a city after a search
const QSize kView(800, 600);

std::shared_ptr<const MapRenderer>& renderer() {
    static std::shared_ptr<const MapRenderer> r;
    return r;
}

// A drag back and forth over about two views: at most 8 pixels a frame, the pace of a
// brisk drag at 60 frames a second.
QPointF dragOffset(int frame) {
    return {400 * std::sin(frame * 0.02), 200 * std::sin(frame * 0.013)};
}

void sendMouse(QWidget& view, QEvent::Type type, QPointF at) {
    QMouseEvent e(type, at, view.mapToGlobal(at), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &e);
}

void BM_MapPan_Ours(benchmark::State& state) {
    MapView view;
    view.resize(kView);
    view.setRenderer(renderer());
    view.show();
    QImage frame(kView, QImage::Format_ARGB32_Premultiplied);
    // let the background draw every tile the drag reaches once
    view.setRegion(kLat, kLon, kSpan, kSpan, false);
    const QPointF start(kView.width() / 2.0, kView.height() / 2.0);
    for (int x = -2; x <= 2; ++x)
        for (int y = -1; y <= 1; ++y) {
            view.setRegion(kLat, kLon, kSpan, kSpan, false);
            sendMouse(view, QEvent::MouseButtonPress, start);
            sendMouse(view, QEvent::MouseMove, start + QPointF(x * 200, y * 200));
            sendMouse(view, QEvent::MouseButtonRelease, start + QPointF(x * 200, y * 200));
            view.render(&frame);
            QElapsedTimer t;
            t.start();
            while (!view.isComplete() && t.elapsed() < 60000)
                QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    view.setRegion(kLat, kLon, kSpan, kSpan, false);
    sendMouse(view, QEvent::MouseButtonPress, start);
    int i = 0;
    for (auto _ : state) {
        sendMouse(view, QEvent::MouseMove, start + dragOffset(++i));
        view.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
    sendMouse(view, QEvent::MouseButtonRelease, start + dragOffset(i));
}

void BM_MapPan_Whole(benchmark::State& state) {
    // the view's region after the search, at the view's scale
    const QRectF searched = Mercator::regionRect(kLat, kLon, kSpan, kSpan);
    const double scale = std::min(kView.width() / searched.width(), kView.height() / searched.height());
    const QSizeF size(kView.width() / scale, kView.height() / scale);
    const QRectF view(Mercator::project(kLat, kLon) - QPointF(size.width(), size.height()) / 2, size);
    int i = 0;
    for (auto _ : state) {
        const QRectF region = view.translated(-dragOffset(++i) / scale);
        QImage frame = renderer()->render(region, kView, MapStyle::Standard);
        benchmark::DoNotOptimize(frame.constBits());
    }
}

void BM_MapTile_City(benchmark::State& state) {
    const auto style = MapStyle(state.range(0));
    const QRectF region = Mercator::regionRect(kLat, kLon, kSpan, kSpan);
    for (auto _ : state) {
        QImage tile = renderer()->render(region, QSize(512, 512), style, false);
        benchmark::DoNotOptimize(tile.constBits());
    }
}
} // namespace

BENCHMARK(BM_MapPan_Ours)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MapPan_Whole)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MapTile_City)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bool loaded = false;
    MapService::whenLoaded([&](const MapService::Data& data) {
        renderer() = data.renderer;
        loaded = true;
    });
    while (!loaded)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto* ours = reporter.find("BM_MapPan_Ours");
    const auto* whole = reporter.find("BM_MapPan_Whole");
    if (ours && whole && ours->GetAdjustedRealTime() > 0) {
        const double ratio = whole->GetAdjustedRealTime() / ours->GetAdjustedRealTime();
        std::fprintf(stderr,
                     "bench_map: whole view %.2f ms, from cached tiles %.2f ms per pan frame: %.1fx; target "
                     "at least 10x%s\n",
                     whole->GetAdjustedRealTime(), ours->GetAdjustedRealTime(), ratio,
                     ratio < 10 ? ": BELOW TARGET" : "");
    }
    return 0;
}
