#include "tools/FloodFill.h"

#include "platform/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <vector>

namespace {
struct Span {
    int y, x0, x1; // inclusive
};

int byteOf(double component) {
    if (!std::isfinite(component))
        return 0;
    return int(std::clamp(component, 0.0, 1.0) * 255.0); // truncated, as the fill has always done
}

int blendChannel(int p, int r, float x) { return int(float(p) * x) + int((1.0f - x) * float(r)); }

// Stage 3: the region as horizontal spans, judged on the pixels as they are
// (nothing is written while walking).
std::vector<Span> regionSpans(const QImage& image, QPoint seed) {
    const int w = image.width(), h = image.height();
    const QRgb target = reinterpret_cast<const QRgb*>(image.constScanLine(seed.y()))[seed.x()];
    std::vector<std::uint8_t> visited(size_t(w) * size_t(h), 0);
    std::vector<Span> spans;
    std::vector<QPoint> pending{seed};
    auto row = [&](int y) { return reinterpret_cast<const QRgb*>(image.constScanLine(y)); };
    auto open = [&](const QRgb* pixels, const std::uint8_t* seen, int x) {
        return !seen[x] && FloodFill::isColorsSimilar(pixels[x], target);
    };
    while (!pending.empty()) {
        const QPoint p = pending.back();
        pending.pop_back();
        const int y = p.y();
        const QRgb* pixels = row(y);
        std::uint8_t* seen = visited.data() + size_t(y) * size_t(w);
        if (seen[p.x()])
            continue; // reached along another path meanwhile
        int x0 = p.x(), x1 = p.x();
        while (x0 > 0 && open(pixels, seen, x0 - 1))
            --x0;
        while (x1 < w - 1 && open(pixels, seen, x1 + 1))
            ++x1;
        std::memset(seen + x0, 1, size_t(x1 - x0 + 1));
        spans.push_back({y, x0, x1});
        // Only pixels straight above or below the span touch it: corners do not connect.
        for (const int ny : {y - 1, y + 1}) {
            if (ny < 0 || ny >= h)
                continue;
            const QRgb* next = row(ny);
            const std::uint8_t* nextSeen = visited.data() + size_t(ny) * size_t(w);
            bool inRun = false;
            for (int x = x0; x <= x1; ++x) {
                const bool o = open(next, nextSeen, x);
                if (o && !inRun)
                    pending.push_back(QPoint(x, ny));
                inRun = o;
            }
        }
    }
    return spans;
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
    if (a == b)
        return true;
    const int sum = std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) +
                    std::abs(qAlpha(a) - qAlpha(b));
    return sum <= kSimilarSum;
}

QRgb FloodFill::blendColor(QRgb pixel, QRgb replacement) {
    const int alpha = qAlpha(pixel);
    if (alpha >= kOpaqueThreshold)
        return replacement;
    const float x = float(alpha) / 255.0f;
    return qRgba(blendChannel(qRed(pixel), qRed(replacement), x),
                 blendChannel(qGreen(pixel), qGreen(replacement), x),
                 blendChannel(qBlue(pixel), qBlue(replacement), x),
                 blendChannel(alpha, qAlpha(replacement), x));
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
    const std::vector<Span> spans = regionSpans(image, seed);
    int count = 0;
    for (const Span& s : spans) {
        QRgb* pixels = reinterpret_cast<QRgb*>(image.scanLine(s.y));
        for (int x = s.x0; x <= s.x1; ++x)
            pixels[x] = blendColor(pixels[x], replacement);
        count += s.x1 - s.x0 + 1;
    }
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
    QImage pixels = layer.qimage(); // shares until the first write, which copies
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
