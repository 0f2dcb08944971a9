#pragma once
#include "panels/ColorControls.h"
#include "panels/PanelScreen.h"

class ColorPatch;
class PanelSlider;
class QLabel;
class SliderRow;

// Width, transparency and colour of the stroke tools. The preview patch shows
// the colour at the chosen transparency over the checkerboard. Width,
// transparency and colour are reported once each, in that order, as the
// panel disappears, changed or not.
class WBLineWidthViewController : public PanelScreen {
public:
    explicit WBLineWidthViewController(QWidget* parent = nullptr);

    int lineWidth = 150;
    int transparency = 0;
    Color color;
    WBLineWidthViewControllerDelegate* delegate = nullptr; // not owned
    // The wheel's changes also update `color` while this is on; this panel
    // keeps it off and reads the wheel when it closes.
    bool trackChangeEvents = false;

    PanelSlider* widthSlider() const;
    QLabel* valueLabel() const;
    PanelSlider* transparencySlider() const;
    QLabel* valueLabel2() const;
    ColorWheel* colorPicker() const { return controls_.colorPicker; }
    BrightnessSlider* brightnessSlider() const { return controls_.brightnessSlider; }
    ColorPatch* colorPatch() const { return patch_; }
    ColorControls& controls() { return controls_; }

    void createColorControls();
    void setupControlsFromCurrentColor();
    void sliderChanged();
    void sliderChanged2();
    void BackButton();

    void viewWillAppear() override;
    void viewWillDisappear() override;
    QSizeF preferredContentSize() const override;

protected:
    void layoutControls() override;

private:
    SliderRow* rowOne_;
    SliderRow* rowTwo_;
    ColorControls controls_;
    ColorPatch* patch_ = nullptr;
};
