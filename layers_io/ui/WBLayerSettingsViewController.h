#pragma once
#include "document/WBDrawingLayer.h"
#include "panels/PanelScreen.h"

#include <memory>

class PanelSlider;
class QLabel;
class QLineEdit;
class ToggleSwitch;
class WBLayerSettingsViewController;

// What the layer settings panel reports (the layers panel listens).
class WBLayerSettingsViewControllerDelegate {
public:
    virtual ~WBLayerSettingsViewControllerDelegate() = default;
    virtual void viewControllerDidChangeLayerVisibility(WBLayerSettingsViewController* panel,
                                                        bool visible) = 0;
    virtual void viewControllerDidChangeLayerTransparency(WBLayerSettingsViewController* panel,
                                                          unsigned transparency) = 0;
    // The panel wrote a new name into its layer as it closed.
    virtual void viewControllerDidRenameLayer(WBLayerSettingsViewController*) {}
};

// One layer's name, visibility and transparency. Visibility and transparency
// are reported as they change; the name is written into the layer record
// when the panel goes, and reported then when it changed (a rename is unsaved
// work like any other).
class WBLayerSettingsViewController : public PanelScreen {
public:
    explicit WBLayerSettingsViewController(QWidget* parent = nullptr);

    std::shared_ptr<WBDrawingLayer> layer;                     // not owned by the panel
    WBLayerSettingsViewControllerDelegate* delegate = nullptr; // not owned

    void viewDidLoad();
    void viewWillAppear() override;
    void viewWillDisappear() override;
    void visibleSwitchChanged(bool on);
    // The slider's value; the report drops the fraction (37.9 -> 37).
    void transparencySliderChanged(double value);
    QSizeF preferredContentSize() const override { return {320, 300}; }

    QLineEdit* layerNameField() const { return layerNameField_; }
    ToggleSwitch* visibleSwitch() const { return visibleSwitch_; }
    PanelSlider* transparencySlider() const { return transparencySlider_; }

protected:
    void layoutControls() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void showTransparency(double value);

    QLineEdit* layerNameField_ = nullptr;
    ToggleSwitch* visibleSwitch_ = nullptr;
    PanelSlider* transparencySlider_ = nullptr;
    QLabel* nameLabel_ = nullptr;
    QLabel* visibleLabel_ = nullptr;
    QLabel* transparencyLabel_ = nullptr;
    QLabel* transparencyValue_ = nullptr;
    bool loaded_ = false;
};
