/*
 * Builds a panel that edits one transparency value: a captioned slider with a live label, a
 * checkerboard preview patch drawn in a fixed ink, and a row of preset buttons. The slider, the
 * presets and viewWillAppear all lead into sliderChanged, which keeps the label and the preview in
 * step with the slider. The value comes in through the public transparency field when the panel
 * appears. It goes out only when the panel disappears: it is written back to that field and passed
 * to the delegate if one is set.
 */
#include "panels/WBTransparencyViewController.h"

#include "panels/ColorPatch.h"
#include "panels/PanelLayout.h"
#include "panels/PanelSlider.h"
#include "panels/PanelValues.h"
#include "panels/SliderRow.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace {
const char* const kTitle = "Transparency";
const char* const kCaption = "Transparency";
const char* const kDone = "Done";
// The preview shows a neutral ink at the chosen transparency.
const Color kPreviewInk{0.16, 0.32, 0.62, 1.0};
// Percent values; each one becomes a button titled "N %" and named "presetN".
const int kPresets[] = {0, 25, 50, 75, 90};
const char* const kPresetStyle =
    "QPushButton { background: #2a2e35; color: #f0f2f5; border: 1px solid #3a3f48; border-radius: 15px;"
    " padding: 5px 0; font-size: 14px; }"
    "QPushButton:hover { border: 1px solid #3d8bfd; }"
    "QPushButton:pressed { background: #3d8bfd; }";
} // namespace

WBTransparencyViewController::WBTransparencyViewController(QWidget* parent) : PanelScreen(parent) {
    setObjectName("WBTransparencyViewController");
    setTitle(kTitle);
    setRightBarButton(kDone, [this] { dismiss(); });
    row_ = new SliderRow(kCaption, this);
    row_->slider()->setObjectName("transparencySlider");
    row_->valueLabel()->setObjectName("valueLabel");
    // The slider uses the range PanelValues defines, and viewWillAppear clamps the incoming value
    // to the same limits.
    row_->slider()->setRange(PanelValues::kMinTransparency, PanelValues::kMaxTransparency);
    row_->slider()->onValueChanged = [this](double) { sliderChanged(); };
    preview_ = new ColorPatch(this);
    preview_->setObjectName("transparencyPreview");
    preview_->setShowsCheckerboard(true);
    preview_->setShowsStroke(true);
    preview_->setColor(kPreviewInk);
    for (int value : kPresets) {
        auto* b = new QPushButton(QString("%1 %").arg(value), this);
        b->setObjectName(QString("preset%1").arg(value));
        b->setStyleSheet(kPresetStyle);
        b->setCursor(Qt::PointingHandCursor);
        // The value is captured by copy, so each button keeps its own preset. After moving the
        // slider, the button calls sliderChanged so the label and the preview follow the tap.
        connect(b, &QPushButton::clicked, this, [this, value] {
            row_->slider()->setValue(value);
            sliderChanged();
        });
        presets_.push_back(b);
    }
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
    // The preview and the preset row share at most 224 points below the slider. With room to
    // spare, the preview is 224 - 32 - 12 = 180 high, and it never drops below 40, even when that
    // runs past the panel's bottom.
    const int h = std::min(224, height() - previewTop - 12);
    const int presetHeight = 32, gap = 8;
    const int previewHeight = std::max(40, h - presetHeight - 12);
    preview_->setGeometry(10, previewTop, width() - 20, previewHeight);
    const int n = int(presets_.size());
    // The five buttons split the width minus the margins and four 8-point gaps; at width 320 each
    // is (300 - 32) / 5 = 53 wide.
    const int chipWidth = (width() - 20 - gap * (n - 1)) / n;
    for (int i = 0; i < n; ++i)
        presets_[std::size_t(i)]->setGeometry(10 + i * (chipWidth + gap), previewTop + previewHeight + 12,
                                              chipWidth, presetHeight);
}

void WBTransparencyViewController::sliderChanged() {
    const int value = PanelValues::sliderInteger(row_->slider()->value());
    row_->valueLabel()->setText(PanelValues::transparencyLabel(value));
    // Opacity is the complement of the slider's raw value, so 25 shows the ink at 0.75 opacity and
    // 100 makes it invisible.
    preview_->setOpacity(1.0 - row_->slider()->value() / 100.0);
}

void WBTransparencyViewController::viewWillAppear() {
    // Layout runs before the value is set, so the controls have their geometry when first shown.
    layoutControls();
    row_->slider()->setValue(PanelValues::clampTransparency(transparency));
    sliderChanged();
}

void WBTransparencyViewController::viewWillDisappear() {
    // The last slider position, rounded the way the label shows it, replaces the field even when
    // there is no delegate.
    transparency = PanelValues::sliderInteger(row_->slider()->value());
    if (delegate)
        delegate->viewControllerDidPickTransparency(this, transparency);
}
