// Encoding a 2048 x 1536 layer picture as PNG: our encoder (fast filter, one
// deflate call) against Qt's default writer, on three kinds of layer: one
// covered in pen strokes, a photo, and an empty one. Reports time and bytes
// for each; before the runs, the settings the encoder could use are swept
// once on every layer (time and size against Qt's) to show why the chosen
// one was picked. Every file must decode to the pixels Qt's own file gives.
#include "bench/BenchSupport.h"
#include "platform/PngEncoder.h"

#include <QtCore/QBuffer>
#include <QtCore/QElapsedTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QImageWriter>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <string>

namespace {
// At 4 bytes a pixel, one layer holds 2048 × 1536 × 4 = 12,582,912 bytes of raw pixels, which
// every encoder below must compress.
constexpr int kWidth = 2048, kHeight = 1536;

// Two hundred antialiased pen strokes of many colours, widths and opacities.
QImage strokeLayer() {
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A fixed seed draws the same two hundred strokes on every run, so byte counts and times can
    // be compared from run to run.
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> x(0, kWidth), y(0, kHeight), unit(0, 1);
    for (int i = 0; i < 200; ++i) {
        QPainterPath path(QPointF(x(rng), y(rng)));
        for (int k = 0; k < 3; ++k)
            path.cubicTo(QPointF(x(rng), y(rng)), QPointF(x(rng), y(rng)), QPointF(x(rng), y(rng)));
        // Alpha falls between 0.4 and 1.0, so many pixels in this premultiplied image are partly
        // transparent, which an encoder must keep exactly.
        QColor c = QColor::fromHsvF(float(unit(rng)), 0.8f, 0.9f, float(0.4 + 0.6 * unit(rng)));
        // Pen widths run from 2 to 32 pixels.
        p.setPen(QPen(c, 2 + 30 * unit(rng), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(path);
    }
    p.end();
    return image;
}

// A photo-like picture: soft light and shapes with sensor noise, opaque.
QImage photoLayer() {
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, kHeight);
    sky.setColorAt(0, QColor(70, 120, 190));
    sky.setColorAt(0.6, QColor(210, 190, 160));
    sky.setColorAt(1, QColor(60, 80, 40));
    // The gradient fills the whole rectangle, so every pixel of the otherwise unfilled image is
    // written before anything else reads it.
    p.fillRect(image.rect(), sky);
    p.setRenderHint(QPainter::Antialiasing);
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int i = 0; i < 60; ++i) {
        // Each soft shape has a radius of 50 to 350 pixels and fades to transparent at its edge.
        QRadialGradient g(QPointF(unit(rng) * kWidth, unit(rng) * kHeight), 50 + 300 * unit(rng));
        g.setColorAt(0, QColor::fromHsvF(float(unit(rng)), 0.5f, 0.8f, 0.7f));
        g.setColorAt(1, Qt::transparent);
        p.fillRect(image.rect(), g);
    }
    p.end();
    // The noise draws from the same generator that placed the shapes, so the whole picture is
    // still fixed by seed 5; its standard deviation of 3 is drawn anew for each channel of each
    // pixel.
    std::normal_distribution<double> noise(0, 3);
    for (int y = 0; y < kHeight; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            // Rounding can push a channel out of range, for example 254 + 2.6 rounds to 257 and is
            // clamped to 255.
            auto jitter = [&](int c) { return std::clamp(int(std::lround(c + noise(rng))), 0, 255); };
            // qRgb sets alpha to 255, and with full alpha the premultiplied and straight values
            // are equal, so the layer stays opaque and valid.
            row[x] = qRgb(jitter(qRed(row[x])), jitter(qGreen(row[x])), jitter(qBlue(row[x])));
        }
    }
    return image;
}

