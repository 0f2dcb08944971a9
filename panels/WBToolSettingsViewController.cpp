/*
 * The top settings list. One table holds rows grouped under Tool, Colours, Stroke and Text, and
 * each row shows a value held in this panel's fields. A tap on a chevron row makes
 * performSegueWithIdentifier build a fresh child panel. prepareForSegue fills that panel with
 * these values and sets this panel as its delegate, and the child is then pushed. The Swap row
 * acts in place. The child's viewControllerDidPick… callbacks store the new value, forward it to
 * this panel's own delegate and refresh the rows through populateView.
 */
#include "panels/WBToolSettingsViewController.h"

#include "panels/PanelLayout.h"
#include "panels/PanelNavigationController.h"
#include "panels/PanelStyle.h"
#include "panels/PanelTable.h"
#include "panels/PanelValues.h"
#include "panels/TableRow.h"
#include "panels/WBColorPickerViewController.h"
#include "panels/WBDrawingToolsViewController.h"
#include "panels/WBFontSizeViewController.h"
#include "panels/WBLineWidthViewController.h"
#include "panels/WBTransparencyViewController.h"
#include "platform/Resources.h"
#include "tools/WBDrawingTool.h"

namespace {
const char* const kTitle = "Settings";
const char* const kDone = "Done";

// Text for one row. A null section means the row continues under the previous header.
struct RowText {
    const char* section;
    const char* text;
};
const RowText kToolRow{"Tool", "Tool"};
const RowText kColor1Row{"Colours", "Colour"};
// A null section keeps Fill Colour and Swap Colours under the Colours header.
const RowText kColor2Row{nullptr, "Fill Colour"};
const RowText kSwapRow{nullptr, "Swap Colours"};
const RowText kWidthRow{"Stroke", "Line Width"};
const RowText kTransparencyRow{nullptr, "Transparency"};
const RowText kFontRow{"Text", "Font"};
} // namespace

WBToolSettingsViewController::WBToolSettingsViewController(QWidget* parent) : PanelScreen(parent) {
    setObjectName("WBToolSettingsViewController");
    setTitle(kTitle);
    setRightBarButton(kDone, [this] { doneTapped(); });
    table_ = new PanelTable(this);
    // Adds a header only for rows that start a section. A row gets a chevron only when a segue
    // name is given; the name is not stored, and taps are routed by row pointer instead.
    auto row = [this](const RowText& t, const char* name, const char* segue) {
        if (t.section)
            table_->addSectionHeader(t.section);
        TableRow* r = table_->addRow();
        r->setObjectName(name);
        r->setText(t.text);
        r->setAccessory(segue ? TableRow::Accessory::Chevron : TableRow::Accessory::None);
        // The handler captures the row pointer, and tableViewDidSelectRow compares it with the
        // cell fields.
        r->onTap = [this, r] { tableViewDidSelectRow(r); };
        return r;
    };
    toolCell = row(kToolRow, "toolCell", "DrawingToolsSegue");
    colorCell1 = row(kColor1Row, "colorCell1", "ColorPickerSegue");
    colorCell2 = row(kColor2Row, "colorCell2", "Color2PickerSegue");
    swapCell = row(kSwapRow, "swapCell", nullptr);
    // Swap is an action rather than a link, so it has accent-coloured text and no chevron.
    swapCell->setTextColor(PanelStyle::kAccent);
    lineWidthCell = row(kWidthRow, "lineWidthCell", "LineWidthSegue");
    transparencyCell = row(kTransparencyRow, "transparencyCell", "TransparencySegue");
    fontSizeCell = row(kFontRow, "fontSizeCell", "FontSizeSegue");
    table_->finish();
}

QSizeF WBToolSettingsViewController::preferredContentSize() const {
    return PanelLayout::popoverSize("settings");
}

void WBToolSettingsViewController::layoutControls() {
    const int top = int(navBarFrame().bottom());
    table_->setGeometry(0, top, width(), height() - top);
}

void WBToolSettingsViewController::populateView() {
    toolCell->setDetailText(tool);
    QPixmap icon;
    // The icon comes from the tool whose toolName matches `tool`; with duplicates the last match
    // wins. With no match or no list, the empty pixmap clears the icon.
    if (drawingTools)
        for (const auto& t : *drawingTools)
            if (t->toolName == tool)
                icon = QPixmap(Resources::pathFor(t->imageName));
    toolCell->setIcon(icon);
    colorCell1->setSwatch(color1);
    colorCell2->setSwatch(color2);
    lineWidthCell->setDetailText(PanelValues::widthDetail(lineWidth));
    transparencyCell->setDetailText(PanelValues::transparencyDetail(transparency));
    fontSizeCell->setDetailText(PanelValues::fontSizeDetail(fontSize));
}

void WBToolSettingsViewController::swapColors() {
    // The colours are swapped and the rows refreshed. Both new colours are then reported, colour 1
    // first.
    std::swap(color1, color2);
    populateView();
    if (delegate) {
        delegate->settingsViewControllerDidPickColor1(this, color1);
        delegate->settingsViewController2DidPickColor2(this, color2);
    }
}

void WBToolSettingsViewController::doneTapped() {
    dismiss();
}

