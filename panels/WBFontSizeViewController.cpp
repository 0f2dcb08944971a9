/*
 * Edits the text tool's font, size and colour. The font name lives in TextFont, not in this panel.
 * viewDidAppear shows the current name as a sample, and choosing from the FontListPicker overlay
 * sets that name process-wide at once. The size comes from a slider limited to PanelValues' font
 * range, and the colour from the wheel, brightness slider and patch. Both are written back and
 * sent to the delegate in viewWillDisappear. The picker is a child widget laid over the whole
 * panel. changeFont creates it and closePicker tears it down.
 */
#include "panels/WBFontSizeViewController.h"

#include "panels/BrightnessSlider.h"
#include "panels/ColorPatch.h"
#include "panels/ColorWheel.h"
#include "panels/PanelLayout.h"
#include "panels/PanelSlider.h"
#include "panels/PanelStyle.h"
#include "panels/PanelValues.h"
#include "panels/SliderRow.h"
#include "platform/Log.h"
#include "tools/TextFont.h"

#include <QtGui/QPainter>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace {
const char* const kTitle = "Text";
const char* const kSizeCaption = "Size";
const char* const kChangeFont = "Change Font";
const char* const kDone = "Done";
const char* const kCancel = "Cancel";
// The platform's standard text size, in points.
constexpr int kSystemFontSize = 17;

// The sample's card: the font's name set in that font, and the button that
// opens the font list.
class SampleCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The card's background and frame come from PanelStyle; its label and button are child
        // widgets.
        PanelStyle::paintCard(p, rect());
    }
};
} // namespace

WBFontSizeViewController::WBFontSizeViewController(QWidget* parent) : PanelScreen(parent), controls_(this) {
    setObjectName("WBFontSizeViewController");
    setTitle(kTitle);
    setRightBarButton(kDone, [this] { BackButton(); });
    sampleCard_ = new SampleCard(this);
    fontLabel_ = new QLabel(sampleCard_);
    fontLabel_->setObjectName("fontLabel");
    // Plain text, so a font name containing markup characters is shown as it is.
    fontLabel_->setTextFormat(Qt::PlainText);
    changeFont_ = new QPushButton(kChangeFont, sampleCard_);
    changeFont_->setObjectName("changeFontButton");
    changeFont_->setCursor(Qt::PointingHandCursor);
    changeFont_->setStyleSheet(
        "QPushButton { background: #3d8bfd; color: white; border: none; border-radius: 15px;"
        " padding: 6px 14px; font-size: 14px; font-weight: 600; }"
        "QPushButton:hover { background: #5a9dff; }"
        "QPushButton:pressed { background: #2a6fd6; }");
    connect(changeFont_, &QPushButton::clicked, this, [this] { changeFont(); });
    sizeRow_ = new SliderRow(kSizeCaption, this);
    sizeRow_->slider()->setObjectName("sizeSlider");
    sizeRow_->valueLabel()->setObjectName("valueLabel");
    // The slider is limited to the font range. viewWillAppear also clamps `fontSize` before
    // setting it.
    sizeRow_->slider()->setRange(PanelValues::kMinFontSize, PanelValues::kMaxFontSize);
    // The passed value is ignored; sliderChanged reads the slider itself.
    sizeRow_->slider()->onValueChanged = [this](double) { sliderChanged(); };
    createColorControls();
}

WBFontSizeViewController::~WBFontSizeViewController() = default;

QString WBFontSizeViewController::string() {
    return TextFont::currentName();
}

PanelSlider* WBFontSizeViewController::sizeSlider() const {
    return sizeRow_->slider();
}
QLabel* WBFontSizeViewController::valueLabel() const {
    return sizeRow_->valueLabel();
}

QSizeF WBFontSizeViewController::preferredContentSize() const {
    return PanelLayout::popoverSize("font");
}

void WBFontSizeViewController::createColorControls() {
    // The patch always follows the wheel. `color` and the sample label's text colour follow it
    // only once viewWillAppear has turned tracking on.
    controls_.onSelectionChanged = [this] {
        patch_->setColor(controls_.color());
        if (trackChangeEvents) {
            color = controls_.color();
            QPalette pal = fontLabel_->palette();
            pal.setColor(QPalette::WindowText, color.toQColor());
            fontLabel_->setPalette(pal);
        }
    };
    patch_ = new ColorPatch(this);
    patch_->setObjectName("colorPatch");
    patch_->hide();
}

