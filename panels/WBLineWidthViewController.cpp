/*
 * Edits the stroke width, transparency and colour. Two slider rows hold the width and
 * transparency, each with a value label. A colour wheel, a brightness slider and a checkerboard
 * patch preview the colour at the chosen opacity. viewWillAppear loads the stored values into the
 * controls and refreshes their labels. viewWillDisappear converts the sliders to integers and
 * reads the wheel, then reports width, transparency and colour to the delegate.
 */
#include "panels/WBLineWidthViewController.h"

#include "panels/BrightnessSlider.h"
#include "panels/ColorPatch.h"
#include "panels/ColorWheel.h"
#include "panels/PanelLayout.h"
#include "panels/PanelSlider.h"
#include "panels/PanelValues.h"
#include "panels/SliderRow.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

namespace {
const char* const kTitle = "Line Width";
const char* const kSizeCaption = "Size";
const char* const kTransparencyCaption = "Transparency";
const char* const kDone = "Done";
} // namespace

WBLineWidthViewController::WBLineWidthViewController(QWidget* parent) : PanelScreen(parent), controls_(this) {
    setObjectName("WBLineWidthViewController");
    setTitle(kTitle);
    setRightBarButton(kDone, [this] { BackButton(); });
    rowOne_ = new SliderRow(kSizeCaption, this);
    rowOne_->setObjectName("rowOne");
    rowOne_->slider()->setObjectName("widthSlider");
    rowOne_->valueLabel()->setObjectName("valueLabel");
    // The width slider is limited to PanelValues' width range. viewWillAppear also clamps
    // `lineWidth` into it.
    rowOne_->slider()->setRange(PanelValues::kMinWidth, PanelValues::kMaxWidth);
    rowOne_->slider()->onValueChanged = [this](double) { sliderChanged(); };
    rowTwo_ = new SliderRow(kTransparencyCaption, this);
    rowTwo_->setObjectName("rowTwo");
    rowTwo_->slider()->setObjectName("transparencySlider");
    rowTwo_->valueLabel()->setObjectName("valueLabel2");
    // The transparency slider is limited to its range. sliderChanged2 treats the value as a
    // percentage.
    rowTwo_->slider()->setRange(PanelValues::kMinTransparency, PanelValues::kMaxTransparency);
    rowTwo_->slider()->onValueChanged = [this](double) { sliderChanged2(); };
    createColorControls();
}

PanelSlider* WBLineWidthViewController::widthSlider() const {
    return rowOne_->slider();
}
QLabel* WBLineWidthViewController::valueLabel() const {
    return rowOne_->valueLabel();
}
PanelSlider* WBLineWidthViewController::transparencySlider() const {
    return rowTwo_->slider();
}
QLabel* WBLineWidthViewController::valueLabel2() const {
    return rowTwo_->valueLabel();
}

void WBLineWidthViewController::createColorControls() {
    controls_.onSelectionChanged = [this] {
        patch_->setColor(controls_.color());
        if (trackChangeEvents)
            color = controls_.color();
    };
    patch_ = new ColorPatch(this);
    patch_->setObjectName("colorPatch");
    // The checkerboard behind the patch makes its reduced opacity visible.
    patch_->setShowsCheckerboard(true);
    patch_->hide();
}

QSizeF WBLineWidthViewController::preferredContentSize() const {
    return PanelLayout::popoverSize("linewidth");
}

void WBLineWidthViewController::layoutControls() {
    const auto f = PanelLayout::lineWidthPanel(PanelLayout::currentDevice(), size());
    rowOne_->setGeometry(f.rowOne.toRect());
    rowTwo_->setGeometry(f.rowTwo.toRect());
    // A 120×32 hex field, centred on the patch. With the patch centred at (200, 150), the field is
    // (140, 134, 120, 32).
    const QRectF hex(f.patch.center().x() - 60, f.patch.center().y() - 16, 120, 32);
    controls_.place(f.wheel, f.slider, hex);
    patch_->setGeometry(f.patch.toRect());
    // The wheel is raised and then the hex field, so the field ends up above the wheel and both
    // sit above the patch.
    controls_.colorPicker->raise();
    controls_.hexField->raise();
}

void WBLineWidthViewController::setupControlsFromCurrentColor() {
    controls_.setColor(color);
    patch_->setColor(color);
}

void WBLineWidthViewController::sliderChanged() {
    rowOne_->valueLabel()->setText(
        PanelValues::widthLabel(PanelValues::sliderInteger(rowOne_->slider()->value())));
}

void WBLineWidthViewController::sliderChanged2() {
    const double v = rowTwo_->slider()->value();
    rowTwo_->valueLabel()->setText(PanelValues::transparencyLabel(PanelValues::sliderInteger(v)));
    // Opacity is the inverse of transparency, using the raw slider value. For example, 0 gives
    // 1.0, 25 gives 0.75 and 100 gives a fully clear patch.
    patch_->setOpacity(1.0 - v / 100.0);
}

void WBLineWidthViewController::BackButton() {
    dismiss();
}

void WBLineWidthViewController::viewWillAppear() {
    layoutControls();
    // The stored values are clamped into the sliders' ranges. Each label is refreshed right after
    // its slider is set.
    rowOne_->slider()->setValue(PanelValues::clampWidth(lineWidth));
    sliderChanged();
    rowTwo_->slider()->setValue(PanelValues::clampTransparency(transparency));
    sliderChanged2();
    patch_->show();
    setupControlsFromCurrentColor();
    // The colour and font panels turn tracking on at this point; this panel turns it off.
    trackChangeEvents = false;
    // Opacity is applied again after the patch has received its colour, from the same slider value
    // that sliderChanged2 used.
    patch_->setOpacity(1.0 - rowTwo_->slider()->value() / 100.0);
}

void WBLineWidthViewController::viewWillDisappear() {
    // Each slider is converted with sliderInteger, the same conversion its label shows.
    lineWidth = PanelValues::sliderInteger(rowOne_->slider()->value());
    if (delegate)
        delegate->viewControllerDidPickWidth(this, lineWidth);
    transparency = PanelValues::sliderInteger(rowTwo_->slider()->value());
    if (delegate)
        delegate->viewControllerDidPickTransparency(this, transparency);
    color = controls_.color();
    if (delegate)
        delegate->viewControllerDidPickColor(this, color);
}
