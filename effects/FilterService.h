#pragma once
#include "platform/Image.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>

// Our image filter service: named filters over premultiplied images, each
// with named inputs that start at the filter's defaults. Points such as
// "inputCenter" are in pixels with the origin at the bottom-left corner.
// Results are at scale 1 and have the input's pixel size.
//
//   "CISepiaTone"              inputIntensity 1: sepia matrix mixed in by intensity
//   "CIColorInvert"            1 - colour
//   "CIColorPosterize"         inputLevels 6: each channel to that many even steps
//   "CIPixellate"              inputCenter (150,150), inputScale 8: squares of the
//                              colour at their centre, the grid through the centre
//   "CIVignetteEffect"         inputCenter (150,150), inputRadius 150, inputIntensity 1,
//                              inputFalloff 0.5: darkens with distance beyond the radius
//   "CIHueAdjust"              inputAngle 0: turns colours about the grey axis
//   "CIHighlightShadowAdjust"  inputShadowAmount 0, inputHighlightAmount 1: lifts
//                              (or sinks) the shadows, calms the highlights
//   "CIBloom" / "CIGloom"      inputRadius 10, inputIntensity 0.5: a blur of that
//                              radius screened over (bloom) or multiplied into (gloom)
//                              each pixel; alpha stays as it was
//   "CIColorControls"          inputSaturation 1, inputBrightness 0, inputContrast 1
//   "CIExposureAdjust"         inputEV 0: linear light times 2^EV
//   "CIGammaAdjust"            inputPower 1: colour^power
//   "CIToneCurve"              inputPoint0..4 ((0,0) .. (1,1)): a smooth curve through
//                              the five points applied to each channel
//   "CISRGBToneCurveToLinear", "CILinearToSRGBToneCurve": the sRGB transfer curve
//   "CIPhotoEffect<Look>"      the looks of PhotoEffectLooks.h
namespace FilterService {
using Inputs = QVariantMap;

bool has(const QString& name);
QStringList names();
Inputs defaults(const QString& name);
// The filter applied with `inputs` over its defaults; no image for an unknown
// name or no input.
Image apply(const QString& name, const Image& input, const Inputs& inputs = {});
} // namespace FilterService