QImage emptyLayer() {
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

const QImage& layer(int kind) {
    // The three layers are drawn on the first call and then shared by the check, the sweep and
    // every benchmark; kind must be 0, 1 or 2, as the index is not checked.
    static const QImage layers[] = {strokeLayer(), photoLayer(), emptyLayer()};
    return layers[kind];
}
// These labels follow the order of the layers array above.
const char* const kKinds[] = {"strokes", "photo", "empty"};

QByteArray encodeWithQt(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The writer is left at its default settings, which is the baseline every result is compared
    // with.
    QImageWriter writer(&buffer, "png");
    writer.write(image);
    return bytes;
}

void BM_Png_Ours(benchmark::State& state) {
    const QImage& image = layer(int(state.range(0)));
    qsizetype bytes = 0;
    for (auto _ : state)
        bytes = PngEncoder::encode(image).size();
    state.counters["bytes"] = double(bytes);
    state.SetLabel(kKinds[state.range(0)]);
}
// DenseRange registers BM_Png_Ours/0, /1 and /2, the names main looks up afterwards.
BENCHMARK(BM_Png_Ours)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_Png_Qt(benchmark::State& state) {
    const QImage& image = layer(int(state.range(0)));
    qsizetype bytes = 0;
    for (auto _ : state)
        bytes = encodeWithQt(image).size();
    state.counters["bytes"] = double(bytes);
    state.SetLabel(kKinds[state.range(0)]);
}
BENCHMARK(BM_Png_Qt)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

bool decodesAsQtsFileDoes() {
    for (int kind = 0; kind < 3; ++kind) {
        const QImage ours = QImage::fromData(PngEncoder::encode(layer(kind)), "png");
        const QImage qt = QImage::fromData(encodeWithQt(layer(kind)), "png");
        if (ours.isNull() ||
            ours.convertToFormat(QImage::Format_ARGB32) != qt.convertToFormat(QImage::Format_ARGB32)) {
            std::fprintf(stderr, "bench_png: our %s file does not decode to Qt's pixels\n", kKinds[kind]);
            return false;
        }
    }
    return true;
}

double millisecondsFor(const std::function<void()>& work) {
    // Starting far above any real time means the first run always replaces it; the best of three
    // leaves out runs slowed by other work on the machine.
    double best = 1e30;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        best = std::min(best, double(t.nsecsElapsed()) / 1e6);
    }
    return best;
}

// The candidates, each against Qt's default, once (best of three).
void sweepSettings() {
    using PngEncoder::Filter;
    const std::pair<Filter, const char*> filters[] = {
        {Filter::None, "none"}, {Filter::Sub, "sub"}, {Filter::Up, "up"}, {Filter::Adaptive, "adaptive"}};
    for (int kind = 0; kind < 3; ++kind) {
        const QImage& image = layer(kind);
        QByteArray qt;
        // Qt's time is measured once for each layer and serves as the reference for all twenty
        // candidates on that layer.
        const double qtMs = millisecondsFor([&] { qt = encodeWithQt(image); });
        std::fprintf(stderr, "bench_png sweep, %s layer: Qt %.1f ms, %lld bytes\n", kKinds[kind], qtMs,
                     static_cast<long long>(qt.size()));
        // Five levels times four filters gives 20 candidates for each layer, 60 in all, and each
        // is run three times.
        for (const int level : {1, 2, 3, 4, 6}) {
            for (const auto& [filter, name] : filters) {
                QByteArray ours;
                const double ms = millisecondsFor([&] { ours = PngEncoder::encode(image, {level, filter}); });
                // For example, Qt at 90 ms and a candidate at 15 ms prints 6.0x faster.
                std::fprintf(stderr, "  level %d %-8s %7.1f ms (%5.1fx faster) %9lld bytes (%.2fx Qt's)\n",
                             level, name, ms, qtMs / ms, static_cast<long long>(ours.size()),
                             double(ours.size()) / double(qt.size()));
            }
        }
    }
}
} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The pixel check runs before any timing and exits with 1 on a mismatch, so no times are
    // reported for wrong output.
    if (!decodesAsQtsFileDoes())
        return 1;
    benchmark::Initialize(&argc, argv);
    // The sweep encodes each layer 63 times with Qt's writer and our encoder together, so it runs
    // only when asked for.
    if (qEnvironmentVariableIsSet("POSTERLY_PNG_SWEEP"))
        sweepSettings();
    bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (int kind = 0; kind < 3; ++kind) {
        const auto* ours = reporter.find("BM_Png_Ours/" + std::to_string(kind));
        const auto* qt = reporter.find("BM_Png_Qt/" + std::to_string(kind));
        // A run can be missing, for example when a benchmark filter leaves it out; a zero time
        // would make the speed ratio a division by zero.
        if (!ours || !qt || ours->GetAdjustedCPUTime() <= 0)
            continue;
        // For example, 1.2 MB from ours against 1.0 MB from Qt gives 1.20x, which is within the
        // 1.5x limit.
        const double size = double(ours->counters.at("bytes")) / double(qt->counters.at("bytes"));
        std::fprintf(stderr,
                     "bench_png: %s layer: Qt %.1f ms %.0f bytes, ours %.1f ms %.0f bytes: %.1fx faster, "
                     "%.2fx the size (at most 1.5x)%s\n",
                     kKinds[kind], qt->GetAdjustedCPUTime(), double(qt->counters.at("bytes")),
                     ours->GetAdjustedCPUTime(), double(ours->counters.at("bytes")),
                     qt->GetAdjustedCPUTime() / ours->GetAdjustedCPUTime(), size,
                     size > 1.5 ? ": TOO LARGE" : "");
    }
    return 0;
}
