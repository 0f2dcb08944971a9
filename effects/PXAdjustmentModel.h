#pragma once
#include "platform/Image.h"

// The adjustment tool's three sliders and their filter chain:
// "CIColorControls" saturation, then "CIExposureAdjust" EV = 2 x brightness,
// then "CIGammaAdjust" power = contrast squared.
struct PXAdjustmentParams {
    double saturation = 1; // 0 .. 2
    double brightness = 0; // -1 .. 1
    double contrast = 1;   // 0.5 .. 1.5
};

namespace PXAdjustmentModel {
Image filteredImage(const Image& image, const PXAdjustmentParams& params);
} // namespace PXAdjustmentModel
