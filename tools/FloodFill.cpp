#include "tools/FloodFill.h"

#include "platform/Log.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace {
int byteOf(double component) {
    if (!std::isfinite(component))
        return 0;
    return int(std::clamp(component, 0.0, 1.0) * 255.0); // truncated, as the fill has always done
}

int blendChannel(int p, int r, float x) {
    return int(float(p) * x) + int((1.0f - x) * float(r));
}

// Equal colours have a sum of 0, so one comparison covers "equal or similar".
inline bool similar(QRgb a, QRgb b) {
    const int sum = std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                    std::abs(qBlue(a) - qBlue(b)) + std::abs(qAlpha(a) - qAlpha(b));
    return sum <= FloodFill::kSimilarSum;
}

inline QRgb blend(QRgb pixel, QRgb replacement) {
    const int alpha = qAlpha(pixel);
    if (alpha >= FloodFill::kOpaqueThreshold || alpha == 0) // the mix below gives exactly r for alpha 0
        return replacement;
    const float x = float(alpha) / 255.0f;
    return qRgba(
        blendChannel(qRed(pixel), qRed(replacement), x), blendChannel(qGreen(pixel), qGreen(replacement), x),
        blendChannel(qBlue(pixel), qBlue(replacement), x), blendChannel(alpha, qAlpha(replacement), x));
}

// Pixels with an alpha of 1..100 are the only ones the blend mixes.
inline bool isFaint(QRgb pixel) {
    return unsigned(qAlpha(pixel)) - 1u < unsigned(FloodFill::kOpaqueThreshold - 1);
}

// Sets the bits of the pixels similar to the target (the row's bits start at
// 0) and answers whether any of them is faint. Only the vector loops differ
// between the versions below.
using MarkSimilar = bool (*)(const QRgb* pixels, int width, QRgb target, std::uint64_t* bits);

bool markSimilarTail(const QRgb* pixels, int x, int width, QRgb target, std::uint64_t* bits) {
    bool faint = false;
    for (; x < width; ++x) {
        const bool s = similar(pixels[x], target);
        bits[x >> 6] |= std::uint64_t(s) << (x & 63);
        faint |= s && isFaint(pixels[x]);
    }
    return faint;
}

#if defined(__SSE2__)
bool markSimilarSse2(const QRgb* pixels, int width, QRgb target, std::uint64_t* bits) {
    int x = 0;
    // Four pixels at a time: byte-wise |difference|, summed per pixel.
    const __m128i t = _mm_set1_epi32(int(target));
    const __m128i evenPixels = _mm_set_epi32(0, -1, 0, -1);
    const __m128i limit = _mm_set1_epi32(FloodFill::kSimilarSum + 1);
    const __m128i opaque = _mm_set1_epi32(FloodFill::kOpaqueThreshold);
    const __m128i zero = _mm_setzero_si128();
    __m128i faint = zero;
    for (; x + 4 <= width; x += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + x));
        const __m128i d = _mm_or_si128(_mm_subs_epu8(p, t), _mm_subs_epu8(t, p));
        const __m128i even = _mm_sad_epu8(_mm_and_si128(d, evenPixels), zero);   // sums of pixels 0, 2
        const __m128i odd = _mm_sad_epu8(_mm_andnot_si128(evenPixels, d), zero); // sums of pixels 1, 3
        const __m128i sums = _mm_or_si128(even, _mm_slli_epi64(odd, 32));
        const __m128i isSimilar = _mm_cmplt_epi32(sums, limit);
        const __m128i alpha = _mm_srli_epi32(p, 24);
        faint = _mm_or_si128(faint, _mm_and_si128(isSimilar, _mm_and_si128(_mm_cmpgt_epi32(alpha, zero),
                                                                           _mm_cmplt_epi32(alpha, opaque))));
        const int m = _mm_movemask_ps(_mm_castsi128_ps(isSimilar));
        bits[x >> 6] |= std::uint64_t(m) << (x & 63);
    }
    return markSimilarTail(pixels, x, width, target, bits) || _mm_movemask_epi8(faint) != 0;
}

