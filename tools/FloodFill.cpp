#include "tools/FloodFill.h"

#include "platform/Log.h"
#include "tools/BitRows.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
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

// Sets the bits of the pixels similar to the target (the row's bits start at 0).
void markSimilar(const QRgb* pixels, int width, QRgb target, std::uint64_t* bits) {
    int x = 0;
#if defined(__SSE2__)
    // Four pixels at a time: byte-wise |difference|, summed per pixel.
    const __m128i t = _mm_set1_epi32(int(target));
    const __m128i evenPixels = _mm_set_epi32(0, -1, 0, -1);
    const __m128i limit = _mm_set1_epi32(FloodFill::kSimilarSum + 1);
    const __m128i zero = _mm_setzero_si128();
    for (; x + 4 <= width; x += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + x));
        const __m128i d = _mm_or_si128(_mm_subs_epu8(p, t), _mm_subs_epu8(t, p));
        const __m128i even = _mm_sad_epu8(_mm_and_si128(d, evenPixels), zero);   // sums of pixels 0, 2
        const __m128i odd = _mm_sad_epu8(_mm_andnot_si128(evenPixels, d), zero); // sums of pixels 1, 3
        const __m128i sums = _mm_or_si128(even, _mm_slli_epi64(odd, 32));
        const int m = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmplt_epi32(sums, limit)));
        bits[x >> 6] |= std::uint64_t(m) << (x & 63);
    }
#endif
    for (; x < width; ++x)
        bits[x >> 6] |= std::uint64_t(similar(pixels[x], target)) << (x & 63);
}

// Stage 3. `open` holds, for each row from the walk's first look at it, the
// pixels of the untouched image that are similar to the target and not yet
// in the region; `region` receives the region. A pixel leaves `open` when it
// joins, so none joins twice and the walk always ends.
void walkRegion(const QImage& image, QPoint seed, BitRows& open, BitRows& region,
                std::vector<std::uint8_t>& rowReady) {
    const int h = image.height();
    const QRgb target = image.pixel(seed);
    auto prepareRow = [&](int y) {
        if (!rowReady[size_t(y)]) {
            markSimilar(reinterpret_cast<const QRgb*>(image.constScanLine(y)), image.width(), target,
                        open.row(y));
            rowReady[size_t(y)] = 1;
        }
    };
    // A run joins the region the moment it is found, so each is taken once and
    // never looked up again; the stack holds runs whose neighbours are unseen.
    struct Run {
        int y, x0, x1;
    };
    auto take = [&](int y, int x) {
        const Run run{y, open.runStart(x, y), open.runEnd(x, y)};
        open.clear(y, run.x0, run.x1);
        region.set(y, run.x0, run.x1);
        return run;
    };
    prepareRow(seed.y());
    std::vector<Run> pending{take(seed.y(), seed.x())};
    while (!pending.empty()) {
        const Run run = pending.back();
        pending.pop_back();
        // Only pixels straight above or below the run touch it: corners do not connect.
        for (const int ny : {run.y - 1, run.y + 1}) {
            if (ny < 0 || ny >= h)
                continue;
            prepareRow(ny);
            for (int nx = open.nextSet(ny, run.x0, run.x1); nx <= run.x1;) {
                const Run found = take(ny, nx);
                pending.push_back(found);
                nx = open.nextSet(ny, found.x1 + 1, run.x1);
            }
        }
    }
}

// Pixels with an alpha of 1..100 are the only ones the blend mixes.
inline bool isFaint(QRgb pixel) {
    return unsigned(qAlpha(pixel)) - 1u < unsigned(FloodFill::kOpaqueThreshold - 1);
}

// Stage 4 over one run of region pixels. Most runs hold no faint pixel and
// become the replacement whole; the test and the fill are plain loops without
// branches, which the compiler turns into vector code.
void blendSpan(const QRgb* src, QRgb* dst, int n, QRgb replacement) {
    unsigned faint = 0;
    for (int i = 0; i < n; ++i)
        faint |= unsigned(isFaint(src[i]));
    if (!faint) {
        std::fill(dst, dst + n, replacement);
        return;
    }
    for (int i = 0; i < n; ++i)
        dst[i] = blend(src[i], replacement);
}

// Stage 4: the new image is the old one with every region pixel blended
// once, row by row so each row is copied and blended while in cache.
QImage blendRegion(const QImage& image, const BitRows& region, const std::vector<std::uint8_t>& rowReady,
                   QRgb replacement, int& count) {
    QImage out(image.size(), image.format());
    if (out.isNull())
        return out;
    out.setDevicePixelRatio(image.devicePixelRatio());
    const int w = image.width();
    const size_t rowBytes = size_t(w) * 4;
    count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        QRgb* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        std::memcpy(dst, src, rowBytes);
        if (!rowReady[size_t(y)])
            continue;
        for (int x0 = region.nextSet(y, 0, w - 1); x0 < w; x0 = region.nextSet(y, x0, w - 1)) {
            const int x1 = region.runEnd(x0, y);
            blendSpan(src + x0, dst + x0, x1 - x0 + 1, replacement);
            count += x1 - x0 + 1;
            x0 = x1 + 1;
        }
    }
    return out;
}
} // namespace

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

int FloodFill::floodfill(QImage& image, QPoint seed, QRgb replacement) {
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
    const QSize size = image.size();
    BitRows open(size.width(), size.height()), region(size.width(), size.height());
    std::vector<std::uint8_t> rowReady(size_t(size.height()), 0);
    walkRegion(image, seed, open, region, rowReady);
    int count = 0;
    QImage out = blendRegion(image, region, rowReady, replacement, count);
    if (out.isNull())
        return 0; // no memory for the result: leave the image as it was
    image = std::move(out);
    Log::write(QString::asprintf("Iterations: %d", count));
    return count;
}

Image FloodFill::floodFillAtPoint(const Image& layer, QPointF point, QSizeF viewSize, const Color& primary,
                                  int transparency) {
    if (layer.isNull())
        return layer;
    const QPoint seed = seedPixel(point, layer.pixelSize(), viewSize);
    if (seed.x() < 0)
        return layer;
    QImage pixels = layer.qimage(); // the fill makes a new image; the layer's is only read
    if (floodfill(pixels, seed, replacementColor(primary, transparency)) == 0)
        return layer;
    return Image(std::move(pixels));
}

Image FloodFill::fillEmptyLayer(QSizeF viewSize, double scale, const Color& primary) {
    Image image = Image::blank(viewSize, scale);
    if (!image.isNull())
        image.qimage().fill(primary.toQColor());
    return image;
}
