/*
 * Edits one colour with a wheel, a brightness slider and a preview patch, starting from `color`.
 * The patch follows the wheel live. Once viewWillAppear has loaded `color` into the controls, the
 * wheel's colour is written back to `color` and sent to the delegate a single time, in
 * viewWillDisappear. `tag` only chooses the title here; the settings panel uses it to tell the
 * primary colour from the fill colour.
 */
#include "panels/WBColorPickerViewController.h"

#include "panels/BrightnessSlider.h"
#include "panels/ColorPatch.h"
#include "panels/ColorWheel.h"
#include "panels/PanelLayout.h"
#include "platform/Log.h"
#include "platform/Screen.h"

#include <QtWidgets/QLineEdit>

namespace {
const char* const kTitlePrimary = "Colour";
const char* const kTitleSecondary = "Fill Colour";
const char* const kDone = "Done";
} // namespace

WBColorPickerViewController::WBColorPickerViewController(QWidget* parent)
    : PanelScreen(parent), controls_(this) {
    setObjectName("WBColorPickerViewController");
    setTitle(kTitlePrimary);
    // Done only dismisses. The colour is reported from viewWillDisappear, not from here.
    setRightBarButton(kDone, [this] { BackButton(); });
    createColorControls();
}

void WBColorPickerViewController::createColorControls() {
    controls_.onSelectionChanged = [this] { wheelChanged(); };
    patch_ = new ColorPatch(this);
    patch_->setObjectName("colorPatch");
    patch_->hide(); // shown once the panel appears
    // The patch is created after the controls, so the hex field is raised to keep it above its
    // later siblings.
    controls_.hexField->raise();
    const PanelLayout::Device device = PanelLayout::currentDevice();
    if (device.screen.height() > 540 && !device.pad)
        Log::write(QString::number(device.screen.height(), 'f', 6));
}

QSizeF WBColorPickerViewController::preferredContentSize() const {
    return PanelLayout::popoverSize("color");
}

void WBColorPickerViewController::layoutControls() {
    const auto frames = PanelLayout::colorPanel(PanelLayout::currentDevice(), size());
    // A 120×32 field, centred on the patch horizontally, with its top 46 px above the patch's
    // bottom. For a patch centred at x 200 with bottom 300, the field is (140, 254, 120, 32).
    const QRectF hex(frames.patch.center().x() - 60, frames.patch.bottom() - 46, 120, 32);
    controls_.place(frames.wheel, frames.slider, hex);
    patch_->setGeometry(frames.patch.toRect());
    // Raised again after the patch has been moved, so the field stays on top of it.
    controls_.hexField->raise();
}

void WBColorPickerViewController::setupControlsFromCurrentColor() {
    controls_.setColor(color);
    patch_->setColor(color);
}

void WBColorPickerViewController::wheelChanged() {
    patch_->setColor(controls_.color());
    // Until viewWillAppear sets the flag, wheel changes only repaint the patch and leave `color`
    // as it was given.
    if (trackChangeEvents)
        color = controls_.color();
}

void WBColorPickerViewController::BackButton() {
    dismiss();
}

void WBColorPickerViewController::viewWillAppear() {
    // Tag 2 is the fill colour, as set by the settings panel's Color2PickerSegue.
    setTitle(tag == 2 ? kTitleSecondary : kTitlePrimary);
    layoutControls();
    patch_->show();
    setupControlsFromCurrentColor();
    trackChangeEvents = true;
}

void WBColorPickerViewController::viewWillDisappear() {
    // Read from the wheel rather than relying on tracking, so the report always holds the wheel's
    // final colour.
    color = controls_.color();
    if (delegate)
        delegate->viewControllerDidPickColor(this, color);
}
