// The editor's Gaussian blur at level 0.5 on a 2048 x 1536 picture: our
// integer kernel against OpenCV's GaussianBlur with the same sigma and
// kernel size. Both blur premultiplied 8-bit RGBA with extended edges.
#include "bench/BenchSupport.h"
#include "effects/ImageUtility.h"

#include <QtCore/QRandomGenerator>
#include <benchmark/benchmark.h>
#include <opencv2/imgproc.hpp>

namespace {

QImage picture() {
    QImage img(2048, 1536, QImage::Format_ARGB32_Premultiplied);
    QRandomGenerator rng(3);
    for (int y = 0; y < img.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            row[x] = qRgb((x / 7 + y / 5) & 255, int(rng.bounded(256)), (x * y / 97) & 255);
    }
    return img;
}

const QImage& source() {
    static const QImage img = picture();
    return img;
}

void BM_GaussBlur_Ours(benchmark::State& state) {
    const Image in(source());
    for (auto _ : state) {
        Image out = ImageUtility::gaussBlur(in, 0.5);
        benchmark::DoNotOptimize(out.qimage().constBits());
    }
}

void BM_GaussBlur_OpenCV(benchmark::State& state) {
    const auto k = ImageUtility::gaussKernel(0.5, QSizeF(source().size()));
    const int n = 2 * k.radius + 1;
    for (auto _ : state) {
        QImage copy = source().copy(); // ours decodes a copy too
        cv::Mat m(copy.height(), copy.width(), CV_8UC4, copy.bits(), size_t(copy.bytesPerLine()));
        cv::Mat out;
        cv::GaussianBlur(m, out, cv::Size(n, n), k.sigma, k.sigma, cv::BORDER_REPLICATE);
        benchmark::DoNotOptimize(out.data);
    }
}

} // namespace

BENCHMARK(BM_GaussBlur_Ours)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GaussBlur_OpenCV)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    return bench::runAndCompare(argc, argv, "bench_blur", "BM_GaussBlur_Ours", "BM_GaussBlur_OpenCV", 1.0);
}