#if defined(__GNUC__) && defined(__x86_64__)
#define POSTERLY_FILL_AVX2 1
// Eight pixels at a time, where the processor has it.
__attribute__((target("avx2"))) bool markSimilarAvx2(const QRgb* pixels, int width, QRgb target,
                                                     std::uint64_t* bits) {
    int x = 0;
    const __m256i t = _mm256_set1_epi32(int(target));
    const __m256i ones8 = _mm256_set1_epi8(1);
    const __m256i ones16 = _mm256_set1_epi16(1);
    const __m256i limit = _mm256_set1_epi32(FloodFill::kSimilarSum + 1);
    const __m256i opaque = _mm256_set1_epi32(FloodFill::kOpaqueThreshold);
    const __m256i zero = _mm256_setzero_si256();
    __m256i faint = zero;
    // A word of bits (64 pixels) is gathered in a register and stored once.
    for (; x + 64 <= width; x += 64) {
        std::uint64_t word = 0;
        for (int k = 0; k < 64; k += 8) {
            const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels + x + k));
            const __m256i d = _mm256_or_si256(_mm256_subs_epu8(p, t), _mm256_subs_epu8(t, p));
            // Byte pairs, then pairs of pairs: the four channel differences of each pixel summed.
            const __m256i sums = _mm256_madd_epi16(_mm256_maddubs_epi16(d, ones8), ones16);
            const __m256i isSimilar = _mm256_cmpgt_epi32(limit, sums);
            const __m256i alpha = _mm256_srli_epi32(p, 24);
            faint = _mm256_or_si256(
                faint, _mm256_and_si256(isSimilar, _mm256_and_si256(_mm256_cmpgt_epi32(alpha, zero),
                                                                    _mm256_cmpgt_epi32(opaque, alpha))));
            word |= std::uint64_t(unsigned(_mm256_movemask_ps(_mm256_castsi256_ps(isSimilar)))) << k;
        }
        bits[x >> 6] = word;
    }
    return markSimilarTail(pixels, x, width, target, bits) || _mm256_movemask_epi8(faint) != 0;
}
#endif
#endif

MarkSimilar pickMarkSimilar() {
#if defined(POSTERLY_FILL_AVX2)
    if (__builtin_cpu_supports("avx2"))
        return markSimilarAvx2;
#endif
#if defined(__SSE2__)
    return markSimilarSse2;
#else
    return [](const QRgb* pixels, int width, QRgb target, std::uint64_t* bits) {
        return markSimilarTail(pixels, 0, width, target, bits);
    };
#endif
}

// Stage 3 as connected runs. Each row is cut once into runs of pixels
// similar to the target; a run joins every run of the row above that it
// overlaps (corners do not connect) in a union-find over run numbers. Every
// pixel is looked at once and no stack grows, however winding the region.
// The region is the runs whose set is the seed's.
struct Run {
    int x0, x1;
};

struct RunLabels {
    std::vector<Run> runs;
    // Runs of row y: [rowStart[y], rowEnd[y]). A row equal to the one above
    // shares its runs: they are one set straight down.
    std::vector<int> rowStart, rowEnd;
    std::vector<int> parent;         // never larger than the run's own number
    std::vector<std::uint8_t> faint; // row y has a faint similar pixel
    int words = 0;                   // per row of `bits`
    std::vector<std::uint64_t> bits; // the similar pixels, one bit each

    std::uint64_t* rowBits(int y) { return bits.data() + size_t(y) * size_t(words); }

