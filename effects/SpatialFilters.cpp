// Filters whose result depends on a pixel's place or its neighbours.
#include "effects/FilterKernels.h"

#include <QtCore/QPointF>
#include <opencv2/imgproc.hpp>

namespace FilterKernels {
namespace {

float smoothstep(float e0, float e1, float x) {
    if (e1 <= e0)
        return x < e0 ? 0.f : 1.f;
    const float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// A Gaussian blur of the premultiplied pixels with sigma = radius, edges
// extended (the result is later cut back to the input's extent), in floats:
// where the blur is faint its colour is still exact once divided by its alpha.
cv::Mat blurred(const QImage& img, double radius) {
    cv::Mat src(img.height(), img.width(), CV_8UC4, const_cast<uchar*>(img.constBits()),
                size_t(img.bytesPerLine()));
    cv::Mat out;
    src.convertTo(out, CV_32FC4);
    if (!(radius > 0.25))
        return out;
    const double sigma = std::min(radius, 2000.0);
    cv::GaussianBlur(out, out, cv::Size(0, 0), sigma, sigma, cv::BORDER_REPLICATE);
    return out;
}

// Blends each pixel's straight colour with the straight colour of the blur
// around it and keeps the pixel's own alpha. The blur is of premultiplied
// pixels, so its colour is the neighbours' colour weighted by their alpha:
// clear neighbours add no black, and clear pixels stay clear.
template <class Blend> void blendWithBlur(QImage& img, const FilterService::Inputs& in, Blend blend) {
    const double radius = num(in, "inputRadius");
    const float k = clamp01(float(num(in, "inputIntensity")));
    const cv::Mat blur = blurred(img, radius);
    for (int y = 0; y < img.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        const auto* brow = blur.ptr<cv::Vec4f>(y); // B, G, R, A as in ARGB32's memory
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = row[x];
            const cv::Vec4f& q = brow[x];
            const int a = qAlpha(p);
            if (a == 0)
                continue;
            const float qa = q[3];
            const float inv = 1.f / float(a);
            const float qinv = qa > 1e-3f ? 1.f / qa : 0.f;
            auto ch = [&](int c, float bc) {
                const float own = float(c) * inv;
                const float around = qinv > 0 ? std::min(1.f, bc * qinv) : own;
                return std::clamp(int(clamp01(blend(own, around, k)) * float(a) + .5f), 0, a);
            };
            row[x] = qRgba(ch(qRed(p), q[2]), ch(qGreen(p), q[1]), ch(qBlue(p), q[0]), a);
        }
    }
}

} // namespace

void pixellate(QImage& img, const FilterService::Inputs& in) {
    const double scale = num(in, "inputScale");
    if (!(scale >= 1))
        return; // squares under a pixel change nothing
    const QPointF c = point(in, "inputCenter");
    const double cx = c.x(), cy = img.height() - c.y(); // to top-down rows
    const QImage src = img.copy();
    const int W = img.width(), H = img.height();
    std::vector<int> sampleX(static_cast<size_t>(W)), sampleY(static_cast<size_t>(H));
    auto centreOf = [scale](double v, double origin, int limit) {
        const double cell = std::floor((v + 0.5 - origin) / scale);
        const double mid = origin + (cell + 0.5) * scale;
        return std::clamp(int(std::floor(mid)), 0, limit - 1);
    };
    for (int x = 0; x < W; ++x)
        sampleX[size_t(x)] = centreOf(x, cx, W);
    for (int y = 0; y < H; ++y)
        sampleY[size_t(y)] = centreOf(y, cy, H);
    for (int y = 0; y < H; ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        const auto* srow = reinterpret_cast<const QRgb*>(src.constScanLine(sampleY[size_t(y)]));
        for (int x = 0; x < W; ++x)
            row[x] = srow[sampleX[size_t(x)]];
    }
}

void vignette(QImage& img, const FilterService::Inputs& in) {
    const QPointF c = point(in, "inputCenter");
    const float radius = float(num(in, "inputRadius"));
    const float intensity = std::clamp(float(num(in, "inputIntensity")), -1.f, 1.f);
    const float falloff = std::clamp(float(num(in, "inputFalloff")), 0.f, 1.f);
    if (!(radius > 0) || intensity == 0)
        return;
    const float cx = float(c.x()), cy = float(img.height() - c.y());
    const float inner = radius * (1 - falloff), outer = radius * (1 + falloff);
    for (int y = 0; y < img.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        const float dy = float(y) + 0.5f - cy;
        for (int x = 0; x < img.width(); ++x) {
            const float dx = float(x) + 0.5f - cx;
            const float f = 1 - intensity * smoothstep(inner, outer, std::sqrt(dx * dx + dy * dy));
            if (f == 1)
                continue;
            const QRgb p = row[x];
            const int a = qAlpha(p);
            auto sc = [f, a](int v) { return std::clamp(int(float(v) * f + 0.5f), 0, a); };
            row[x] = qRgba(sc(qRed(p)), sc(qGreen(p)), sc(qBlue(p)), a);
        }
    }
}

// Screen blend of the blur over the picture: light spreads into its surroundings.
void bloom(QImage& img, const FilterService::Inputs& in) {
    blendWithBlur(img, in, [](float c, float b, float k) { return c + k * b - c * k * b; });
}

// Multiply blend of the blur into the picture: highlights go dull and soft.
void gloom(QImage& img, const FilterService::Inputs& in) {
    blendWithBlur(img, in, [](float c, float b, float k) { return c * (1 - k) + k * c * b; });
}

} // namespace FilterKernels
