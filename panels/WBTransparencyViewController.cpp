#include "panels/WBTransparencyViewController.h"

#include "panels/ColorPatch.h"
#include "panels/PanelLayout.h"
#include "panels/PanelSlider.h"
#include "panels/PanelValues.h"
#include "panels/SliderRow.h"

#include <QtWidgets/QLabel>

namespace {
const char* const kTitle = "Transparency";
const char* const kCaption = "Transparency";
const char* const kDone = "Done";
// The preview shows a neutral ink at the chosen transparency.
const Color kPreviewInk{0.16, 0.32, 0.62, 1.0};
} // namespace

WBTransparencyViewController::WBTransparencyViewController(QWidget* parent) : PanelScreen(parent) {
    setObjectName("WBTransparencyViewController");
    setTitle(kTitle);
    setRightBarButton(kDone, [this] { dismiss(); });
    row_ = new SliderRow(kCaption, this);
    row_->slider()->setObjectName("transparencySlider");
    row_->valueLabel()->setObjectName("valueLabel");
    row_->slider()->setRange(PanelValues::kMinTransparency, PanelValues::kMaxTransparency);
    row_->slider()->onValueChanged = [this](double) { sliderChanged(); };
    preview_ = new ColorPatch(this);
    preview_->setObjectName("transparencyPreview");
    preview_->setShowsCheckerboard(true);
    preview_->setShowsStroke(true);
    preview_->setColor(kPreviewInk);
}

PanelSlider* WBTransparencyViewController::transparencySlider() const {
    return row_->slider();
}
QLabel* WBTransparencyViewController::valueLabel() const {
    return row_->valueLabel();
}

QSizeF WBTransparencyViewController::preferredContentSize() const {
    return PanelLayout::popoverSize("transparency");
}

void WBTransparencyViewController::layoutControls() {
    const double top = navBarFrame().bottom() + 12;
    row_->setGeometry(10, int(top), width() - 20, 64);
    const int previewTop = int(top) + 64 + 12;
    const int h = std::min(180, height() - previewTop - 12);
    preview_->setGeometry((width() - (width() - 20)) / 2, previewTop, width() - 20, std::max(40, h));
}

void WBTransparencyViewController::sliderChanged() {
    const int value = PanelValues::sliderInteger(row_->slider()->value());
    row_->valueLabel()->setText(PanelValues::transparencyLabel(value));
    preview_->setOpacity(1.0 - row_->slider()->value() / 100.0);
}

void WBTransparencyViewController::viewWillAppear() {
    layoutControls();
    row_->slider()->setValue(PanelValues::clampTransparency(transparency));
    sliderChanged();
}

void WBTransparencyViewController::viewWillDisappear() {
    transparency = PanelValues::sliderInteger(row_->slider()->value());
    if (delegate)
        delegate->viewControllerDidPickTransparency(this, transparency);
}
