#pragma once
// The pixel work behind FilterService, one function per filter family.
// Every function works on a premultiplied ARGB32 image of scale 1 in place.
#include "effects/FilterService.h"

#include <QtGui/QImage>
#include <algorithm>
#include <cmath>

namespace FilterKernels {

inline float srgbToLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
inline float linearToSrgb(float c) {
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1 / 2.4f) - 0.055f;
}
inline float clamp01(float v) {
    return std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f);
}
inline double num(const FilterService::Inputs& in, const char* key) {
    return in.value(QLatin1String(key)).toDouble();
}
QPointF point(const FilterService::Inputs& in, const char* key);

// Calls f(r, g, b) on every pixel's straight (not premultiplied) colour in
// [0, 1] and stores the clamped result premultiplied again.
template <class F> void mapColours(QImage& image, F f) {
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = row[x];
            const int a = qAlpha(p);
            if (a == 0)
                continue;
            const float inv = 1.f / float(a);
            float r = float(qRed(p)) * inv, g = float(qGreen(p)) * inv, b = float(qBlue(p)) * inv;
            f(r, g, b);
            const float fa = float(a);
            row[x] = qRgba(int(clamp01(r) * fa + 0.5f), int(clamp01(g) * fa + 0.5f),
                           int(clamp01(b) * fa + 0.5f), a);
        }
    }
}

// Per-channel tables over the straight colour, 0..255 -> 0..255.
struct Lut {
    unsigned char r[256], g[256], b[256];
};
void applyLut(QImage& image, const Lut& lut);
// The tables of "CIExposureAdjust" and "CIGammaAdjust" (identity for 0 and 1).
Lut exposureLut(double ev);
Lut gammaLut(double power);
// a then b, as two passes would give on opaque pixels.
Lut composed(const Lut& a, const Lut& b);

void sepia(QImage& img, const FilterService::Inputs& in);
void invert(QImage& img, const FilterService::Inputs& in);
void posterize(QImage& img, const FilterService::Inputs& in);
void hueAdjust(QImage& img, const FilterService::Inputs& in);
void colorControls(QImage& img, const FilterService::Inputs& in);
void exposure(QImage& img, const FilterService::Inputs& in);
void gammaAdjust(QImage& img, const FilterService::Inputs& in);
void toneCurve(QImage& img, const FilterService::Inputs& in);
void srgbToLinearCurve(QImage& img, const FilterService::Inputs& in);
void linearToSrgbCurve(QImage& img, const FilterService::Inputs& in);
void highlightShadow(QImage& img, const FilterService::Inputs& in);

void pixellate(QImage& img, const FilterService::Inputs& in);
void vignette(QImage& img, const FilterService::Inputs& in);
void bloom(QImage& img, const FilterService::Inputs& in);
void gloom(QImage& img, const FilterService::Inputs& in);

} // namespace FilterKernels