void WBFontSizeViewController::layoutControls() {
    const auto f = PanelLayout::fontPanel(PanelLayout::currentDevice(), size());
    sampleCard_->setGeometry(f.sample.toRect());
    // The button takes its natural width and is centred vertically, 12 px from the card's right
    // edge. The label fills the rest. For a card of 300×50 with a 110 px button, the button is at
    // (178, 9) and the label spans x 14 to 168, leaving a 10 px gap.
    const int buttonWidth = changeFont_->sizeHint().width();
    changeFont_->setGeometry(sampleCard_->width() - buttonWidth - 12, (sampleCard_->height() - 32) / 2,
                             buttonWidth, 32);
    fontLabel_->setGeometry(14, 4, sampleCard_->width() - buttonWidth - 36, sampleCard_->height() - 8);
    sizeRow_->setGeometry(f.rowOne.toRect());
    // A 120×32 hex field, centred on the patch's centre point.
    const QRectF hex(f.patch.center().x() - 60, f.patch.center().y() - 16, 120, 32);
    controls_.place(f.wheel, f.slider, hex);
    patch_->setGeometry(f.patch.toRect());
    controls_.hexField->raise();
}

void WBFontSizeViewController::resizeEvent(QResizeEvent* e) {
    PanelScreen::resizeEvent(e);
    // The font list overlay is kept covering the whole panel as it resizes. The QPointer is null
    // once the picker is gone.
    if (picker_)
        picker_->setGeometry(rect());
}

void WBFontSizeViewController::setupControlsFromCurrentColor() {
    controls_.setColor(color);
    patch_->setColor(color);
    QPalette pal = fontLabel_->palette();
    pal.setColor(QPalette::WindowText, color.toQColor());
    fontLabel_->setPalette(pal);
}

void WBFontSizeViewController::sliderChanged() {
    // The label uses the same PanelValues::sliderInteger conversion that viewWillDisappear uses
    // for the reported size.
    sizeRow_->valueLabel()->setText(
        PanelValues::fontSizeLabel(PanelValues::sliderInteger(sizeRow_->slider()->value())));
}

void WBFontSizeViewController::showSample(const QString& name) {
    fontLabel_->setText(name);
    // The sample is always drawn at kSystemFontSize pixels, whatever size the slider shows.
    QFont f = TextFont::fontForName(name);
    f.setPixelSize(kSystemFontSize);
    fontLabel_->setFont(f);
}

void WBFontSizeViewController::changeFont() {
    // Only one picker exists at a time; a second tap while it is open does nothing.
    if (picker_)
        return;
    picker_ = new FontListPicker(this);
    picker_->setTitle(FontListPicker::kTitle);
    picker_->setRightBarButton(kCancel, [this] { Back(); });
    picker_->delegate = this;
    picker_->dismissHandler = [this] { Back(); };
    picker_->setGeometry(rect());
    // The picker is not pushed on a navigation stack, so this panel drives its appear calls
    // itself: willAppear, then show and raise, then focus its search field, then didAppear.
    picker_->viewWillAppear();
    picker_->show();
    picker_->raise();
    picker_->searchField()->setFocus();
    picker_->viewDidAppear();
}

void WBFontSizeViewController::closePicker() {
    if (!picker_)
        return;
    // The delegate is cleared first, so the closing picker has no delegate left to call back into
    // this panel.
    picker_->delegate = nullptr;
    picker_->viewWillDisappear();
    picker_->hide();
    // closePicker runs from inside the picker's own callbacks (its Cancel button, dismissHandler,
    // font selection). deleteLater defers destruction until control has left the picker's code.
    picker_->deleteLater();
    picker_ = nullptr;
    // Focus returns to the panel, away from the hidden search field.
    setFocus();
}

void WBFontSizeViewController::Back() {
    closePicker();
}

void WBFontSizeViewController::fontPickerViewControllerDidSelectFont(FontListPicker*, const QString& name) {
    // The sample is updated before the picker closes. The process-wide name is set last, at once,
    // not when the panel disappears.
    showSample(name);
    closePicker();
    pickedString = name;
    Log::write(kSetStringLog.arg(name));
    TextFont::setCurrentName(name);
}

void WBFontSizeViewController::BackButton() {
    dismiss();
}

void WBFontSizeViewController::viewWillAppear() {
    layoutControls();
    // The stored size is clamped into the slider's range. The label is then refreshed from the
    // slider's value.
    sizeRow_->slider()->setValue(PanelValues::clampFontSize(fontSize));
    sliderChanged();
    patch_->show();
    setupControlsFromCurrentColor();
    trackChangeEvents = true;
}

void WBFontSizeViewController::viewDidAppear() {
    // The name is read from TextFont on each appearance, so the sample shows the last font picked
    // anywhere in the process.
    showSample(string());
}

void WBFontSizeViewController::viewWillDisappear() {
    // An open picker is closed first. Then size and colour are reported, in that order, whether or
    // not they changed.
    closePicker();
    fontSize = PanelValues::sliderInteger(sizeRow_->slider()->value());
    if (delegate)
        delegate->viewControllerDidPickFontSize(this, fontSize);
    color = controls_.color();
    if (delegate)
        delegate->viewControllerDidPickColor(this, color);
}
