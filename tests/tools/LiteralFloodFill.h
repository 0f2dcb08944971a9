#pragma once
#include "platform/Color.h"
#include "platform/Image.h"

#include <QtGui/QPainter>
#include <cmath>
#include <cstdlib>
#include <cstring>

// The bucket fill written step by step the way it was first described: the
// layer image drawn into an RGBA byte buffer, a last-in first-out stack of
// linked pending points, colour records of four ints, neighbours pushed
// again whenever a pixel is popped, the float blend, an iteration cap of
// 20 x width x height pops, and the buffer turned back into an image.
//
// It is the baseline of bench_fill and the reference of the differential
// test. Where no region pixel has an alpha between 1 and 100 it fills the
// same pixels as FloodFill; otherwise it may blend a pixel several times and
// stop at the cap. For alpha 1..100 it uses FloodFill's alpha rule so the two
// can be compared.
namespace LiteralFloodFill {

struct ColorRecord {
    int r, g, b, a;
};

struct PendingPoint {
    int x, y;
    PendingPoint* next;
};

inline unsigned int mkcolor(int r, int g, int b, int a) {
    return (unsigned(r & 0xff) << 24) | (unsigned(g & 0xff) << 16) | (unsigned(b & 0xff) << 8) |
           unsigned(a & 0xff);
}

inline ColorRecord imkcolor(unsigned int c) {
    return {int((c >> 24) & 0xff), int((c >> 16) & 0xff), int((c >> 8) & 0xff), int(c & 0xff)};
}

inline int getIndex(int x, int y, int w) {
    return (x + y * w) * 4;
}

inline ColorRecord getColorForIndex(int index, const unsigned char* image) {
    return {image[index], image[index + 1], image[index + 2], image[index + 3]};
}

inline ColorRecord getColorForXY(int x, int y, const unsigned char* image, int w) {
    return getColorForIndex(getIndex(x, y, w), image);
}

inline bool isColorsSimilar(ColorRecord a, ColorRecord b) {
    return (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) + std::abs(a.a - b.a)) * 0.25 <=
           25;
}

inline bool compareColor(ColorRecord a, ColorRecord b) {
    if (a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a)
        return true;
    return isColorsSimilar(a, b);
}

inline bool compareColorForPoint(int x, int y, const unsigned char* image, int w, int h, ColorRecord target) {
    if (x < 0 || y < 0 || x >= w || y >= h)
        return false;
    return compareColor(getColorForXY(x, y, image, w), target);
}

inline int getBlendingAlpha(ColorRecord pixel, ColorRecord target) {
    if (compareColor(pixel, target))
        return pixel.a;
    return pixel.a > 100 ? 0 : pixel.a;
}

inline ColorRecord blendColor(ColorRecord p, ColorRecord r, int a) {
    if (a >= 101)
        return r;
    const float x = float(a) / 255.0f;
    auto mix = [x](int pc, int rc) { return int(float(pc) * x) + int((1.0f - x) * float(rc)); };
    return {mix(p.r, r.r), mix(p.g, r.g), mix(p.b, r.b), mix(p.a, r.a)};
}

// Answers the number of pops (the value the log line reports), -1 when the
// walk does not start.
inline int floodfill(int x, int y, unsigned char* image, int w, int h, unsigned int origIntColor,
                     unsigned int replacementIntColor) {
    const ColorRecord target = imkcolor(origIntColor);
    const ColorRecord repl = imkcolor(replacementIntColor);
    if (compareColor(target, repl))
        return -1;
    if (x < 0 || y < 0 || x >= w || y >= h)
        return -1;
    PendingPoint* stack = new PendingPoint{x, y, nullptr};
    int i = 0;
    const long long cap = 20LL * w * h;
    while (stack) {
        PendingPoint* top = stack;
        stack = top->next;
        const int px = top->x, py = top->y;
        delete top;
        const ColorRecord pixel = getColorForXY(px, py, image, w);
        if (compareColor(pixel, target)) {
            const ColorRecord c = blendColor(pixel, repl, getBlendingAlpha(pixel, target));
            const int index = getIndex(px, py, w);
            image[index] = (unsigned char)c.r;
            image[index + 1] = (unsigned char)c.g;
            image[index + 2] = (unsigned char)c.b;
            image[index + 3] = (unsigned char)c.a;
        }
        const int nx[4] = {px, px, px - 1, px + 1};
        const int ny[4] = {py - 1, py + 1, py, py};
        for (int n = 0; n < 4; ++n)
            if (compareColorForPoint(nx[n], ny[n], image, w, h, target))
                stack = new PendingPoint{nx[n], ny[n], stack};
        if (++i == cap) {
            while (stack) {
                PendingPoint* next = stack->next;
                delete stack;
                stack = next;
            }
        }
    }
    return i;
}

// The caller frees the buffer with free().
inline unsigned char* rawDataFromImage(const Image& image) {
    const int w = image.pixelSize().width(), h = image.pixelSize().height();
    auto* data = static_cast<unsigned char*>(std::calloc(size_t(w) * size_t(h) * 4, 1));
    QImage context(data, w, h, w * 4, QImage::Format_RGBA8888_Premultiplied);
    QPainter p(&context);
    p.drawImage(QRect(0, 0, w, h), image.qimage());
    return data;
}

inline Image imageFromRawData(const unsigned char* data, int w, int h, double scale) {
    QImage context(data, w, h, w * 4, QImage::Format_RGBA8888_Premultiplied);
    QImage result = context.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    result.setDevicePixelRatio(scale);
    return Image(std::move(result));
}

// The whole fill, from layer image to new image. The seed must lie on the
// image (the pixel is read before the walk checks). Sets *pops to the walk's
// count when asked.
inline Image floodFillAtPoint(const Image& layer, QPointF point, QSizeF viewSize, const Color& primary,
                              int transparency, int* pops = nullptr) {
    unsigned char* data = rawDataFromImage(layer);
    const int w = layer.pixelSize().width(), h = layer.pixelSize().height();
    const int px = int(point.x() * w / viewSize.width());
    const int py = int(point.y() * h / viewSize.height());
    const ColorRecord seed = getColorForXY(px, py, data, w);
    const unsigned int target = mkcolor(seed.r, seed.g, seed.b, seed.a);
    int r = int(primary.red * 255), g = int(primary.green * 255), b = int(primary.blue * 255);
    const int a = int((100 - transparency) / 100.0 * 255);
    r = r * a / 255;
    g = g * a / 255;
    b = b * a / 255;
    const int n = floodfill(px, py, data, w, h, target, mkcolor(r, g, b, a));
    if (pops)
        *pops = n;
    Image result = imageFromRawData(data, w, h, layer.scale());
    std::free(data);
    return result;
}

} // namespace LiteralFloodFill