    int find(int i) {
        while (parent[size_t(i)] != i) {
            const int up = parent[size_t(parent[size_t(i)])];
            parent[size_t(i)] = up;
            i = up;
        }
        return i;
    }
    // Joins the run `below` (of the newer row) to the set of `above`.
    void join(int above, int below) {
        if (parent[size_t(below)] == below) { // first contact, the common case in a corridor
            parent[size_t(below)] = find(above);
            return;
        }
        const int ra = find(above), rb = find(below);
        if (ra < rb)
            parent[size_t(rb)] = ra;
        else if (rb < ra)
            parent[size_t(ra)] = rb;
    }
};

// Clears bits x0..x1 of one row.
void clearBits(std::uint64_t* bits, int x0, int x1) {
    const int i0 = x0 >> 6, i1 = x1 >> 6;
    const std::uint64_t first = ~0ULL << (x0 & 63), last = ~0ULL >> (63 - (x1 & 63));
    if (i0 == i1) {
        bits[i0] &= ~(first & last);
        return;
    }
    bits[i0] &= ~first;
    for (int i = i0 + 1; i < i1; ++i)
        bits[i] = 0;
    bits[i1] &= ~last;
}

// Writes the runs of set bits of one row (bits past the width are 0) from
// `out` on, each as its own set; answers how many.
int appendRuns(const std::uint64_t* bits, int words, int width, Run* out, int* parent, int firstId) {
    bool inside = false;
    int start = 0, n = 0;
    std::uint64_t carry = 0;
    for (int i = 0; i < words; ++i) {
        const std::uint64_t w = bits[i];
        // A set bit where a pixel differs from its left neighbour: a run starts or the last one ended.
        std::uint64_t edges = w ^ ((w << 1) | carry);
        carry = w >> 63;
        while (edges) {
            const int x = i * 64 + std::countr_zero(edges);
            edges &= edges - 1;
            if (inside) {
                out[n] = {start, x - 1};
                parent[n] = firstId + n;
                ++n;
            }
            start = x;
            inside = !inside;
        }
    }
    if (inside) {
        out[n] = {start, width - 1};
        parent[n] = firstId + n;
        ++n;
    }
    return n;
}

void labelRuns(const QImage& image, QRgb target, RunLabels& labels) {
    static const MarkSimilar markSimilar = pickMarkSimilar();
    const int w = image.width(), h = image.height();
    const int words = (w + 63) / 64;
    const size_t mostPerRow = size_t(w + 1) / 2;
    labels.words = words;
    labels.bits.assign(size_t(words) * size_t(h), 0);
    labels.rowStart.assign(size_t(h), 0);
    labels.rowEnd.assign(size_t(h), 0);
    labels.faint.assign(size_t(h), 0);
    labels.runs.clear();
    labels.parent.clear();
    int count = 0; // runs so far; the vectors grow ahead of it in large steps
    for (int y = 0; y < h; ++y) {
        std::uint64_t* bits = labels.rowBits(y);
        labels.faint[size_t(y)] =
            markSimilar(reinterpret_cast<const QRgb*>(image.constScanLine(y)), w, target, bits);
        if (y > 0 && std::memcmp(bits, labels.rowBits(y - 1), size_t(words) * 8) == 0) {
            labels.rowStart[size_t(y)] = labels.rowStart[size_t(y) - 1];
            labels.rowEnd[size_t(y)] = labels.rowEnd[size_t(y) - 1];
            continue;
        }
        const int first = count;
        labels.rowStart[size_t(y)] = first;
        if (labels.runs.size() < size_t(first) + mostPerRow) {
            const size_t grown = std::max(labels.runs.size() * 2, size_t(first) + mostPerRow);
            labels.runs.resize(grown);
            labels.parent.resize(grown);
        }
        count += appendRuns(bits, words, w, labels.runs.data() + first, labels.parent.data() + first, first);
        labels.rowEnd[size_t(y)] = count;
        if (y == 0)
            continue;
        // Both rows' runs are sorted: walk them side by side.
        const Run* runs = labels.runs.data();
        for (int i = labels.rowStart[size_t(y) - 1], j = first;
             i < labels.rowEnd[size_t(y) - 1] && j < count;) {
            if (runs[i].x1 < runs[j].x0) {
                ++i;
            } else if (runs[j].x1 < runs[i].x0) {
                ++j;
            } else {
                labels.join(i, j);
                if (runs[i].x1 < runs[j].x1)
                    ++i;
                else
                    ++j;
            }
        }
    }
    labels.runs.resize(size_t(count));
    labels.parent.resize(size_t(count));
}

