// Colour filters: each pixel's colour alone decides its result.
#include "effects/FilterKernels.h"
#include "effects/PXSplineCalculator.h"

#include <QtCore/QPointF>

namespace FilterKernels {
namespace {

// Samples f at each level c = i / 255, clamps the result to [0, 1] with NaN as 0, rounds to the
// nearest level and gives all three channels the same table; for invert, i = 0 gives 1, stored as
// 255.
template <class F> Lut makeLut(F f) {
    Lut lut;
    for (int i = 0; i < 256; ++i) {
        const int v = int(clamp01(f(float(i) / 255.f)) * 255.f + 0.5f);
        lut.r[i] = lut.g[i] = lut.b[i] = static_cast<unsigned char>(v);
    }
    return lut;
}

// Rec. 709 luma weights, the usual choice for saturation and grey.
constexpr float kLr = 0.2126f, kLg = 0.7152f, kLb = 0.0722f;

} // namespace

// k = 0 keeps the pixel and k = 1 gives the matrix colour; a NaN intensity clamps to 0. Matrix
// sums above 1, such as sr for white, are clamped when mapColours stores the pixel.
void sepia(QImage& img, const FilterService::Inputs& in) {
    const float k = clamp01(float(num(in, "inputIntensity")));
    mapColours(img, [k](float& r, float& g, float& b) {
        const float sr = 0.393f * r + 0.769f * g + 0.189f * b;
        const float sg = 0.349f * r + 0.686f * g + 0.168f * b;
        const float sb = 0.272f * r + 0.534f * g + 0.131f * b;
        r += k * (sr - r);
        g += k * (sg - g);
        b += k * (sb - b);
    });
}

void invert(QImage& img, const FilterService::Inputs&) {
    applyLut(img, makeLut([](float c) { return 1 - c; }));
}

// NaN gives 2 levels, anything else is rounded into 2..256, so levels - 1 is never zero below.
// With 6 levels, c = 0.5 takes step 3 and becomes 3 / 5 = 0.6; the min keeps c = 1 at step 5
// instead of 6.
void posterize(QImage& img, const FilterService::Inputs& in) {
    const double levelsIn = num(in, "inputLevels");
    const int levels = std::isnan(levelsIn) ? 2 : std::clamp(int(std::lround(levelsIn)), 2, 256);
    applyLut(img, makeLut([levels](float c) {
                 const float step = std::min(std::floor(c * float(levels)), float(levels - 1));
                 return step / float(levels - 1);
             }));
}

// A NaN angle leaves the image as it was; the angle goes to std::cos in radians. Each matrix row
// sums to c + 3t = 1, so greys (r = g = b) come out unchanged.
void hueAdjust(QImage& img, const FilterService::Inputs& in) {
    const double angle = num(in, "inputAngle");
    if (std::isnan(angle))
        return;
    // Rotation about the grey axis (1, 1, 1) / sqrt(3).
    const float c = float(std::cos(angle)), s = float(std::sin(angle));
    const float t = (1 - c) / 3, q = s / std::sqrt(3.f);
    const float m[3][3] = {{c + t, t - q, t + q}, {t + q, c + t, t - q}, {t - q, t + q, c + t}};
    mapColours(img, [&m](float& r, float& g, float& b) {
        const float nr = m[0][0] * r + m[0][1] * g + m[0][2] * b;
        const float ng = m[1][0] * r + m[1][1] * g + m[1][2] * b;
        const float nb = m[2][0] * r + m[2][1] * g + m[2][2] * b;
        r = nr;
        g = ng;
        b = nb;
    });
}

// Saturation mixes each channel with the Rec. 709 luma, brightness is added and contrast scales
// about 0.5. With saturation 0 every channel becomes l; with contrast 2, l = 0.75 gives (0.25) * 2
// + 0.5 = 1.
void colorControls(QImage& img, const FilterService::Inputs& in) {
    const float sat = float(num(in, "inputSaturation"));
    const float bri = float(num(in, "inputBrightness"));
    const float con = float(num(in, "inputContrast"));
    if (sat == 1 && bri == 0 && con == 1)
        return;
    mapColours(img, [=](float& r, float& g, float& b) {
        const float l = kLr * r + kLg * g + kLb * b;
        r = (l + sat * (r - l) + bri - 0.5f) * con + 0.5f;
        g = (l + sat * (g - l) + bri - 0.5f) * con + 0.5f;
        b = (l + sat * (b - l) + bri - 0.5f) * con + 0.5f;
    });
}

// NaN counts as 0 EV. The gain works on linear light: EV 1 takes sRGB 0.5 (linear about 0.214) to
// linear 0.428, back to sRGB about 0.686. EV is clamped to plus or minus 10 and linear values to 1
// before converting back.
Lut exposureLut(double ev) {
    if (std::isnan(ev))
        ev = 0;
    const float gain = float(std::pow(2.0, std::clamp(ev, -10.0, 10.0)));
    if (ev == 0)
        return makeLut([](float c) { return c; });
    return makeLut([gain](float c) { return linearToSrgb(std::min(1.f, srgbToLinear(c) * gain)); });
}

// Non-positive and NaN powers give the identity table like 1 does; power 2 maps level 128 (0.502)
// to 0.252, stored as 64.
Lut gammaLut(double power) {
    if (power == 1 || std::isnan(power) || power <= 0)
        return makeLut([](float c) { return c; });
    return makeLut([power](float c) { return float(std::pow(double(c), power)); });
}

// Per channel out[i] = b[a[i]]: the straight colour goes through both tables with no premultiplied
// rounding in between, so partly transparent pixels can differ from two separate passes.
Lut composed(const Lut& a, const Lut& b) {
    Lut out;
    for (int i = 0; i < 256; ++i) {
        out.r[i] = b.r[a.r[i]];
        out.g[i] = b.g[a.g[i]];
        out.b[i] = b.b[a.b[i]];
    }
    return out;
}

// The early return only spares a pass; exposureLut would give the identity table for these values.
void exposure(QImage& img, const FilterService::Inputs& in) {
    const double ev = num(in, "inputEV");
    if (ev == 0 || std::isnan(ev))
        return;
    applyLut(img, exposureLut(ev));
}

void gammaAdjust(QImage& img, const FilterService::Inputs& in) {
    const double power = num(in, "inputPower");
    if (power == 1 || std::isnan(power) || power <= 0)
        return;
    applyLut(img, gammaLut(power));
}

// Each of the five points is read with point(), so a missing or non-point value becomes (0, 0).
// The spline is sampled at 1025 evenly spaced parameters from 0 to 1, and each level's y is read
// from those samples.
void toneCurve(QImage& img, const FilterService::Inputs& in) {
    std::vector<QPointF> pts;
    for (int i = 0; i < 5; ++i)
        pts.push_back(point(in, QStringLiteral("inputPoint%1").arg(i).toLatin1().constData()));
    // The curve is the same parametric spline the curve editor draws; a dense
    // sampling of it is read as y over x.
    const PXSplineInterpolator spline(pts);
    constexpr int kSamples = 1024;
    std::vector<QPointF> samples;
    samples.reserve(kSamples + 1);
    for (int i = 0; i <= kSamples; ++i)
        samples.push_back(spline.interpolatedPoint(double(i) / kSamples));
    Lut lut;
    size_t j = 0;
    for (int v = 0; v < 256; ++v) {
        const double x = v / 255.0;
        double y;
        // Levels left of the first point or right of the last keep that point's y, flat.
        if (x <= pts.front().x())
            y = pts.front().y();
        else if (x >= pts.back().x())
            y = pts.back().y();
        else {
            // j only moves forward, so each level's search starts where the previous level's
            // stopped.
            while (j + 1 < samples.size() && samples[j + 1].x() < x)
                ++j;
            // The min covers a walk that ended on the last sample; a span under 1e-12 takes b's y
            // instead of dividing by almost zero.
            const QPointF a = samples[j], b = samples[std::min(j + 1, samples.size() - 1)];
            const double span = b.x() - a.x();
            y = span > 1e-12 ? a.y() + (b.y() - a.y()) * (x - a.x()) / span : b.y();
        }
        const auto out = static_cast<unsigned char>(std::lround(std::clamp(y, 0.0, 1.0) * 255));
        lut.r[v] = lut.g[v] = lut.b[v] = out;
    }
    applyLut(img, lut);
}

// These two curves run as 8-bit tables on the straight colour.
void srgbToLinearCurve(QImage& img, const FilterService::Inputs&) {
    applyLut(img, makeLut(srgbToLinear));
}

void linearToSrgbCurve(QImage& img, const FilterService::Inputs&) {
    applyLut(img, makeLut(linearToSrgb));
}

// Shadow is clamped to [-1, 1] and highlight to [0, 1]. With shadow 1, l = 0.25 becomes 0.25 +
// 0.25 * 0.75 * 0.75 = 0.391; with highlight 0, l = 0.75 becomes 0.75 - 0.5625 * 0.25 = 0.609.
void highlightShadow(QImage& img, const FilterService::Inputs& in) {
    const float shadow = std::clamp(float(num(in, "inputShadowAmount")), -1.f, 1.f);
    const float highlight = std::clamp(float(num(in, "inputHighlightAmount")), 0.f, 1.f);
    if (shadow == 0 && highlight == 1)
        return;
    // Luma is bent by L(1-L)^2 in the shadows and L^2(1-L) in the highlights,
    // both zero at black and white; the colour keeps its hue.
    mapColours(img, [=](float& r, float& g, float& b) {
        const float l = kLr * r + kLg * g + kLb * b;
        // Black pixels are left alone, which also keeps nl / l from dividing by zero.
        if (l <= 0)
            return;
        const float nl = l + shadow * l * (1 - l) * (1 - l) - (1 - highlight) * l * l * (1 - l);
        // All three channels scale by the same ratio; a channel pushed above 1 is clamped when
        // mapColours stores it.
        const float k = nl / l;
        r *= k;
        g *= k;
        b *= k;
    });
}

} // namespace FilterKernels
