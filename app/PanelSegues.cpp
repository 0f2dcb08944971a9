/*
 * Turns a segue identifier into a newly created panel. The canvas's current tool settings are
 * copied into the panel, and the canvas is set as its delegate so the panel reports back to it.
 * The tool-settings and drawing-tools panels come wrapped in a PanelNavigationController; the
 * others are returned bare. The widget is created without a parent, and nullptr is returned for
 * any identifier not matched here.
 */
#include "app/PanelSegues.h"

#include "canvas/WBDrawingViewController.h"
#include "panels/PanelNavigationController.h"
#include "panels/WBBrushSettingsViewController.h"
#include "panels/WBColorPickerViewController.h"
#include "panels/WBDrawingToolsViewController.h"
#include "panels/WBFontSizeViewController.h"
#include "panels/WBLineWidthViewController.h"
#include "panels/WBToolSettingsViewController.h"
#include "panels/WBTransparencyViewController.h"

QWidget* panelForSegue(WBDrawingViewController& c, const QString& id) {
    // `toolSettings` is dereferenced at once, so it must be set before any segue is asked for,
    // even one that matches no panel.
    const WBToolSettings& s = *c.toolSettings;
    if (id == "ToolSettingsSegue") {
        auto* p = new WBToolSettingsViewController;
        p->tool = s.drawingTool;
        // The panel gets a pointer to the canvas's own tool list rather than a copy of it.
        p->drawingTools = &c.drawingTools;
        p->color1 = s.primaryColor;
        p->color2 = s.secondaryColor;
        p->lineWidth = s.lineWidth;
        p->transparency = s.transparency;
        p->fontSize = s.fontSize;
        p->delegate = &c;
        return new PanelNavigationController(p);
    }
    if (id == "DrawingToolsSegue") {
        auto* p = new WBDrawingToolsViewController;
        p->tool = s.drawingTool;
        p->drawingTools = &c.drawingTools;
        p->delegate = &c;
        return new PanelNavigationController(p);
    }
    // Both brush identifiers open the same panel, with no settings copied into it.
    if (id == "BrushSegue" || id == "ColorBrushSegue") {
        auto* p = new WBBrushSettingsViewController;
        p->delegate = &c;
        return p;
    }
    if (id == "LineWidthSegue") {
        auto* p = new WBLineWidthViewController;
        p->lineWidth = s.lineWidth;
        p->transparency = s.transparency;
        p->delegate = &c;
        p->color = s.primaryColor;
        p->tag = 1;
        return p;
    }
    if (id == "TransparencySegue") {
        auto* p = new WBTransparencyViewController;
        p->transparency = s.transparency;
        p->delegate = &c;
        return p;
    }
    if (id == "FontSizeSegue") {
        auto* p = new WBFontSizeViewController;
        p->fontSize = s.fontSize;
        p->fontStyle = s.fontStyle;
        p->delegate = &c;
        p->color = s.primaryColor;
        p->tag = 1;
        return p;
    }
    if (id == "ColorPickerSegue" || id == "Color2PickerSegue") {
        auto* p = new WBColorPickerViewController;
        // The tag tells the delegate which colour is being edited: 2 for the secondary colour, 1
        // for the primary.
        const bool second = id == "Color2PickerSegue";
        p->color = second ? s.secondaryColor : s.primaryColor;
        p->tag = second ? 2 : 1;
        p->delegate = &c;
        return p;
    }
    return nullptr;
}
