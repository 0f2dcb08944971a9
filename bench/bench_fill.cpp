// The bucket fill on a 2048 x 1536 layer (scale 2) whose open area, about 60%
// of it, is one maze of 3-pixel corridors: our one-pass walk against the
// step-by-step walk as first described (linked pending points, re-pushed
// neighbours, float blend, image <-> byte buffer conversions).
#include "bench/BenchSupport.h"
#include "platform/Log.h"
#include "tests/tools/LiteralFloodFill.h"
#include "tools/FloodFill.h"

#include <QtGui/QGuiApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {
constexpr int kWidth = 2048, kHeight = 1536;
constexpr double kScale = 2;
constexpr int kPitch = 5, kWall = 2; // maze cell pitch and wall thickness, in pixels
const QSizeF kViewSize(kWidth / kScale, kHeight / kScale);
const QPointF kTap(1.25, 1.25); // pixel (2, 2), inside the first cell
const Color kPrimary{0.2, 0.6, 0.9, 1};

// A perfect maze (every cell reachable, by a randomized depth-first search):
// black walls, transparent corridors.
Image mazeLayer() {
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(qRgba(0, 0, 0, 255));
    const int cols = kWidth / kPitch, rows = kHeight / kPitch;
    auto open = [&](int x0, int y0, int x1, int y1) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                image.setPixel(x, y, qRgba(0, 0, 0, 0));
    };
    std::vector<char> seen(size_t(cols) * rows, 0);
    std::vector<std::pair<int, int>> path{{0, 0}};
    seen[0] = 1;
    std::mt19937 rng(7);
    while (!path.empty()) {
        const auto [c, r] = path.back();
        open(c * kPitch + kWall, r * kPitch + kWall, c * kPitch + kPitch - 1, r * kPitch + kPitch - 1);
        std::vector<std::pair<int, int>> next;
        for (const auto& [dc, dr] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const int nc = c + dc, nr = r + dr;
            if (nc >= 0 && nr >= 0 && nc < cols && nr < rows && !seen[size_t(nr) * cols + nc])
                next.push_back({nc, nr});
        }
        if (next.empty()) {
            path.pop_back();
            continue;
        }
        const auto [nc, nr] = next[std::uniform_int_distribution<size_t>(0, next.size() - 1)(rng)];
        seen[size_t(nr) * cols + nc] = 1;
        // Knock out the wall between the two cells.
        if (nc != c) {
            const int x = std::max(c, nc) * kPitch;
            open(x, r * kPitch + kWall, x + kWall - 1, r * kPitch + kPitch - 1);
        } else {
            const int y = std::max(r, nr) * kPitch;
            open(c * kPitch + kWall, y, c * kPitch + kPitch - 1, y + kWall - 1);
        }
        path.push_back({nc, nr});
    }
    image.setDevicePixelRatio(kScale);
    return Image(std::move(image));
}

const Image& layer() {
    static const Image maze = mazeLayer();
    return maze;
}

void BM_FloodFill_Ours(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(FloodFill::floodFillAtPoint(layer(), kTap, kViewSize, kPrimary, 0));
}
BENCHMARK(BM_FloodFill_Ours)->Unit(benchmark::kMillisecond);

// With the fill growing into the rim of the edges it stops at: the maze is all edge.
void BM_FloodFill_Ours_Rim(benchmark::State& state) {
    const FloodFill::Options rim{true};
    for (auto _ : state)
        benchmark::DoNotOptimize(FloodFill::floodFillAtPoint(layer(), kTap, kViewSize, kPrimary, 0, rim));
}
BENCHMARK(BM_FloodFill_Ours_Rim)->Unit(benchmark::kMillisecond);

void BM_FloodFill_Literal(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(LiteralFloodFill::floodFillAtPoint(layer(), kTap, kViewSize, kPrimary, 0));
}
BENCHMARK(BM_FloodFill_Literal)->Unit(benchmark::kMillisecond);

// The floor: one copy of the same layer into a new image, as the fill has to
// make one (allocation and first touch of its pages included).
void BM_Memcpy_Layer(benchmark::State& state) {
    const QImage& source = layer().qimage();
    for (auto _ : state) {
        QImage copy(source.size(), source.format());
        std::memcpy(copy.bits(), source.constBits(), size_t(source.sizeInBytes()));
        benchmark::DoNotOptimize(copy.constBits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Memcpy_Layer)->Unit(benchmark::kMillisecond);

// Both walks must fill the same region (the layer has no faint pixels, so
// also the same pixels), and the region must be the intended size.
bool sameRegion() {
    const Image ours = FloodFill::floodFillAtPoint(layer(), kTap, kViewSize, kPrimary, 0);
    const Image literal = LiteralFloodFill::floodFillAtPoint(layer(), kTap, kViewSize, kPrimary, 0);
    if (!ours.pixelsEqual(literal)) {
        std::fprintf(stderr, "bench_fill: our fill and the literal fill disagree\n");
        return false;
    }
    long filled = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            filled += ours.qimage().pixel(x, y) != layer().qimage().pixel(x, y);
    const double share = double(filled) / (double(kWidth) * kHeight);
    std::fprintf(stderr, "bench_fill: region %ld pixels, %.1f%% of the layer\n", filled, share * 100);
    if (share < 0.5 || share > 0.7) {
        std::fprintf(stderr, "bench_fill: the maze does not cover about 60%% of the layer\n");
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Log::setSink([](const QString&) {}); // one "Iterations" line per run is noise here
    if (!sameRegion())
        return 1;
    benchmark::Initialize(&argc, argv);
    bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto* ours = reporter.find("BM_FloodFill_Ours");
    const auto* literal = reporter.find("BM_FloodFill_Literal");
    if (ours && literal && ours->GetAdjustedRealTime() > 0 && ours->GetAdjustedCPUTime() > 0) {
        // Both run on one thread, so CPU time is the steadier measure on a shared machine.
        const double ratio = literal->GetAdjustedCPUTime() / ours->GetAdjustedCPUTime();
        std::fprintf(
            stderr,
            "bench_fill: literal %.2f ms, ours %.2f ms (CPU): ours is %.1fx faster (wall clock: %.1fx); "
            "target at least 10x%s\n",
            literal->GetAdjustedCPUTime(), ours->GetAdjustedCPUTime(), ratio,
            literal->GetAdjustedRealTime() / ours->GetAdjustedRealTime(), ratio < 10 ? ": BELOW TARGET" : "");
    }
    const auto* copy = reporter.find("BM_Memcpy_Layer");
    if (ours && copy && copy->GetAdjustedCPUTime() > 0) {
        const double times = ours->GetAdjustedCPUTime() / copy->GetAdjustedCPUTime();
        std::fprintf(stderr,
                     "bench_fill: one copy of the layer %.2f ms, our fill %.2f ms (CPU): %.1fx a copy; "
                     "target at most 5x%s\n",
                     copy->GetAdjustedCPUTime(), ours->GetAdjustedCPUTime(), times,
                     times > 5 ? ": ABOVE TARGET" : "");
    }
    const auto* rim = reporter.find("BM_FloodFill_Ours_Rim");
    if (rim && copy && copy->GetAdjustedCPUTime() > 0) {
        const double times = rim->GetAdjustedCPUTime() / copy->GetAdjustedCPUTime();
        std::fprintf(stderr,
                     "bench_fill: growing into the rim, our fill %.2f ms (CPU): %.1fx a copy; target at most 5x%s\n",
                     rim->GetAdjustedCPUTime(), times, times > 5 ? ": ABOVE TARGET" : "");
    }
    return 0;
}
