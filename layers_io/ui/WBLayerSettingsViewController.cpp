/*
 * Builds the layer settings screen: a name field, a visibility switch and a 0 to 100 transparency
 * slider with a percent readout, each on a painted row. viewDidLoad copies the layer into the
 * controls. Switch and slider changes then go straight to the delegate, while the name waits until
 * viewWillDisappear writes it back. The loaded_ flag ties the two ends together: nothing is
 * written back unless the controls were first filled from a layer.
 */
#include "layers_io/ui/WBLayerSettingsViewController.h"

#include "layers_io/ui/ToggleSwitch.h"
#include "panels/PanelLayout.h"
#include "panels/PanelSlider.h"
#include "panels/PanelStyle.h"

#include <QtGui/QPainter>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <cmath>

namespace {
const char* const kTitle = "Layer Settings";
const char* const kNameText = "Name";
const char* const kVisibleText = "Visible";
const char* const kTransparencyText = "Transparency";
// Height of each of the three rows; layoutControls and paintEvent both space them this far apart
// plus an 8-point gap.
constexpr double kRow = 52;
constexpr double kMargin = 16;
constexpr int kMaxTransparency = 100;

// Body-font label, in the secondary text colour when asked, used for the three captions and the
// percent readout.
QLabel* label(QWidget* parent, const QString& text, bool secondary = false) {
    auto* l = new QLabel(text, parent);
    l->setFont(PanelStyle::bodyFont());
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, secondary ? PanelStyle::kSecondaryText : PanelStyle::kText);
    l->setPalette(pal);
    return l;
}
} // namespace

WBLayerSettingsViewController::WBLayerSettingsViewController(QWidget* parent) : PanelScreen(parent) {
    setObjectName("layerSettingsPanel");
    setTitle(kTitle);
    nameLabel_ = label(this, kNameText);
    layerNameField_ = new QLineEdit(this);
    layerNameField_->setObjectName("layerNameField");
    layerNameField_->setFont(PanelStyle::bodyFont());
    layerNameField_->setStyleSheet(
        "QLineEdit { background: #15171b; color: #f0f2f5; border: 1px solid #3a3f48;"
        " border-radius: 7px; padding: 4px 8px; selection-background-color: #3d8bfd; }"
        "QLineEdit:focus { border-color: #3d8bfd; }");
    layerNameField_->setClearButtonEnabled(true);
    layerNameField_->setAccessibleName(kNameText);
    visibleLabel_ = label(this, kVisibleText);
    visibleSwitch_ = new ToggleSwitch(this);
    visibleSwitch_->setObjectName("visibleSwitch");
    visibleSwitch_->setAccessibleName(kVisibleText);
    // The switch reports through visibleSwitchChanged, so the change reaches the delegate at once
    // rather than when the panel closes.
    connect(visibleSwitch_, &ToggleSwitch::toggled, this, [this](bool on) { visibleSwitchChanged(on); });
    transparencyLabel_ = label(this, kTransparencyText);
    transparencyValue_ = label(this, "0 %", true);
    transparencyValue_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    transparencySlider_ = new PanelSlider(this);
    transparencySlider_->setObjectName("transparencySlider");
    transparencySlider_->setAccessibleName(kTransparencyText);
    transparencySlider_->setRange(0, kMaxTransparency);
    // Reported while dragging: the canvas shows the layer fading as it moves.
    transparencySlider_->onValueChanged = [this](double v) { transparencySliderChanged(v); };
}

void WBLayerSettingsViewController::viewDidLoad() {
    if (!layer)
        return;
    layerNameField_->setText(layer->layerName);
    layerNameField_->setCursorPosition(0);
    // Blocks the switch's toggled signal until this function returns, so setting it from the layer
    // is not reported to the delegate as a user change.
    const QSignalBlocker quiet(visibleSwitch_);
    visibleSwitch_->setChecked(layer->visible);
    transparencySlider_->setValue(layer->transparency);
    // Reads the value back from the slider, so the readout matches what the slider holds.
    showTransparency(transparencySlider_->value());
    // Only now may viewWillDisappear write the name back; with no layer the flag stays false and
    // the panel never writes.
    loaded_ = true;
}

