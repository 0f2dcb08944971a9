#pragma once
#include "panels/ColorControls.h"
#include "panels/FontListPicker.h"
#include "panels/PanelScreen.h"

#include <QtCore/QPointer>

class ColorPatch;
class PanelSlider;
class QLabel;
class QPushButton;
class SliderRow;

// The text tool's font, size and colour. The font name is the process-wide
// one (the text stamp reads it): picking a font changes it at once. Size and
// colour are reported as the panel disappears, changed or not.
class WBFontSizeViewController : public PanelScreen, public FontListPickerDelegate {
public:
    static inline const QString kSetStringLog = QStringLiteral("The set string is: %1");

    explicit WBFontSizeViewController(QWidget* parent = nullptr);
    ~WBFontSizeViewController() override;

    // The current font name, for the whole process ("Helvetica" at launch).
    static QString string();

    int fontSize = 44;
    int fontStyle = 0;
    Color color;
    WBFontSizeViewControllerDelegate* delegate = nullptr; // not owned
    bool trackChangeEvents = false;
    // The name picked in this panel (the class-level one is what counts).
    QString pickedString;

    PanelSlider* sizeSlider() const;
    QLabel* valueLabel() const;
    QLabel* fontLabel() const { return fontLabel_; }
    QPushButton* changeFontButton() const { return changeFont_; }
    ColorWheel* colorPicker() const { return controls_.colorPicker; }
    BrightnessSlider* brightnessSlider() const { return controls_.brightnessSlider; }
    ColorPatch* colorPatch() const { return patch_; }
    ColorControls& controls() { return controls_; }
    // The font list while it is shown.
    FontListPicker* fontPicker() const { return picker_; }

    void createColorControls();
    void setupControlsFromCurrentColor();
    void sliderChanged();
    void changeFont();
    void Back();
    void BackButton();
    void fontPickerViewControllerDidSelectFont(FontListPicker* picker, const QString& name) override;

    void viewWillAppear() override;
    void viewDidAppear() override;
    void viewWillDisappear() override;
    QSizeF preferredContentSize() const override;

protected:
    void layoutControls() override;
    void resizeEvent(QResizeEvent*) override;

private:
    void showSample(const QString& name);
    void closePicker();

    SliderRow* sizeRow_;
    QWidget* sampleCard_;
    QLabel* fontLabel_;
    QPushButton* changeFont_;
    ColorControls controls_;
    ColorPatch* patch_ = nullptr;
    QPointer<FontListPicker> picker_;
};