// One row of stage 4 for a row without faint pixels: every pixel whose bit
// is set takes the replacement, the others are copied, in one branch-free
// pass that also does the row's copy.
using SelectRow = void (*)(const QRgb* src, QRgb* dst, int width, const std::uint64_t* bits,
                           QRgb replacement);

void selectRowPlain(const QRgb* src, QRgb* dst, int width, const std::uint64_t* bits, QRgb replacement) {
    for (int i = 0; i * 64 < width; ++i) {
        const std::uint64_t m = bits[i];
        const int x0 = i * 64, n = std::min(64, width - x0);
        if (m == 0) {
            std::memcpy(dst + x0, src + x0, size_t(n) * 4);
            continue;
        }
        for (int k = 0; k < n; ++k)
            dst[x0 + k] = (m >> k) & 1 ? replacement : src[x0 + k];
    }
}

#if defined(POSTERLY_FILL_AVX2)
__attribute__((target("avx2"))) void selectRowAvx2(const QRgb* src, QRgb* dst, int width,
                                                   const std::uint64_t* bits, QRgb replacement) {
    const __m256i r = _mm256_set1_epi32(int(replacement));
    const __m256i lanes = _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128);
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const int byte = int((bits[x >> 6] >> (x & 63)) & 0xff);
        const __m256i chosen = _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_set1_epi32(byte), lanes), lanes);
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + x));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + x), _mm256_blendv_epi8(p, r, chosen));
    }
    for (; x < width; ++x)
        dst[x] = (bits[x >> 6] >> (x & 63)) & 1 ? replacement : src[x];
}
#endif

SelectRow pickSelectRow() {
#if defined(POSTERLY_FILL_AVX2)
    if (__builtin_cpu_supports("avx2"))
        return selectRowAvx2;
#endif
    return selectRowPlain;
}

