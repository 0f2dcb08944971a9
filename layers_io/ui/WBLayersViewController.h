#pragma once
#include "document/WBDrawingLayer.h"
#include "document/WBLayersViewControllerDelegate.h"
#include "layers_io/ui/WBLayerSettingsViewController.h"
#include "panels/PanelScreen.h"

#include <QtCore/QString>
#include <memory>
#include <optional>
#include <vector>

class LayerRow;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

// The layers of the open design as a list, top layer first: pick the active
// layer, add, delete (never the last one), drag to reorder, show or hide,
// and open a layer's settings. It edits the canvas's own list in place and
// then tells the canvas what it did.
class WBLayersViewController : public PanelScreen, public WBLayerSettingsViewControllerDelegate {
public:
    explicit WBLayersViewController(QWidget* parent = nullptr);
    ~WBLayersViewController() override;

    WBDrawingLayerList* layers = nullptr;               // the canvas's list, not owned
    WBLayersViewControllerDelegate* delegate = nullptr; // not owned

    std::size_t activeLayerIndex() const { return activeLayerIndex_; }
    // Stores the index and reports the layer there as activated.
    void setActiveLayerIndex(std::size_t index);

    void selectActiveLayer();
    void ensureActiveLayerSelected();
    void addTapped();
    void callzanewlayer() { addTapped(); }
    void editTapped();
    void doneTapped();
    bool isEditing() const { return editing_; }
    QString editButtonTitle() const;

    // Table callbacks (also what the rows call).
    std::size_t numberOfRows() const;
    void didSelectRow(std::size_t row);
    bool canEditRow(std::size_t row);
    bool canMoveRow(std::size_t) const { return true; }
    void commitDeleteOfRow(std::size_t row);
    void moveRow(std::size_t from, std::size_t to);
    void accessoryButtonTappedForRow(std::size_t row);
    void toggleVisibilityOfRow(std::size_t row);
    // The row selected in the table, if any.
    std::optional<std::size_t> selectedRow() const { return selectedRow_; }
    void reloadData();
    LayerRow* rowWidget(std::size_t row) const;

    // The settings panel of "LayerSettingsSegue" for row `row`.
    void performLayerSettingsSegue(std::size_t row);
    WBLayerSettingsViewController* settingsPanel() const { return settings_; }

    // WBLayerSettingsViewControllerDelegate
    void viewControllerDidChangeLayerVisibility(WBLayerSettingsViewController* panel, bool visible) override;
    void viewControllerDidChangeLayerTransparency(WBLayerSettingsViewController* panel,
                                                  unsigned transparency) override;
    void viewControllerDidRenameLayer(WBLayerSettingsViewController* panel) override;

    void viewWillAppear() override;
    QSizeF preferredContentSize() const override { return {340, 520}; }

protected:
    void layoutControls() override;

private:
    void refreshThumbnail(std::size_t row);
    void dragRow(std::size_t row, double y, bool done);

    std::size_t activeLayerIndex_ = 0;
    std::optional<std::size_t> selectedRow_;
    bool editing_ = false;
    QScrollArea* scroll_ = nullptr;
    QWidget* list_ = nullptr;
    QVBoxLayout* listLayout_ = nullptr;
    QPushButton* addButton_ = nullptr;
    QLabel* hint_ = nullptr; // under the rows: how the list reads
    std::vector<LayerRow*> rows_;
    WBLayerSettingsViewController* settings_ = nullptr;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
