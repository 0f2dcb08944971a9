#include "effects/ImageUtility.h"

#include <algorithm>
#include <cstring>
#include <immintrin.h>
#include <opencv2/core.hpp>

// The blur's two passes in exact integer arithmetic. Each output row is the
// sum of the kernel's terms over whole rows: the vertical pass takes the rows
// above and below, the horizontal pass the same row shifted by whole pixels
// (edges extended by padding). The kernel is symmetric, so the two taps at
// the same distance share one multiply. On AVX2 machines sixteen bytes and
// two terms go through one multiply-add.
namespace ImageUtility {
namespace {

// One output row: the centre term k[r] * centre[i] plus, for j = 1..r, the
// pair term k[r - j] * (up_j[i] + down_j[i]). `rows(j)` gives the two
// neighbour rows of term j (j = 0: the centre twice, counted once).
struct RowTerms {
    const uint8_t* centre;
    std::vector<const uint8_t*> up, down; // index j - 1
    const int16_t* k;
    int r;
};

// Rounded division by the kernel's sum through a 32.32 fixed-point
// reciprocal, corrected where the reciprocal overshoots.
inline uint8_t divideRounded(uint32_t sum, uint32_t divisor, uint64_t recip) {
    const uint32_t half = divisor / 2;
    uint32_t q = uint32_t((uint64_t(sum + half) * recip) >> 32);
    if (q * divisor > sum + half)
        --q;
    return uint8_t(std::min<uint32_t>(q, 255));
}

void rowGeneric(uint8_t* out, const RowTerms& t, uint32_t* acc, int n, uint32_t div, uint64_t recip) {
    for (int i = 0; i < n; ++i)
        acc[i] = uint32_t(t.k[t.r]) * t.centre[i];
    for (int j = 1; j <= t.r; ++j) {
        const uint32_t w = uint32_t(t.k[t.r - j]);
        const uint8_t* a = t.up[size_t(j - 1)];
        const uint8_t* b = t.down[size_t(j - 1)];
        for (int i = 0; i < n; ++i)
            acc[i] += w * uint32_t(a[i] + b[i]);
    }
    for (int i = 0; i < n; ++i)
        out[i] = divideRounded(acc[i], div, recip);
}

// AVX2: two terms at a time through a multiply-add of 16-bit pairs. Sixteen
// bytes of a row become sixteen 16-bit sums per term; interleaving the sums
// of two terms and multiplying by their two weights gives 32-bit partial
// sums (per 128-bit half: bytes 0-3 and 8-11 in `lo`, 4-7 and 12-15 in `hi`).
__attribute__((target("avx2"))) inline __m256i widen16(const uint8_t* p) {
    return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}

// Divides eight sums by the kernel's sum, rounded, exactly: a float
// estimate corrected by one step either way (sums stay below 2^24).
__attribute__((target("avx2"))) inline __m256i divideRounded8(__m256i sum, __m256i half, __m256i div,
                                                              __m256 inv) {
    const __m256i x = _mm256_add_epi32(sum, half);
    __m256i q = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_cvtepi32_ps(x), inv));
    const __m256i rem = _mm256_sub_epi32(x, _mm256_mullo_epi32(q, div));
    const __m256i one = _mm256_set1_epi32(1);
    q = _mm256_add_epi32(q, _mm256_and_si256(_mm256_cmpgt_epi32(rem, _mm256_sub_epi32(div, one)), one));
    return _mm256_sub_epi32(q, _mm256_and_si256(_mm256_cmpgt_epi32(_mm256_setzero_si256(), rem), one));
}