// Stage 4: the new image is the old one with every region pixel blended
// once, row by row so each row is copied and blended while in cache. The
// row's mask of similar pixels less the runs outside the region is the
// region's part of the row.
QImage blendRegion(const QImage& image, RunLabels& labels, int root, QRgb replacement, int& count) {
    static const SelectRow selectRow = pickSelectRow();
    QImage out(image.size(), image.format());
    if (out.isNull())
        return out;
    out.setDevicePixelRatio(image.devicePixelRatio());
    const int w = image.width();
    const Run* runs = labels.runs.data();
    int* parent = labels.parent.data();
    count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        QRgb* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        std::uint64_t* bits = labels.rowBits(y);
        for (int i = labels.rowStart[size_t(y)]; i < labels.rowEnd[size_t(y)]; ++i) {
            // Parents only point down and rows go in order, so the parent's parent is its root.
            parent[i] = parent[parent[i]];
            if (parent[i] == root)
                count += runs[i].x1 - runs[i].x0 + 1;
            else
                clearBits(bits, runs[i].x0, runs[i].x1);
        }
        if (!labels.faint[size_t(y)]) {
            selectRow(src, dst, w, bits, replacement);
            continue;
        }
        std::memcpy(dst, src, size_t(w) * 4);
        for (int i = 0; i < labels.words; ++i)
            for (std::uint64_t m = bits[i]; m; m &= m - 1) {
                const int x = i * 64 + std::countr_zero(m);
                dst[x] = blend(src[x], replacement);
            }
    }
    return out;
}
// The optional rim pass: candidates are the pixels next to the region (the region's bits shifted
// one way or the other, in the row or from the rows above and below) that are not in it.
int growRim(QImage& out, const QImage& image, RunLabels& labels, QRgb target, QRgb replacement) {
    const int w = image.width(), h = image.height(), words = labels.words;
    const std::uint64_t lastWord = (w & 63) ? ~0ULL >> (64 - (w & 63)) : ~0ULL;
    int grown = 0;
    for (int y = 0; y < h; ++y) {
        const std::uint64_t* here = labels.rowBits(y);
        const std::uint64_t* up = y > 0 ? labels.rowBits(y - 1) : nullptr;
        const std::uint64_t* down = y + 1 < h ? labels.rowBits(y + 1) : nullptr;
        const QRgb* src = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        QRgb* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int i = 0; i < words; ++i) {
            const std::uint64_t m = here[i];
            const std::uint64_t fromLeft = (m << 1) | (i > 0 ? here[i - 1] >> 63 : 0);
            const std::uint64_t fromRight = (m >> 1) | (i + 1 < words ? here[i + 1] << 63 : 0);
            const std::uint64_t fromUp = up ? up[i] : 0, fromDown = down ? down[i] : 0;
            std::uint64_t near = (fromLeft | fromRight | fromUp | fromDown) & ~m;
            if (i == words - 1)
                near &= lastWord;
            for (; near; near &= near - 1) {
                const int bit = std::countr_zero(near);
                const int x = i * 64 + bit;
                const std::uint64_t b = 1ULL << bit;
                // The edge: the pixel beyond, away from a region neighbour; of several, the one
                // least like the target (a rim pixel at a corner of the region).
                const int dirs[4][3] = {{int((fromLeft & b) != 0), 1, 0},
                                        {int((fromRight & b) != 0), -1, 0},
                                        {int((fromUp & b) != 0), 0, 1},
                                        {int((fromDown & b) != 0), 0, -1}};
                QRgb edge = 0;
                int farthest = -1;
                for (const auto& d : dirs) {
                    const int ex = x + d[1], ey = y + d[2];
                    if (!d[0] || ex < 0 || ex >= w || ey < 0 || ey >= h)
                        continue;
                    const QRgb e = reinterpret_cast<const QRgb*>(image.constScanLine(ey))[ex];
                    const int distance = std::abs(qRed(e) - qRed(target)) + std::abs(qGreen(e) - qGreen(target)) +
                                         std::abs(qBlue(e) - qBlue(target)) + std::abs(qAlpha(e) - qAlpha(target));
                    if (distance > farthest) {
                        farthest = distance;
                        edge = e;
                    }
                }
                if (farthest < 0)
                    continue;
                if (const std::optional<QRgb> c = FloodFill::rimColor(src[x], target, edge, replacement)) {
                    dst[x] = *c;
                    ++grown;
                }
            }
        }
    }
    return grown;
}
} // namespace

std::optional<QRgb> FloodFill::rimColor(QRgb p, QRgb target, QRgb edge, QRgb replacement) {
    if (similar(p, edge))
        return std::nullopt; // the edge itself
    const int pc[4] = {qRed(p), qGreen(p), qBlue(p), qAlpha(p)};
    const int tc[4] = {qRed(target), qGreen(target), qBlue(target), qAlpha(target)};
    const int ec[4] = {qRed(edge), qGreen(edge), qBlue(edge), qAlpha(edge)};
    const int rc[4] = {qRed(replacement), qGreen(replacement), qBlue(replacement), qAlpha(replacement)};
    double along = 0, length = 0;
    for (int c = 0; c < 4; ++c) {
        if (pc[c] < std::min(tc[c], ec[c]) - kRimTolerance || pc[c] > std::max(tc[c], ec[c]) + kRimTolerance)
            return std::nullopt;
        along += double(pc[c] - tc[c]) * (ec[c] - tc[c]);
        length += double(ec[c] - tc[c]) * (ec[c] - tc[c]);
    }
    if (length <= 0)
        return std::nullopt;
    const double share = std::clamp(along / length, 0.0, 1.0); // of the edge in the pixel
    // On the line between the two, not merely inside their box.
    double off = 0;
    for (int c = 0; c < 4; ++c) {
        const double d = pc[c] - (tc[c] + share * (ec[c] - tc[c]));
        off += d * d;
    }
    if (off > 4.0 * kRimTolerance * kRimTolerance)
        return std::nullopt;
    int out[4];
    for (int c = 0; c < 4; ++c)
        out[c] = int(std::lround(rc[c] * (1 - share) + ec[c] * share));
    // Premultiplied: no colour channel above the alpha.
    for (int c = 0; c < 3; ++c)
        out[c] = std::min(out[c], out[3]);
    return qRgba(out[0], out[1], out[2], out[3]);
}

