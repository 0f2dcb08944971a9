#include "effects/PXAdjustmentModel.h"

#include "effects/FilterService.h"

Image PXAdjustmentModel::filteredImage(const Image& image, const PXAdjustmentParams& p) {
    Image out = FilterService::apply("CIColorControls", image, {{"inputSaturation", p.saturation}});
    out = FilterService::apply("CIExposureAdjust", out, {{"inputEV", 2 * p.brightness}});
    return FilterService::apply("CIGammaAdjust", out, {{"inputPower", p.contrast * p.contrast}});
}
