// A slider drag in the adjustment tool on a 2048 x 1536 design: 30 changes
// of the saturation slider. Ours previews each change on the screen-sized
// copy the tool makes once when it opens (the image view on a 768 x 1024
// tablet shows the picture at 756 x 567); the baseline recomputes the
// chain on the full image for every change and scales it to the screen.
// "per_preview_ms" is the time of one preview, to compare with a frame
// (16.7 ms).
#include "bench/BenchSupport.h"
#include "effects/ImageUtility.h"
#include "effects/PXAdjustmentModel.h"

#include <QtCore/QRandomGenerator>
#include <benchmark/benchmark.h>

namespace {

constexpr int kChanges = 30;
const QSize kScreenView(756, 567);

const Image& design() {
    static const Image img = [] {
        QImage q(2048, 1536, QImage::Format_ARGB32_Premultiplied);
        QRandomGenerator rng(5);
        for (int y = 0; y < q.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(q.scanLine(y));
            for (int x = 0; x < q.width(); ++x)
                row[x] = qRgb((x / 8) & 255, (y / 6) & 255, int(rng.bounded(256)));
        }
        return Image(q);
    }();
    return img;
}

PXAdjustmentParams change(int i) {
    PXAdjustmentParams p;
    p.saturation = 0.5 + i / double(kChanges);
    return p;
}

void reportPerPreview(benchmark::State& state) {
    state.counters["per_preview_ms"] =
        benchmark::Counter(double(kChanges) * double(state.iterations()) / 1000.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Preview_Ours(benchmark::State& state) {
    // made once when the tool opens, before any drag
    const Image thumbnail = ImageUtility::resize(design(), kScreenView);
    for (auto _ : state) {
        for (int i = 0; i < kChanges; ++i) {
            Image shown = PXAdjustmentModel::filteredImage(thumbnail, change(i));
            benchmark::DoNotOptimize(shown.qimage().constBits());
        }
    }
    reportPerPreview(state);
}

void BM_Preview_FullSize(benchmark::State& state) {
    for (auto _ : state) {
        for (int i = 0; i < kChanges; ++i) {
            const Image full = PXAdjustmentModel::filteredImage(design(), change(i));
            Image shown = ImageUtility::resize(full, kScreenView);
            benchmark::DoNotOptimize(shown.qimage().constBits());
        }
    }
    reportPerPreview(state);
}

} // namespace

BENCHMARK(BM_Preview_Ours)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Preview_FullSize)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    return bench::runAndCompare(argc, argv, "bench_preview", "BM_Preview_Ours", "BM_Preview_FullSize", 1.0);
}
