#include "effects/ImageUtility.h"

#include <opencv2/core.hpp>
#include <algorithm>
#include <cstring>

// The blur's two passes. Each pass adds, for every tap pair, a scaled sum of
// two shifted rows to a row of 32-bit accumulators: long contiguous loops
// that the compiler vectorises (an AVX2 clone is picked at run time). The
// kernel is symmetric, so a pair of taps costs one multiply.
namespace ImageUtility {
namespace {

__attribute__((target_clones("avx2", "default"))) void addPair(uint32_t* acc, const uint8_t* a,
                                                                 const uint8_t* b, uint32_t w, int n) {
    for (int i = 0; i < n; ++i)
        acc[i] += w * uint32_t(a[i] + b[i]);
}

__attribute__((target_clones("avx2", "default"))) void startRow(uint32_t* acc, const uint8_t* a, uint32_t w,
                                                                  int n) {
    for (int i = 0; i < n; ++i)
        acc[i] = w * uint32_t(a[i]);
}

// Rounded division by the kernel's sum, through a multiply by a 32.32
// fixed-point reciprocal (exact for sums below 2^24).
void finishRow(uint8_t* out, const uint32_t* acc, uint32_t divisor, int n) {
    const uint64_t recip = ((uint64_t(1) << 32) + divisor - 1) / divisor;
    const uint32_t half = divisor / 2;
    for (int i = 0; i < n; ++i) {
        uint32_t q = uint32_t((uint64_t(acc[i] + half) * recip) >> 32);
        if (q * divisor > acc[i] + half) // recip rounds up: step back when it overshot
            --q;
        out[i] = uint8_t(std::min<uint32_t>(q, 255));
    }
}

} // namespace

void convolveSeparable(QImage& image, const GaussKernel& kernel) {
    const int r = kernel.radius;
    if (r <= 0 || image.isNull())
        return;
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int W = image.width(), H = image.height(), rowBytes = W * 4;
    const auto* k = kernel.weights.data(); // k[r] is the centre
    const uint32_t div = uint32_t(kernel.divisor);
    image.bits(); // detach here, not inside the parallel passes
    QImage vertical(W, H, QImage::Format_ARGB32_Premultiplied);
    if (vertical.isNull())
        return;
    const QImage& src = image;

    cv::parallel_for_(cv::Range(0, H), [&](const cv::Range& range) {
        std::vector<uint32_t> acc(static_cast<size_t>(rowBytes));
        for (int y = range.start; y < range.end; ++y) {
            startRow(acc.data(), src.constScanLine(y), uint32_t(k[r]), rowBytes);
            for (int j = 1; j <= r; ++j) {
                const uint8_t* up = src.constScanLine(std::max(0, y - j));
                const uint8_t* down = src.constScanLine(std::min(H - 1, y + j));
                addPair(acc.data(), up, down, uint32_t(k[r - j]), rowBytes);
            }
            finishRow(vertical.scanLine(y), acc.data(), div, rowBytes);
        }
    });

    cv::parallel_for_(cv::Range(0, H), [&](const cv::Range& range) {
        std::vector<uint32_t> acc(static_cast<size_t>(rowBytes));
        std::vector<uint8_t> padded(static_cast<size_t>(rowBytes + 8 * r));
        for (int y = range.start; y < range.end; ++y) {
            const uint8_t* line = vertical.constScanLine(y);
            uint8_t* p = padded.data();
            for (int j = 0; j < r; ++j) {
                std::memcpy(p + 4 * j, line, 4);
                std::memcpy(p + 4 * (r + W + j), line + rowBytes - 4, 4);
            }
            std::memcpy(p + 4 * r, line, size_t(rowBytes));
            const uint8_t* centre = p + 4 * r;
            startRow(acc.data(), centre, uint32_t(k[r]), rowBytes);
            for (int j = 1; j <= r; ++j)
                addPair(acc.data(), centre - 4 * j, centre + 4 * j, uint32_t(k[r - j]), rowBytes);
            finishRow(image.scanLine(y), acc.data(), div, rowBytes);
        }
    });
}

} // namespace ImageUtility
