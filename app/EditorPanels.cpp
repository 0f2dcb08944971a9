/*
 * Turns a ScreenRequest into the widget the editor presents. Each builder creates one view
 * controller, copies onto it the request's values and delegate for that screen, and wraps it.
 * Settings panels go inside a HostedPanel whose close callback calls Presenter::dismissPanel; tool
 * settings, layers and the tool list are first placed in a PanelNavigationController (a stack of
 * panels). The map screen is returned unwrapped, with a bridge object that forwards its result to
 * the canvas. make picks the builder by kind and returns nullptr for the kinds the window opens
 * itself.
 */
#include "app/EditorPanels.h"

#include "canvas/WBDrawingViewController.h"
#include "layers_io/ui/WBLayersViewController.h"
#include "maps/ui/WBMapViewController.h"
#include "panels/HostedPanel.h"
#include "panels/PanelNavigationController.h"
#include "panels/WBBrushSettingsViewController.h"
#include "panels/WBColorPickerViewController.h"
#include "panels/WBDrawingToolsViewController.h"
#include "panels/WBFontSizeViewController.h"
#include "panels/WBLineWidthViewController.h"
#include "panels/WBToolSettingsViewController.h"
#include "panels/WBTransparencyViewController.h"
#include "platform/ui/Presenter.h"

namespace {
// A settings panel (or a stack of them) as the presenter shows it: it appears
// when shown, reports as it goes, and closes itself through the presenter.
QWidget* hosted(QWidget* presented) {
    // The panel closes through this callback, so none of the wrapped controllers needs to know the
    // presenter.
    return new HostedPanel(presented, [](QWidget* self) { Presenter::dismissPanel(self); });
}
} // namespace

QWidget* EditorPanels::toolSettingsPanel(const ScreenRequest& request) {
    auto* p = new WBToolSettingsViewController;
    p->tool = request.tool;
    p->drawingTools = request.drawingTools;
    p->color1 = request.color1;
    p->color2 = request.color2;
    p->lineWidth = request.lineWidth;
    p->transparency = request.transparency;
    p->fontSize = request.fontSize;
    p->delegate = request.toolSettingsDelegate;
    return hosted(new PanelNavigationController(p));
}

QWidget* EditorPanels::brushPatternPicker(const ScreenRequest& request) {
    auto* p = new WBBrushSettingsViewController;
    p->delegate = request.canvas;
    return hosted(p);
}

QWidget* EditorPanels::layersPanel(const ScreenRequest& request) {
    auto* p = new WBLayersViewController;
    p->layers = request.layers;
    // Order matters: assigning the delegate first would send this initial index to the layers
    // delegate as if it had been picked.
    p->setActiveLayerIndex(request.activeLayerIndex); // no delegate yet: no report
    p->delegate = request.layersDelegate;
    return hosted(new PanelNavigationController(p));
}

QWidget* EditorPanels::toolListPanel(const ScreenRequest& request) {
    auto* p = new WBDrawingToolsViewController;
    p->tool = request.tool;
    p->drawingTools = request.drawingTools;
    p->delegate = request.toolListDelegate;
    return hosted(new PanelNavigationController(p));
}

QWidget* EditorPanels::lineWidthPanel(const ScreenRequest& request) {
    auto* p = new WBLineWidthViewController;
    p->lineWidth = request.lineWidth;
    p->transparency = request.transparency;
    p->delegate = request.lineWidthDelegate;
    p->color = request.color;
    p->tag = request.tag;
    return hosted(p);
}

QWidget* EditorPanels::transparencyPanel(const ScreenRequest& request) {
    auto* p = new WBTransparencyViewController;
    p->transparency = request.transparency;
    p->delegate = request.transparencyDelegate;
    return hosted(p);
}

QWidget* EditorPanels::fontPanel(const ScreenRequest& request) {
    auto* p = new WBFontSizeViewController;
    p->fontSize = request.fontSize;
    p->fontStyle = request.fontStyle;
    p->delegate = request.fontDelegate;
    p->color = request.color;
    p->tag = request.tag;
    return hosted(p);
}

QWidget* EditorPanels::colorPanel(const ScreenRequest& request) {
    auto* p = new WBColorPickerViewController;
    p->color = request.color;
    p->tag = request.tag;
    p->delegate = request.colorDelegate;
    return hosted(p);
}

namespace {
// Hands the map screen's answer to the canvas: the snapshot is taken while the map is still shown.
class MapImportBridge : public QObject, public WBMapViewControllerDelegate {
public:
    MapImportBridge(WBDrawingViewController* canvas, QObject* parent) : QObject(parent), canvas_(canvas) {}
    // A cancel hands over an empty Image; the null check covers a request that carried no canvas.
    void viewControllerWasDismissed(WBMapViewController* map, bool confirmed) override {
        if (canvas_)
            canvas_->mapViewControllerWasDismissed(confirmed, confirmed ? map->imageOfMap() : Image());
    }

private:
    // Not owned; the bridge's own lifetime is tied to the map widget through its QObject parent.
    WBDrawingViewController* canvas_;
};
} // namespace

QWidget* EditorPanels::mapImport(const ScreenRequest& request) {
    auto* map = new WBMapViewController;
    // EditorScreen::presentScreen reads this property to skip adding its own bar; for map import
    // it also forces full-screen style.
    map->setProperty("ownsNavigationBar", true);
    // Parented to the map, so the bridge is deleted together with the widget that calls it.
    map->delegate = new MapImportBridge(request.canvas, map);
    // Unlike the settings panels, the map is not wrapped in a HostedPanel, so its own onDismiss
    // closes it through the presenter.
    map->onDismiss = [map] { Presenter::dismissPanel(map); };
    return map;
}

QWidget* EditorPanels::make(const ScreenRequest& r) {
    switch (r.kind) {
    case EditorScreenKind::ToolSettings:
        return toolSettingsPanel(r);
    case EditorScreenKind::BrushPatterns:
        return brushPatternPicker(r);
    case EditorScreenKind::Layers:
        return layersPanel(r);
    case EditorScreenKind::ToolList:
        return toolListPanel(r);
    case EditorScreenKind::LineWidth:
        return lineWidthPanel(r);
    case EditorScreenKind::Transparency:
        return transparencyPanel(r);
    case EditorScreenKind::Font:
        return fontPanel(r);
    case EditorScreenKind::Color:
        return colorPanel(r);
    case EditorScreenKind::MapImport:
        return mapImport(r);
    case EditorScreenKind::PremadeDesigns:
    case EditorScreenKind::EffectsEditor:
        // Whole-window screens: the window opens them (EditorScreen::onPremadeDesigns, onEffects).
        return nullptr;
    }
    // Reached only for a kind value no case names; presentScreen treats nullptr as nothing to show
    // and just refreshes.
    return nullptr;
}
