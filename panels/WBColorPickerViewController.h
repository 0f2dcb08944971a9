#pragma once
#include "panels/ColorControls.h"
#include "panels/PanelScreen.h"

class ColorPatch;

// Picks the primary (tag 1) or secondary (tag 2) colour on a wheel with a
// brightness slider, and reports the wheel's colour once, as it disappears,
// changed or not.
class WBColorPickerViewController : public PanelScreen {
public:
    explicit WBColorPickerViewController(QWidget* parent = nullptr);

    WBColorPickerViewControllerDelegate* delegate = nullptr; // not owned
    Color color;
    bool trackChangeEvents = false;

    ColorWheel* colorPicker() const { return controls_.colorPicker; }
    BrightnessSlider* brightnessSlider() const { return controls_.brightnessSlider; }
    ColorPatch* colorPatch() const { return patch_; }
    ColorControls& controls() { return controls_; }

    void createColorControls();
    void setupControlsFromCurrentColor();
    void BackButton();

    void viewWillAppear() override;
    void viewWillDisappear() override;
    QSizeF preferredContentSize() const override;

protected:
    void layoutControls() override;

private:
    void wheelChanged();

    ColorControls controls_;
    ColorPatch* patch_ = nullptr;
};
