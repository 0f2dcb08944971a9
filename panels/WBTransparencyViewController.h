#pragma once
#include "panels/PanelScreen.h"

#include <vector>

class ColorPatch;
class PanelSlider;
class QPushButton;
class QLabel;
class SliderRow;

// Sets the transparency alone; reports it once, as it disappears.
class WBTransparencyViewController : public PanelScreen {
public:
    explicit WBTransparencyViewController(QWidget* parent = nullptr);

    int transparency = 0;
    WBTransparencyViewControllerDelegate* delegate = nullptr; // not owned

    PanelSlider* transparencySlider() const;
    QLabel* valueLabel() const;
    ColorPatch* preview() const { return preview_; }
    // Quick choices under the preview (a tap moves the slider there).
    const std::vector<QPushButton*>& presetButtons() const { return presets_; }

    void sliderChanged();
    void viewWillAppear() override;
    void viewWillDisappear() override;
    QSizeF preferredContentSize() const override;

protected:
    void layoutControls() override;

private:
    SliderRow* row_;
    ColorPatch* preview_;
    std::vector<QPushButton*> presets_;
};
