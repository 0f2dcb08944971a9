#pragma once
#include "platform/Image.h"

#include <QtCore/QString>

// The effect catalogue's controls and how they become filter inputs. w, h are
// the point size of the image the effect is applied to, s its scale.
//
// | Effect                  | Filter                   | Controls (start, range)             | Inputs |
// |-------------------------|--------------------------|-------------------------------------|--------|
// | PXEffectBase ("None")   | -                        | -                                   | image
// unchanged | | PXSpotEffect            | CIVignetteEffect         | spot X, Y, R 0.5 in [0, 1]          |
// centre (w s X, h s (1 - Y)), radius s min(w,h) 0.5 (R + 0.1) | | PXHueEffect             | CIHueAdjust |
// value 0 in [-pi, pi], continuous    | angle = value | | PXHighlightShadowEffect | CIHighlightShadowAdjust
// | value 0 in [-1, 1], continuous      | shadow amount = value | | PXBloomEffect           | CIBloom |
// radius 0.5, intensity 1 in [0, 1]   | radius min(w,h) radius 0.05, intensity | | PXGloomEffect           |
// CIGloom                  | as bloom                            | as bloom | | PXPosterizeEffect       |
// CIColorPosterize         | value -4 in [-10, -2]               | levels = -value | | PXPixellateEffect |
// CIPixellate              | value 0.5 in [0, 1]                 | centre (w/2, h/2), scale min(w,h) 0.1
// value |
struct PXEffectParams {
    QString type = QStringLiteral("PXEffectBase");
    double x = 0.5, y = 0.5, r = 0.5;   // spot
    double value = 0;                   // the one-slider effects
    double radius = 0.5, intensity = 1; // bloom and gloom

    // The controls' start values for an effect type.
    static PXEffectParams startFor(const QString& type);
};

namespace PXEffectCatalogue {
struct SliderRange {
    double minimum, maximum, start;
    bool continuous;
};
// The one slider of Hue, Highlight, Posterize and Pixelate.
SliderRange sliderFor(const QString& type);
bool hasOneSlider(const QString& type);
bool hasBloomSliders(const QString& type);
// The effect applied (Bloom and Gloom cut back to the input's size).
Image applyEffect(const PXEffectParams& params, const Image& image);
// Pinch on the spot: R from the pinch's start value and scale, kept in [0, 1].
double spotRadiusForPinch(double startR, double pinchScale);
} // namespace PXEffectCatalogue
