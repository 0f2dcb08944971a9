/*
 * The effect catalogue's slider ranges and the mapping from an effect's controls to filter inputs.
 * startFor fills one-slider effects from sliderFor. applyEffect picks the filter by type name,
 * converts controls to sizes in points or pixels, and hands the work to FilterService, cutting
 * Bloom and Gloom back to the input's size. Types it does not name return the image unchanged.
 */
#include "effects/PXEffectCatalogue.h"

#include "effects/FilterService.h"
#include "effects/ImageUtility.h"

#include <QtCore/QPointF>
#include <cmath>

PXEffectParams PXEffectParams::startFor(const QString& type) {
    PXEffectParams p;
    p.type = type;
    // Other types keep the struct's member defaults.
    if (PXEffectCatalogue::hasOneSlider(type))
        p.value = PXEffectCatalogue::sliderFor(type).start;
    return p;
}

namespace PXEffectCatalogue {

SliderRange sliderFor(const QString& type) {
    if (type == QLatin1String("PXHueEffect"))
        return {-M_PI, M_PI, 0, true};
    if (type == QLatin1String("PXHighlightShadowEffect"))
        return {-1, 1, 0, true};
    // The range is negated so the slider's direction matches the level count: -4 gives 4 levels
    // and the range covers 2 to 10.
    if (type == QLatin1String("PXPosterizeEffect"))
        return {-10, -2, -4, false};
    if (type == QLatin1String("PXPixellateEffect"))
        return {0, 1, 0.5, false};
    // Unknown types get a plain 0..1 slider starting at 0.
    return {0, 1, 0, false};
}

bool hasOneSlider(const QString& type) {
    return type == QLatin1String("PXHueEffect") || type == QLatin1String("PXHighlightShadowEffect") ||
           type == QLatin1String("PXPosterizeEffect") || type == QLatin1String("PXPixellateEffect");
}

bool hasBloomSliders(const QString& type) {
    return type == QLatin1String("PXBloomEffect") || type == QLatin1String("PXGloomEffect");
}

Image applyEffect(const PXEffectParams& p, const Image& image) {
    if (image.isNull())
        return {};
    const double w = image.size().width(), h = image.size().height(), s = image.scale();
    const double shorter = std::min(w, h);
    const QString& t = p.type;
    if (t == QLatin1String("PXSpotEffect"))
        return FilterService::apply("CIVignetteEffect", image,
                                    {{"inputCenter", QPointF(w * s * p.x, h * s * (1 - p.y))},
                                     {"inputRadius", s * shorter * 0.5 * (p.r + 0.1)}});
    if (t == QLatin1String("PXHueEffect"))
        return FilterService::apply("CIHueAdjust", image, {{"inputAngle", p.value}});
    if (t == QLatin1String("PXHighlightShadowEffect"))
        return FilterService::apply("CIHighlightShadowAdjust", image, {{"inputShadowAmount", p.value}});
    if (hasBloomSliders(t)) {
        const Image out = FilterService::apply(
            t == QLatin1String("PXBloomEffect") ? "CIBloom" : "CIGloom", image,
            {{"inputRadius", shorter * p.radius * 0.05}, {"inputIntensity", p.intensity}});
        // the service keeps the input's extent; cut back as if it had grown
        const QSize in = image.pixelSize(), o = out.pixelSize();
        // The equal margins are cut from each side. When the output is no larger than the input,
        // the origin is 0 or negative and the extra area is transparent.
        return ImageUtility::crop(out, QRectF((o.width() - in.width()) / 2.0,
                                              (o.height() - in.height()) / 2.0, in.width(), in.height()));
    }
    if (t == QLatin1String("PXPosterizeEffect"))
        return FilterService::apply("CIColorPosterize", image, {{"inputLevels", -p.value}});
    if (t == QLatin1String("PXPixellateEffect"))
        return FilterService::apply(
            "CIPixellate", image,
            {{"inputCenter", QPointF(w / 2, h / 2)}, {"inputScale", shorter * 0.1 * p.value}});
    return image;
}

double spotRadiusForPinch(double startR, double pinchScale) {
    // R + 0.1 is scaled, then clamped to [0.1, 1.1], so the result lies in [0, 1]. For example,
    // 0.5 pinched by 3 gives 1.8, then 1.1, then 1.0.
    const double base = startR + 0.1;
    return std::min(std::max(base * pinchScale, 0.1), 1.1) - 0.1;
}

} // namespace PXEffectCatalogue
