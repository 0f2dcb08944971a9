#pragma once
#include "panels/PanelScreen.h"

#include <memory>
#include <vector>

class PanelTable;
class TableRow;
class WBDrawingTool;

// Lists the canvas's drawing tools by name; a tap reports the name. A tool
// with its own settings panel (the brushes' pattern picker) shows a detail
// button that pushes that panel, titled "Tool Settings".
class WBDrawingToolsViewController : public PanelScreen {
public:
    static inline const QString kCellIdentifier = QStringLiteral("ToolsCell");
    static inline const QString kToolSettingsTitle = QStringLiteral("Tool Settings");

    explicit WBDrawingToolsViewController(QWidget* parent = nullptr);

    WBDrawingToolsViewControllerDelegate* delegate = nullptr; // not owned
    QString tool;
    // The canvas's tools, in its order (not owned); read each time the rows
    // are built.
    const std::vector<std::unique_ptr<WBDrawingTool>>* drawingTools = nullptr;

    int numberOfSectionsInTableView() const { return 1; }
    int tableViewNumberOfRowsInSection(int section) const;
    // Builds the rows from the tools as they are now.
    void reloadData();
    TableRow* cellForRow(int row) const;
    void tableViewDidSelectRowAtIndexPath(int row);
    void tableViewAccessoryButtonTappedForRowWithIndexPath(int row);

    void viewWillAppear() override;
    QSizeF preferredContentSize() const override;

protected:
    void layoutControls() override;

private:
    PanelTable* table_;
    std::vector<TableRow*> rows_;
};