// Fills the controls late when viewDidLoad was not called, or returned early because no layer was
// set yet.
void WBLayerSettingsViewController::viewWillAppear() {
    if (!loaded_)
        viewDidLoad();
}

void WBLayerSettingsViewController::viewWillDisappear() {
    // Nothing is written when no layer is set, the controls were never filled, or the text is
    // unchanged, so closing without an edit sends no rename report.
    if (!layer || !loaded_ || layer->layerName == layerNameField_->text())
        return;
    layer->layerName = layerNameField_->text();
    if (delegate)
        delegate->viewControllerDidRenameLayer(this);
}

void WBLayerSettingsViewController::visibleSwitchChanged(bool on) {
    if (delegate)
        delegate->viewControllerDidChangeLayerVisibility(this, on);
}

void WBLayerSettingsViewController::transparencySliderChanged(double value) {
    showTransparency(value);
    // The readout shows the raw value, but the report is kept within 0 to 100 and truncated: 37.9
    // gives 37, and -3 gives 0 rather than a wrapped unsigned value.
    const double clamped = std::clamp(value, 0.0, double(kMaxTransparency));
    if (delegate)
        delegate->viewControllerDidChangeLayerTransparency(this, unsigned(std::trunc(clamped)));
}

void WBLayerSettingsViewController::showTransparency(double value) {
    // Truncates toward zero for display, so 99.6 shows as 99 %.
    transparencyValue_->setText(QString("%1 %").arg(int(std::trunc(value))));
}

void WBLayerSettingsViewController::layoutControls() {
    const double top = navBarFrame().bottom() + 20;
    const double w = width() - 2 * kMargin;
    // Row i starts 20 points under the navigation bar, and each row is 52 tall with an 8-point
    // gap, so row 2 begins at top + 120.
    auto row = [&](int i) { return QRectF(kMargin, top + i * (kRow + 8), w, kRow); };
    const QRectF r0 = row(0), r1 = row(1), r2 = row(2);
    nameLabel_->setGeometry(QRectF(r0.left() + 12, r0.top(), 70, r0.height()).toRect());
    layerNameField_->setGeometry(
        QRectF(r0.left() + 84, r0.top() + 10, r0.width() - 96, r0.height() - 20).toRect());
    visibleLabel_->setGeometry(QRectF(r1.left() + 12, r1.top(), 120, r1.height()).toRect());
    const QSize sw = visibleSwitch_->sizeHint();
    // The switch keeps its size hint, right-aligned 12 points inside the row and centred
    // vertically.
    visibleSwitch_->setGeometry(int(r1.right() - 12 - sw.width()), int(r1.center().y() - sw.height() / 2.0),
                                sw.width(), sw.height());
    transparencyLabel_->setGeometry(QRectF(r2.left() + 12, r2.top() + 2, 140, 24).toRect());
    transparencyValue_->setGeometry(QRectF(r2.right() - 72, r2.top() + 2, 60, 24).toRect());
    transparencySlider_->setGeometry(QRectF(r2.left() + 8, r2.top() + 24, r2.width() - 16, 28).toRect());
}

void WBLayerSettingsViewController::paintEvent(QPaintEvent* e) {
    PanelScreen::paintEvent(e);
    QPainter p(this);
    const double top = navBarFrame().bottom() + 20;
    // Uses the same three row rectangles as layoutControls, painted as backgrounds under the child
    // controls; the two must change together.
    for (int i = 0; i < 3; ++i)
        PanelStyle::paintRow(p, QRectF(kMargin, top + i * (kRow + 8), width() - 2 * kMargin, kRow), false);
}
