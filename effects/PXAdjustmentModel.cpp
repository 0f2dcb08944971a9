#include "effects/PXAdjustmentModel.h"

#include "effects/FilterKernels.h"
#include "effects/FilterService.h"

// The three filters of the chain; exposure and gamma are per-channel tables,
// so they run as one composed table in a single pass (the same result on
// opaque pixels as two passes, and a third less work for every preview).
Image PXAdjustmentModel::filteredImage(const Image& image, const PXAdjustmentParams& p) {
    Image out = FilterService::apply("CIColorControls", image, {{"inputSaturation", p.saturation}});
    if (out.isNull())
        return out;
    const double ev = 2 * p.brightness, power = p.contrast * p.contrast;
    if (ev != 0 || power != 1)
        FilterKernels::applyLut(out.qimage(), FilterKernels::composed(FilterKernels::exposureLut(ev),
                                                                      FilterKernels::gammaLut(power)));
    return out;
}
