/*
 * Runs the adjustment tool. setup builds three slider strips (saturation, brightness, contrast)
 * and a display-sized copy of the original. Each slider change sends the current values to a
 * preview runner, which filters that copy off the user-interface thread. Execution filters the
 * full original through a second runner and hands the result to the completion. cleanup closes
 * both runners so no pending result is delivered, then removes the strips.
 */
#include "effects/ui/PXAdjustmentTool.h"

#include "effects/EditorLayout.h"
#include "effects/ImageUtility.h"
#include "effects/ui/PXEditorWidgets.h"
#include "effects/ui/PXImageEditor.h"

void PXAdjustmentTool::setup() {
    PXImageEditorViewController* ed = editor();
    originalImage_ = ed->originalImage();
    // The thumbnail matches the image view's size in device pixels, so a preview costs no more
    // than what is shown. An empty view size falls back to the original's size.
    const QSize shown = ed->imageView()->size() * ed->devicePixelRatioF();
    thumbnailImage_ =
        ImageUtility::resize(originalImage_, shown.isEmpty() ? originalImage_.pixelSize() : shown);
    const EditorDevice device = EditorDevice::current();
    const auto shape = EditorLayout::adjustmentSliderStrip(device);
    struct SliderSetup {
        QPointer<PXSliderStrip>* slot;
        double min, max, start;
        const char* key;
        const char* image;
        const char* name; // what screen readers call it
        bool vertical;
    };
    // Each strip starts at the midpoint of its range: saturation 0–2 at 1, brightness -1–1 at 0,
    // contrast 0.5–1.5 at 1.
    const SliderSetup setups[] = {
        {&saturation_, 0, 2, 1, "saturationIconAssetsName", "saturation.png", "Saturation", false},
        {&brightness_, -1, 1, 0, "brightnessIconAssetsName", "brightness.png", "Brightness", true},
        {&contrast_, 0.5, 1.5, 1, "contrastIconAssetsName", "contrast.png", "Contrast", true},
    };
    for (const SliderSetup& sp : setups) {
        auto* s = new PXSliderStrip(ed, shape.slider, shape.strip, shape.radius, sp.vertical);
        s->setRange(sp.min, sp.max);
        s->setValue(sp.start);
        s->continuous = true;
        // The thumb image is looked up through the optional-info key, with the file name as its
        // default.
        s->setThumbImage(imageForKeyDefaultImageName(sp.key, sp.image));
        s->slider()->setAccessibleName(sp.name);
        // With continuous set, every change made while dragging requests a preview; the runner
        // keeps only the newest.
        s->onChange = [this](double) { sliderDidChange(); };
        s->show();
        s->raise();
        *sp.slot = s;
    }
    layoutToolViews();
}

void PXAdjustmentTool::layoutToolViews() {
    PXImageEditorViewController* ed = editor();
    if (!ed)
        return;
    const double menuTop = ed->menuFrame().top();
    const auto centres = EditorLayout::adjustmentCentres(EditorDevice::current(), ed->width(), menuTop);
    // data() gives null for a strip that has already been deleted, and that strip is skipped.
    for (const auto& [s, centre] : {std::pair{saturation_.data(), centres.saturation},
                                    {brightness_.data(), centres.brightness},
                                    {contrast_.data(), centres.contrast}}) {
        if (!s)
            continue;
        // kept inside the editor on small windows
        QPointF c = centre;
        // Clamping keeps each strip 4 points inside the editor's sides and above the menu. E.g. an
        // 80-wide strip in a 300-wide editor keeps its centre x within 44..256.
        c.setX(std::clamp(c.x(), s->width() / 2.0 + 4, ed->width() - s->width() / 2.0 - 4));
        c.setY(std::clamp(c.y(), s->height() / 2.0 + 4, menuTop - s->height() / 2.0 - 4));
        s->centreOn(c);
    }
}

PXAdjustmentParams PXAdjustmentTool::params() const {
    PXAdjustmentParams p;
    // A missing slider leaves that field at its PXAdjustmentParams default.
    if (saturation_)
        p.saturation = saturation_->value();
    if (brightness_)
        p.brightness = brightness_->value();
    if (contrast_)
        p.contrast = contrast_->value();
    return p;
}

void PXAdjustmentTool::sliderDidChange() {
    const PXAdjustmentParams p = params();
    const Image source = thumbnailImage_;
    // Params and image are captured by value, so the background work holds no pointer to the tool.
    // The editor is held by QPointer, so delivery is skipped if it has gone.
    QPointer<PXImageEditorViewController> ed(editor());
    preview_.request([p, source] { return PXAdjustmentModel::filteredImage(source, p); },
                     [ed](const Image& result) {
                         if (ed && !result.isNull())
                             ed->showImage(result);
                     });
}

void PXAdjustmentTool::executeWithCompletionBlock(Completion completion) {
    const PXAdjustmentParams p = params();
    // Execution filters the full original, not the thumbnail, and passes an empty string as the
    // completion's message.
    const Image source = originalImage_;
    editor()->showBusyIndicator(true);
    execute_.request([p, source] { return PXAdjustmentModel::filteredImage(source, p); },
                     [completion](const Image& result) { completion(result, QString()); });
}

void PXAdjustmentTool::cleanup() {
    // Both runners are closed before the strips are removed, so no queued result reaches the
    // editor afterwards.
    preview_.close();
    execute_.close();
    for (auto* s : {saturation_.data(), brightness_.data(), contrast_.data()})
        removeToolView(s);
}