void WBToolSettingsViewController::tableViewDidSelectRow(TableRow* row) {
    // Swap is handled here. Every other row maps to its segue, and an unknown row does nothing.
    if (row == swapCell)
        swapColors();
    else if (row == toolCell)
        performSegueWithIdentifier("DrawingToolsSegue");
    else if (row == colorCell1)
        performSegueWithIdentifier("ColorPickerSegue");
    else if (row == colorCell2)
        performSegueWithIdentifier("Color2PickerSegue");
    else if (row == lineWidthCell)
        performSegueWithIdentifier("LineWidthSegue");
    else if (row == transparencyCell)
        performSegueWithIdentifier("TransparencySegue");
    else if (row == fontSizeCell)
        performSegueWithIdentifier("FontSizeSegue");
}

void WBToolSettingsViewController::performSegueWithIdentifier(const QString& id) {
    PanelScreen* destination = nullptr;
    if (id == "DrawingToolsSegue")
        destination = new WBDrawingToolsViewController;
    else if (id == "ColorPickerSegue" || id == "Color2PickerSegue")
        destination = new WBColorPickerViewController;
    else if (id == "LineWidthSegue")
        destination = new WBLineWidthViewController;
    else if (id == "TransparencySegue")
        destination = new WBTransparencyViewController;
    else if (id == "FontSizeSegue")
        destination = new WBFontSizeViewController;
    // An unknown id creates nothing and nothing is pushed.
    if (!destination)
        return;
    // The child is filled before it is pushed, so its viewWillAppear sees these values.
    prepareForSegue(id, destination);
    if (navigationController())
        navigationController()->pushViewController(destination);
    else
        destination->deleteLater();
}

void WBToolSettingsViewController::prepareForSegue(const QString& id, PanelScreen* destination) {
    if (id == "DrawingToolsSegue") {
        auto* d = dynamic_cast<WBDrawingToolsViewController*>(destination);
        d->drawingTools = drawingTools;
        d->tool = tool;
        d->delegate = this;
    } else if (id == "ColorPickerSegue" || id == "Color2PickerSegue") {
        auto* d = dynamic_cast<WBColorPickerViewController*>(destination);
        // The fill colour segue gives the picker tag 2. viewControllerDidPickColor later reads
        // that tag to store the result in color2.
        const bool second = id == "Color2PickerSegue";
        d->color = second ? color2 : color1;
        d->tag = second ? 2 : 1;
        d->delegate = this;
    } else if (id == "LineWidthSegue") {
        auto* d = dynamic_cast<WBLineWidthViewController*>(destination);
        d->lineWidth = lineWidth;
        d->transparency = transparency;
        // The line width panel edits colour 1 with tag 1, so its colour report lands in color1.
        d->color = color1;
        d->tag = 1;
        d->delegate = this;
    } else if (id == "TransparencySegue") {
        auto* d = dynamic_cast<WBTransparencyViewController*>(destination);
        d->transparency = transparency;
        d->delegate = this;
    } else if (id == "FontSizeSegue") {
        auto* d = dynamic_cast<WBFontSizeViewController*>(destination);
        d->fontSize = fontSize;
        d->fontStyle = fontStyle;
        d->color = color1;
        d->tag = 1;
        // Only the font segue calls the delegate's viewWasDismi3(true), and it does so before the
        // child is pushed.
        if (delegate)
            delegate->viewWasDismi3(true);
        d->delegate = this;
    }
}

// A tool pick is stored, forwarded and shown. The stack then pops back to this panel, so the tool
// list closes at once.
void WBToolSettingsViewController::viewControllerDidPickTool(WBPanel*, const QString& name) {
    tool = name;
    if (delegate)
        delegate->settingsViewControllerDidPickTool(this, name);
    populateView();
    if (navigationController())
        navigationController()->popToViewController(this);
}

void WBToolSettingsViewController::viewControllerDidPickColor(WBPanel* panel, const Color& color) {
    // Tag 2 updates color2. Any other tag, or a null panel, updates color1.
    if (panel && panel->tag == 2) {
        color2 = color;
        if (delegate)
            delegate->settingsViewController2DidPickColor2(this, color);
    } else {
        color1 = color;
        if (delegate)
            delegate->settingsViewControllerDidPickColor1(this, color);
    }
    populateView();
}

void WBToolSettingsViewController::viewControllerDidPickWidth(WBPanel*, int width) {
    lineWidth = width;
    if (delegate)
        delegate->settingsViewControllerDidPickWidth(this, width);
    populateView();
}

void WBToolSettingsViewController::viewControllerDidPickTransparency(WBPanel*, int value) {
    transparency = value;
    if (delegate)
        delegate->settingsViewControllerDidPickTransparency(this, value);
    populateView();
}

void WBToolSettingsViewController::viewControllerDidPickFontSize(WBPanel*, int size) {
    fontSize = size;
    if (delegate)
        delegate->settingsViewControllerDidPickFontSize(this, size);
    populateView();
}

void WBToolSettingsViewController::viewControllerDidPickFontStyle(WBPanel*, int style) {
    fontStyle = style;
    if (delegate)
        delegate->settingsViewControllerDidPickFontStyle(this, style);
    populateView();
}

void WBToolSettingsViewController::viewWillAppear() {
    // The rows are refreshed on every appearance, including the return from a child panel.
    populateView();
}