__attribute__((target("avx2"))) void rowAvx2(uint8_t* out, const RowTerms& t, uint32_t* acc, int n,
                                             uint32_t div, uint64_t recip) {
    // weights of terms (0, 1), (2, 3), ...; an odd count ends with a zero weight
    const int pairs = (t.r + 2) / 2;
    std::vector<int32_t> w(static_cast<size_t>(pairs));
    for (int p = 0; p < pairs; ++p) {
        const int t0 = 2 * p, t1 = 2 * p + 1;
        const uint16_t w0 = uint16_t(t.k[t.r - t0]);
        const uint16_t w1 = t1 > t.r ? 0 : uint16_t(t.k[t.r - t1]);
        w[size_t(p)] = int32_t((uint32_t(w1) << 16) | w0);
    }
    const __m256i halfv = _mm256_set1_epi32(int(div / 2)), divv = _mm256_set1_epi32(int(div));
    const __m256 inv = _mm256_set1_ps(1.0f / float(div));
    // 64 bytes (one cache line of each row) at a time, sums kept in registers
    constexpr int kBlocks = 4;
    const int chunks = n / (16 * kBlocks);
    for (int c = 0; c < chunks; ++c) {
        const int at = c * 16 * kBlocks;
        __m256i lo[kBlocks], hi[kBlocks];
        for (int b = 0; b < kBlocks; ++b)
            lo[b] = hi[b] = _mm256_setzero_si256();
        for (int p = 0; p < pairs; ++p) {
            const int t0 = 2 * p, t1 = 2 * p + 1;
            const __m256i wv = _mm256_set1_epi32(w[size_t(p)]);
            const uint8_t* a0 = t0 == 0 ? t.centre : t.up[size_t(t0 - 1)];
            const uint8_t* b0 = t0 == 0 ? nullptr : t.down[size_t(t0 - 1)];
            const uint8_t* a1 = t1 > t.r ? nullptr : t.up[size_t(t1 - 1)];
            const uint8_t* b1 = t1 > t.r ? nullptr : t.down[size_t(t1 - 1)];
            for (int b = 0; b < kBlocks; ++b) {
                const int o = at + 16 * b;
                const __m256i s0 = b0 ? _mm256_add_epi16(widen16(a0 + o), widen16(b0 + o)) : widen16(a0 + o);
                const __m256i s1 =
                    a1 ? _mm256_add_epi16(widen16(a1 + o), widen16(b1 + o)) : _mm256_setzero_si256();
                lo[b] = _mm256_add_epi32(lo[b], _mm256_madd_epi16(_mm256_unpacklo_epi16(s0, s1), wv));
                hi[b] = _mm256_add_epi32(hi[b], _mm256_madd_epi16(_mm256_unpackhi_epi16(s0, s1), wv));
            }
        }
        for (int b = 0; b < kBlocks; ++b) {
            // lo holds bytes 0-3 and 8-11, hi 4-7 and 12-15: packing lo with hi restores the order
            const __m256i q16 = _mm256_packus_epi32(divideRounded8(lo[b], halfv, divv, inv),
                                                    divideRounded8(hi[b], halfv, divv, inv));
            const __m256i q8 = _mm256_permute4x64_epi64(_mm256_packus_epi16(q16, q16), 0x08);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at + 16 * b), _mm256_castsi256_si128(q8));
        }
    }
    const int blocks = chunks * kBlocks;
    const int done = blocks * 16;
    if (done < n) {
        RowTerms tail = t;
        tail.centre += done;
        for (size_t j = 0; j < tail.up.size(); ++j) {
            tail.up[j] += done;
            tail.down[j] += done;
        }
        rowGeneric(out + done, tail, acc, n - done, div, recip);
    }
}

using RowFn = void (*)(uint8_t*, const RowTerms&, uint32_t*, int, uint32_t, uint64_t);

RowFn pickRow() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? rowAvx2 : rowGeneric;
}

} // namespace

void convolveSeparable(QImage& image, const GaussKernel& kernel) {
    const int r = kernel.radius;
    if (r <= 0 || image.isNull())
        return;
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    image.bits(); // detach here, not inside the parallel passes
    const int W = image.width(), H = image.height(), rowBytes = W * 4;
    QImage vertical(W, H, QImage::Format_ARGB32_Premultiplied);
    if (vertical.isNull())
        return;
    static const RowFn row = pickRow();
    const uint32_t div = uint32_t(kernel.divisor);
    const uint64_t recip = ((uint64_t(1) << 32) + div - 1) / div;
    const QImage& src = image;

    cv::parallel_for_(cv::Range(0, H), [&](const cv::Range& range) {
        std::vector<uint32_t> acc(static_cast<size_t>(rowBytes));
        RowTerms t{nullptr, std::vector<const uint8_t*>(size_t(r)), std::vector<const uint8_t*>(size_t(r)),
                   kernel.weights.data(), r};
        for (int y = range.start; y < range.end; ++y) {
            t.centre = src.constScanLine(y);
            for (int j = 1; j <= r; ++j) {
                t.up[size_t(j - 1)] = src.constScanLine(std::max(0, y - j));
                t.down[size_t(j - 1)] = src.constScanLine(std::min(H - 1, y + j));
            }
            row(vertical.scanLine(y), t, acc.data(), rowBytes, div, recip);
        }
    });

    cv::parallel_for_(cv::Range(0, H), [&](const cv::Range& range) {
        std::vector<uint32_t> acc(static_cast<size_t>(rowBytes));
        std::vector<uint8_t> padded(static_cast<size_t>(rowBytes + 8 * r));
        RowTerms t{nullptr, std::vector<const uint8_t*>(size_t(r)), std::vector<const uint8_t*>(size_t(r)),
                   kernel.weights.data(), r};
        uint8_t* p = padded.data();
        const uint8_t* centre = p + 4 * r;
        t.centre = centre;
        for (int j = 1; j <= r; ++j) {
            t.up[size_t(j - 1)] = centre - 4 * j;
            t.down[size_t(j - 1)] = centre + 4 * j;
        }
        for (int y = range.start; y < range.end; ++y) {
            const uint8_t* line = vertical.constScanLine(y);
            for (int j = 0; j < r; ++j) {
                std::memcpy(p + 4 * j, line, 4);
                std::memcpy(p + 4 * (r + W + j), line + rowBytes - 4, 4);
            }
            std::memcpy(p + 4 * r, line, size_t(rowBytes));
            row(image.scanLine(y), t, acc.data(), rowBytes, div, recip);
        }
    });
}

} // namespace ImageUtility
