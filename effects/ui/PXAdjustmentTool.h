#pragma once
#include "effects/PXAdjustmentModel.h"
#include "effects/PreviewRunner.h"
#include "effects/ui/PXEditorWidgets.h"
#include "effects/ui/PXImageToolBase.h"

#include <QtCore/QPointer>

// Saturation, brightness and contrast sliders; previews on a screen-sized
// copy while the sliders move, the full image at "OK".
class PXAdjustmentTool : public PXImageToolBase {
public:
    using PXImageToolBase::PXImageToolBase;
    void setup() override;
    void cleanup() override;
    void layoutToolViews() override;
    void executeWithCompletionBlock(Completion completion) override;
    void sliderDidChange();

    PXSliderStrip* saturationSlider() const { return saturation_; }
    PXSliderStrip* brightnessSlider() const { return brightness_; }
    PXSliderStrip* contrastSlider() const { return contrast_; }
    PXAdjustmentParams params() const;

private:
    Image originalImage_;
    Image thumbnailImage_;
    QPointer<PXSliderStrip> saturation_, brightness_, contrast_;
    PreviewRunner preview_;
    PreviewRunner execute_;
};
