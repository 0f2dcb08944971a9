#pragma once
#include "panels/PanelScreen.h"

#include <memory>
#include <vector>

class PanelTable;
class TableRow;
class WBDrawingTool;

// Sums up the current tool settings and leads to the single-purpose panels.
// It keeps its own copy of every value and forwards each change to its
// delegate (the canvas) at once; nothing is sent when it closes.
class WBToolSettingsViewController : public PanelScreen,
                                     public WBDrawingToolsViewControllerDelegate,
                                     public WBColorPickerViewControllerDelegate,
                                     public WBLineWidthViewControllerDelegate,
                                     public WBTransparencyViewControllerDelegate,
                                     public WBFontSizeViewControllerDelegate {
public:
    explicit WBToolSettingsViewController(QWidget* parent = nullptr);

    QString tool;
    const std::vector<std::unique_ptr<WBDrawingTool>>* drawingTools = nullptr; // not owned
    Color color1;
    Color color2;
    int lineWidth = 0;
    int transparency = 0;
    int fontSize = 0;
    int fontStyle = 0;
    WBToolSettingsViewControllerDelegate* delegate = nullptr; // not owned

    TableRow* toolCell = nullptr;
    TableRow* colorCell1 = nullptr;
    TableRow* colorCell2 = nullptr;
    TableRow* swapCell = nullptr;
    TableRow* lineWidthCell = nullptr;
    TableRow* transparencyCell = nullptr;
    TableRow* fontSizeCell = nullptr;

    void populateView();
    void swapColors();
    void doneTapped();
    void tableViewDidSelectRow(TableRow* row);
    // Opens the panel a row leads to ("DrawingToolsSegue", "ColorPickerSegue",
    // "Color2PickerSegue", "LineWidthSegue", "TransparencySegue", "FontSizeSegue").
    void performSegueWithIdentifier(const QString& identifier);
    // Hands the values to the panel being opened.
    void prepareForSegue(const QString& identifier, PanelScreen* destination);

    void viewControllerDidPickTool(WBPanel* panel, const QString& name) override;
    void viewControllerDidPickColor(WBPanel* panel, const Color& color) override;
    void viewControllerDidPickWidth(WBPanel* panel, int width) override;
    void viewControllerDidPickTransparency(WBPanel* panel, int transparency) override;
    void viewControllerDidPickFontSize(WBPanel* panel, int size) override;
    void viewControllerDidPickFontStyle(WBPanel* panel, int style) override;

    void viewWillAppear() override;
    QSizeF preferredContentSize() const override;

protected:
    void layoutControls() override;

private:
    PanelTable* table_;
};
