/*
 * Maps each filter name to its default inputs and the kernel that does its pixel work, and answers
 * the service's calls from that map. The map is built once, on first use, and holds the built-in
 * filters plus one entry per look from PhotoEffectLooks::all(). apply merges the caller's inputs
 * over the defaults, runs the kernel in place on a premultiplied ARGB32 copy at scale 1, and wraps
 * the result. applyLut and point, declared in FilterKernels.h, are defined here too.
 */
#include "effects/FilterService.h"

#include "effects/FilterKernels.h"
#include "effects/PhotoEffectLooks.h"

#include <QtCore/QPointF>
#include <functional>
#include <map>

namespace {

using Kernel = std::function<void(QImage&, const FilterService::Inputs&)>;
struct Filter {
    FilterService::Inputs defaults;
    Kernel kernel;
};

const std::map<QString, Filter>& table() {
    // A function-local static, so C++ makes concurrent first calls wait for one build; std::map
    // keeps the names sorted, which is the order names() returns.
    static const std::map<QString, Filter> filters = [] {
        using namespace FilterKernels;
        std::map<QString, Filter> t;
        const QPointF centre(150, 150);
        t["CISepiaTone"] = {{{"inputIntensity", 1.0}}, sepia};
        t["CIColorInvert"] = {{}, invert};
        t["CIColorPosterize"] = {{{"inputLevels", 6.0}}, posterize};
        t["CIPixellate"] = {{{"inputCenter", centre}, {"inputScale", 8.0}}, pixellate};
        t["CIVignetteEffect"] = {
            {{"inputCenter", centre}, {"inputRadius", 150.0}, {"inputIntensity", 1.0}, {"inputFalloff", 0.5}},
            vignette};
        t["CIHueAdjust"] = {{{"inputAngle", 0.0}}, hueAdjust};
        t["CIHighlightShadowAdjust"] = {
            {{"inputShadowAmount", 0.0}, {"inputHighlightAmount", 1.0}, {"inputRadius", 0.0}},
            highlightShadow};
        t["CIBloom"] = {{{"inputRadius", 10.0}, {"inputIntensity", 0.5}}, bloom};
        t["CIGloom"] = {{{"inputRadius", 10.0}, {"inputIntensity", 0.5}}, gloom};
        t["CIColorControls"] = {{{"inputSaturation", 1.0}, {"inputBrightness", 0.0}, {"inputContrast", 1.0}},
                                colorControls};
        t["CIExposureAdjust"] = {{{"inputEV", 0.0}}, exposure};
        t["CIGammaAdjust"] = {{{"inputPower", 1.0}}, gammaAdjust};
        FilterService::Inputs curve;
        // The default curve is the identity: points (0, 0), (0.25, 0.25) up to (1, 1).
        for (int i = 0; i < 5; ++i)
            curve.insert(QStringLiteral("inputPoint%1").arg(i), QPointF(i / 4.0, i / 4.0));
        t["CIToneCurve"] = {curve, toneCurve};
        t["CISRGBToneCurveToLinear"] = {{}, srgbToLinearCurve};
        t["CILinearToSRGBToneCurve"] = {{}, linearToSrgbCurve};
        // Each lambda holds its own copy of the look. A look whose filterName equals a built-in
        // name replaces that entry, since the looks are inserted last.
        for (const PhotoEffectLook& look : PhotoEffectLooks::all()) {
            const PhotoEffectLook copy = look;
            t[look.filterName] = {{}, [copy](QImage& img, const FilterService::Inputs&) {
                                      PhotoEffectLooks::apply(img, copy);
                                  }};
        }
        return t;
    }();
    return filters;
}

} // namespace

// A missing key or a value that cannot convert gives (0, 0).
QPointF FilterKernels::point(const FilterService::Inputs& in, const char* key) {
    const QVariant v = in.value(QLatin1String(key));
    return v.canConvert<QPointF>() ? v.toPointF() : QPointF();
}

// Transparent pixels are skipped and opaque ones index the tables directly. Others are made
// straight with rounding, capped at 255, looked up and premultiplied again: with alpha 128 and
// stored red 64, straight is 128, and a table value of 255 is stored as 128.
void FilterKernels::applyLut(QImage& image, const Lut& lut) {
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = row[x];
            const int a = qAlpha(p);
            if (a == 0)
                continue;
            if (a == 255) {
                row[x] = qRgba(lut.r[qRed(p)], lut.g[qGreen(p)], lut.b[qBlue(p)], 255);
                continue;
            }
            auto straight = [a](int c) { return std::min(255, (c * 255 + a / 2) / a); };
            auto pre = [a](int c) { return (c * a + 127) / 255; };
            row[x] = qRgba(pre(lut.r[straight(qRed(p))]), pre(lut.g[straight(qGreen(p))]),
                           pre(lut.b[straight(qBlue(p))]), a);
        }
    }
}

bool FilterService::has(const QString& name) {
    return table().count(name) > 0;
}

QStringList FilterService::names() {
    QStringList out;
    for (const auto& [name, f] : table())
        out << name;
    return out;
}

// An unknown name gives an empty map, not an error.
FilterService::Inputs FilterService::defaults(const QString& name) {
    const auto it = table().find(name);
    return it == table().end() ? Inputs() : it->second.defaults;
}

// Caller values replace defaults key by key, and keys the filter has no default for are passed on
// too. An unknown name or a null input gives an empty Image.
Image FilterService::apply(const QString& name, const Image& input, const Inputs& inputs) {
    const auto it = table().find(name);
    if (it == table().end() || input.isNull())
        return {};
    Inputs all = it->second.defaults;
    for (auto i = inputs.begin(); i != inputs.end(); ++i)
        all.insert(i.key(), i.value());
    // copy() is a deep copy, so the kernel never writes into the caller's image; the pixel ratio
    // is reset so the result is at scale 1 whatever the input's was.
    QImage img = input.qimage().copy();
    if (img.format() != QImage::Format_ARGB32_Premultiplied)
        img = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(1);
    it->second.kernel(img, all);
    return Image(std::move(img));
}
