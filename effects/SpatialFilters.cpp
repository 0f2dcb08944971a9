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
// extended (the result is later cut back to the input's extent).
cv::Mat blurred(const QImage& img, double radius) {
    cv::Mat src(img.height(), img.width(), CV_8UC4, const_cast<uchar*>(img.constBits()),
                size_t(img.bytesPerLine()));
    cv::Mat out;
    if (!(radius > 0.25)) {
        out = src.clone();
        return out;
    }
    const double sigma = std::min(radius, 2000.0);
    cv::GaussianBlur(src, out, cv::Size(0, 0), sigma, sigma, cv::BORDER_REPLICATE);
    return out;
}

template <class Blend> void blendWithBlur(QImage& img, const FilterService::Inputs& in, Blend blend) {
    const double radius = num(in, "inputRadius");
    const float k = clamp01(float(num(in, "inputIntensity")));
    const cv::Mat blur = blurred(img, radius);
    for (int y = 0; y < img.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        const auto* brow = blur.ptr<QRgb>(y);
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = row[x], q = brow[x];
            const int a = std::max(qAlpha(p), qAlpha(q));
            auto ch = [&](int c, int bc) {
                return std::clamp(int(blend(c / 255.f, bc / 255.f, k) * 255.f + .5f), 0, a);
            };
            row[x] = qRgba(ch(qRed(p), qRed(q)), ch(qGreen(p), qGreen(q)), ch(qBlue(p), qBlue(q)), a);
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