QPoint FloodFill::seedPixel(QPointF point, QSize pixels, QSizeF viewSize) {
    if (pixels.isEmpty() || !(viewSize.width() > 0) || !(viewSize.height() > 0))
        return {-1, -1};
    const double px = std::floor(point.x() * pixels.width() / viewSize.width());
    const double py = std::floor(point.y() * pixels.height() / viewSize.height());
    // The comparisons are false for NaN, so a broken point lands outside too.
    if (!(px >= 0 && px < pixels.width() && py >= 0 && py < pixels.height()))
        return {-1, -1};
    return {int(px), int(py)};
}

QRgb FloodFill::replacementColor(const Color& primary, int transparency) {
    const int a = int((100 - std::clamp(transparency, 0, 100)) / 100.0 * 255.0);
    auto premultiplied = [a](double component) { return byteOf(component) * a / 255; };
    return qRgba(premultiplied(primary.red), premultiplied(primary.green), premultiplied(primary.blue), a);
}

bool FloodFill::isColorsSimilar(QRgb a, QRgb b) {
    return similar(a, b);
}

QRgb FloodFill::blendColor(QRgb pixel, QRgb replacement) {
    return blend(pixel, replacement);
}

int FloodFill::floodfill(QImage& image, QPoint seed, QRgb replacement, const Options& options) {
    if (image.isNull() || !image.valid(seed))
        return 0;
    if (image.format() != QImage::Format_ARGB32_Premultiplied) {
        const double scale = image.devicePixelRatio();
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(scale);
    }
    const QRgb target = image.pixel(seed);
    if (isColorsSimilar(target, replacement))
        return 0;
    RunLabels labels;
    labelRuns(image, target, labels);
    int root = -1;
    for (int i = labels.rowStart[size_t(seed.y())]; i < labels.rowEnd[size_t(seed.y())]; ++i)
        if (labels.runs[size_t(i)].x0 <= seed.x() && seed.x() <= labels.runs[size_t(i)].x1)
            root = labels.find(i);
    if (root < 0)
        return 0; // cannot happen: the seed is similar to itself
    int count = 0;
    QImage out = blendRegion(image, labels, root, replacement, count);
    if (out.isNull())
        return 0; // no memory for the result: leave the image as it was
    if (options.growRim)
        growRim(out, image, labels, target, replacement);
    image = std::move(out);
    Log::write(QString::asprintf("Iterations: %d", count));
    return count;
}

Image FloodFill::floodFillAtPoint(const Image& layer, QPointF point, QSizeF viewSize, const Color& primary,
                                  int transparency, const Options& options) {
    if (layer.isNull())
        return layer;
    const QPoint seed = seedPixel(point, layer.pixelSize(), viewSize);
    if (seed.x() < 0)
        return layer;
    QImage pixels = layer.qimage(); // the fill makes a new image; the layer's is only read
    if (floodfill(pixels, seed, replacementColor(primary, transparency), options) == 0)
        return layer;
    return Image(std::move(pixels));
}

Image FloodFill::fillEmptyLayer(QSizeF viewSize, double scale, const Color& primary) {
    Image image = Image::blank(viewSize, scale);
    if (!image.isNull())
        image.qimage().fill(primary.toQColor());
    return image;
}
