// Panning the map: a frame of our tiled view (tiles drawn once in the background and kept)
// against drawing the whole view from the vector data every frame; and the cost of one
// 512 x 512 tile at city scale. Uses the installed map data.
#include "bench/BenchSupport.h"
#include "maps/MapService.h"
#include "maps/Mercator.h"
#include "maps/ui/MapView.h"

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>
#include <cstdio>

namespace {
constexpr double kLat = 48.8566, kLon = 2.3522, kSpan = 0.2; // a city after a search
const QSize kView(800, 600);

std::shared_ptr<const MapRenderer>& renderer() {
    static std::shared_ptr<const MapRenderer> r;
    return r;
}

void BM_MapPan_Ours(benchmark::State& state) {
    MapView view;
    view.resize(kView);
    view.setRenderer(renderer());
    view.setRegion(kLat, kLon, kSpan, kSpan, false);
    view.show();
    QImage frame(kView, QImage::Format_ARGB32_Premultiplied);
    // let the background draw every tile of the view once (and a margin the pan reaches)
    for (double d : {-0.01, 0.0, 0.01}) {
        view.setRegion(kLat + d, kLon + d, kSpan, kSpan, false);
        view.render(&frame);
        QElapsedTimer t;
        t.start();
        while (!view.isComplete() && t.elapsed() < 60000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    int i = 0;
    for (auto _ : state) {
        const double d = 0.01 * std::sin(++i * 0.1); // a drag back and forth
        view.setRegion(kLat + d, kLon + d, kSpan, kSpan, false);
        view.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
}

void BM_MapPan_Whole(benchmark::State& state) {
    int i = 0;
    for (auto _ : state) {
        const double d = 0.01 * std::sin(++i * 0.1);
        const QRectF region =
            Mercator::regionRect(kLat + d, kLon + d, kSpan, kSpan * kView.width() / kView.height());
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
