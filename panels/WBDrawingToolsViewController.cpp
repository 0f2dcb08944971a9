/*
 * Lists the tools in `drawingTools` as table rows. reloadData rebuilds them from scratch each time
 * the panel appears. Each row keeps its index: a tap reports the row's text to the delegate. A tap
 * on the detail button looks the tool up again by that index and pushes the tool's own settings
 * panel onto the navigation stack. Only brush tools are asked for such a panel.
 */
#include "panels/WBDrawingToolsViewController.h"

#include "panels/PanelLayout.h"
#include "panels/PanelNavigationController.h"
#include "panels/PanelStyle.h"
#include "panels/PanelTable.h"
#include "panels/TableRow.h"
#include "panels/WBBrushSettingsViewController.h"
#include "platform/Resources.h"
#include "tools/WBBrushTool.h"

namespace {
const char* const kTitle = "Tools";
const char* const kDone = "Done";

// The panel a tool brings for its own settings, if any.
std::shared_ptr<PanelScreen> settingsPanelOf(WBDrawingTool* tool) {
    if (auto* brush = dynamic_cast<WBBrushTool*>(tool))
        return brush->settingsViewController();
    return nullptr;
}
} // namespace

WBDrawingToolsViewController::WBDrawingToolsViewController(QWidget* parent) : PanelScreen(parent) {
    setObjectName("WBDrawingToolsViewController");
    setTitle(kTitle);
    setRightBarButton(kDone, [this] { dismiss(); });
    table_ = new PanelTable(this);
    table_->setObjectName("toolsTable");
}

QSizeF WBDrawingToolsViewController::preferredContentSize() const {
    return PanelLayout::popoverSize("tools");
}

void WBDrawingToolsViewController::layoutControls() {
    // The table fills everything below the navigation bar.
    const int top = int(navBarFrame().bottom());
    table_->setGeometry(0, top, width(), height() - top);
}

int WBDrawingToolsViewController::tableViewNumberOfRowsInSection(int) const {
    // With no tool list there are zero rows, so reloadData builds an empty table.
    return drawingTools ? int(drawingTools->size()) : 0;
}

void WBDrawingToolsViewController::reloadData() {
    // The table and rows_ are both emptied, so index i in rows_ always matches tool i of the
    // current build.
    table_->clear();
    rows_.clear();
    const int n = tableViewNumberOfRowsInSection(0);
    for (int i = 0; i < n; ++i) {
        WBDrawingTool* t = (*drawingTools)[std::size_t(i)].get();
        TableRow* row = table_->addRow();
        row->setObjectName(kCellIdentifier);
        row->setText(t->toolName);
        const QString iconPath = Resources::pathFor(t->imageName);
        if (!iconPath.isEmpty())
            row->setIcon(QPixmap(iconPath));
        // Asking may create the panel: the brush makes its picker on first request.
        row->setAccessory(settingsPanelOf(t) ? TableRow::Accessory::DetailButton : TableRow::Accessory::None);
        // The handlers capture the index, not the tool. cellForRow and the accessory handler
        // re-check it against current data.
        row->onTap = [this, i] { tableViewDidSelectRowAtIndexPath(i); };
        row->onAccessoryTap = [this, i] { tableViewAccessoryButtonTappedForRowWithIndexPath(i); };
        rows_.push_back(row);
    }
    table_->finish();
}

TableRow* WBDrawingToolsViewController::cellForRow(int row) const {
    // An out-of-range index gives nullptr, and the tap handler then does nothing.
    return row >= 0 && row < int(rows_.size()) ? rows_[std::size_t(row)] : nullptr;
}

void WBDrawingToolsViewController::tableViewDidSelectRowAtIndexPath(int row) {
    TableRow* cell = cellForRow(row);
    if (!cell)
        return;
    // The reported name is the row's text, which reloadData set from the tool's toolName.
    tool = cell->text();
    if (delegate)
        delegate->viewControllerDidPickTool(this, tool);
}

void WBDrawingToolsViewController::tableViewAccessoryButtonTappedForRowWithIndexPath(int row) {
    // The index is checked against the list as it is now, which may differ from when the rows were
    // built.
    if (!drawingTools || row < 0 || row >= int(drawingTools->size()))
        return;
    std::shared_ptr<PanelScreen> panel = settingsPanelOf((*drawingTools)[std::size_t(row)].get());
    if (!panel || !navigationController())
        return;
    // The title is set on every push, because the panel comes from the tool rather than from this
    // screen.
    panel->setTitle(kToolSettingsTitle);
    navigationController()->pushViewController(panel.get(), panel);
}

void WBDrawingToolsViewController::viewWillAppear() {
    reloadData();
}
