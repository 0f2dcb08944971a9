/*
 * Opens the editor's panels and pickers by building a ScreenRequest and passing it to the
 * presentScreen callback. requestFor fills the fields every request shares. Each open method then
 * copies the current tool settings the panel needs, and records in handedOver the order of those
 * fields. Some openers also write a user default, show the busy indicator or switch tools before
 * presenting. performSegueWithIdentifier maps identifier strings to these openers and dismisses
 * the current popover when no entry matches.
 */
#include "canvas/WBDrawingViewController.h"

#include "platform/UserDefaults.h"

namespace {
const char* const kColorBrushKey = "ColorBrushBool";
} // namespace

ScreenRequest WBDrawingViewController::requestFor(EditorScreenKind kind, const QString& identifier) {
    // Every request carries its kind, its identifier and a pointer back to this canvas.
    ScreenRequest r;
    r.kind = kind;
    r.identifier = identifier;
    r.canvas = this;
    return r;
}

void WBDrawingViewController::present(ScreenRequest request) {
    // When no presentScreen callback is set, the request is dropped without any effect.
    if (presentScreen)
        presentScreen(request);
}

// The hand-over of each segue follows the order the screens expect their
// values in; `handedOver` records it.

void WBDrawingViewController::openToolSettingsPanel() {
    ScreenRequest r = requestFor(EditorScreenKind::ToolSettings, "ToolSettingsSegue");
    r.tool = toolSettings->drawingTool;
    // The panel gets the address of drawingTools, so it sees the controller's list itself. The
    // colours, width, transparency and font size are values read at this moment.
    r.drawingTools = &drawingTools;
    r.color1 = toolSettings->primaryColor;
    r.color2 = toolSettings->secondaryColor;
    r.lineWidth = toolSettings->lineWidth;
    r.transparency = toolSettings->transparency;
    r.fontSize = toolSettings->fontSize;
    r.toolSettingsDelegate = this;
    r.handedOver = {"tool",      "drawingTools", "color1",   "color2",
                    "lineWidth", "transparency", "fontSize", "delegate"};
    present(std::move(r));
}

void WBDrawingViewController::openPremadeDesignPicker() {
    ScreenRequest r = requestFor(EditorScreenKind::PremadeDesigns, "DesignSegue");
    r.handedOver = {"delegate"};
    showBusyIndicator();
    present(std::move(r));
}

void WBDrawingViewController::openBrushPatternPicker() {
    ScreenRequest r = requestFor(EditorScreenKind::BrushPatterns, "BrushSegue");
    r.handedOver = {"delegate"};
    UserDefaults& d = UserDefaults::standard();
    // Both brush pickers share one screen kind, and this flag, written at once, tells them apart:
    // false here and true for the colour-brush picker.
    d.setBool(kColorBrushKey, false);
    d.synchronize();
    showBusyIndicator();
    // The tool is switched to Icons-Advanced Mode before the picker opens.
    switchTool("Icons-Advanced Mode", kEraserInactiveImage);
    present(std::move(r));
}

void WBDrawingViewController::openColorBrushPatternPicker() {
    ScreenRequest r = requestFor(EditorScreenKind::BrushPatterns, "ColorBrushSegue");
    r.handedOver = {"delegate"};
    r.colorBrushes = true;
    UserDefaults& d = UserDefaults::standard();
    d.setBool(kColorBrushKey, true);
    d.synchronize();
    showBusyIndicator();
    present(std::move(r));
}

void WBDrawingViewController::openLayersPanel() {
    // The panel edits the design in place: while a fill computes or a save writes, an edit there
    // would be overwritten or left out of the saved design.
    if (refuseWhileFilling())
        return;
    ScreenRequest r = requestFor(EditorScreenKind::Layers, "LayersSegue");
    // The panel gets the address of layers and edits the list in place. That is why the layer
    // callbacks read the old order from the container's subviews. activeLayerIndex is passed as a
    // copy.
    r.layers = &layers;
    r.activeLayerIndex = activeLayerIndex;
    r.layersDelegate = this;
    r.handedOver = {"layers", "activeLayerIndex", "delegate"};
    present(std::move(r));
}

void WBDrawingViewController::openToolListPanel() {
    ScreenRequest r = requestFor(EditorScreenKind::ToolList, "DrawingToolsSegue");
    r.tool = toolSettings->drawingTool;
    r.drawingTools = &drawingTools;
    r.toolListDelegate = this;
    r.handedOver = {"tool", "drawingTools", "delegate"};
    present(std::move(r));
}

void WBDrawingViewController::openLineWidthPanel() {
    ScreenRequest r = requestFor(EditorScreenKind::LineWidth, "LineWidthSegue");
    r.lineWidth = toolSettings->lineWidth;
    r.transparency = toolSettings->transparency;
    r.lineWidthDelegate = this;
    r.color = toolSettings->primaryColor;
    // The tag tells the panel which colour it is working with: 1 for the primary colour and 2 for
    // the secondary one, as in openSecondColorPanel.
    r.tag = 1;
    r.handedOver = {"lineWidth", "transparency", "delegate", "color", "tag"};
    present(std::move(r));
}

void WBDrawingViewController::openTransparencyPanel() {
    ScreenRequest r = requestFor(EditorScreenKind::Transparency, "TransparencySegue");
    r.transparency = toolSettings->transparency;
    r.transparencyDelegate = this;
    r.handedOver = {"transparency", "delegate"};
    present(std::move(r));
}

void WBDrawingViewController::openFontPanel() {
    ScreenRequest r = requestFor(EditorScreenKind::Font, "FontSizeSegue");
    r.fontSize = toolSettings->fontSize;
    r.fontStyle = toolSettings->fontStyle;
    r.fontDelegate = this;
    r.color = toolSettings->primaryColor;
    r.tag = 1;
    r.handedOver = {"fontSize", "fontStyle", "delegate", "color", "tag"};
    // The tool is switched to Type Text before the font panel opens.
    switchTool("Type Text", kEraserInactiveImage);
    present(std::move(r));
}

void WBDrawingViewController::openColorPanel() {
    ScreenRequest r = requestFor(EditorScreenKind::Color, "ColorPickerSegue");
    r.color = toolSettings->primaryColor;
    r.tag = 1;
    r.colorDelegate = this;
    r.handedOver = {"color", "tag", "delegate"};
    present(std::move(r));
}

void WBDrawingViewController::openSecondColorPanel() {
    ScreenRequest r = requestFor(EditorScreenKind::Color, "Color2PickerSegue");
    r.color = toolSettings->secondaryColor;
    r.tag = 2;
    r.colorDelegate = this;
    r.handedOver = {"color", "tag", "delegate"};
    present(std::move(r));
}

void WBDrawingViewController::openMapImport() {
    ScreenRequest r = requestFor(EditorScreenKind::MapImport, "MapViewSegue");
    r.handedOver = {"delegate"};
    present(std::move(r));
}

// The import and export menus are action sheets the canvas shows itself.
void WBDrawingViewController::openImportMenu() {
    showImportPrompt();
}

void WBDrawingViewController::openExportMenu() {
    showExportPrompt();
}

void WBDrawingViewController::openEffectsEditor(EffectsOpening entry) {
    // Its result would land on a design that a fill is changing or a save has already taken.
    if (refuseWhileFilling()) {
        // When a fill or save refuses the request, simple mode is abandoned and nothing is
        // presented.
        abandonSimpleMode();
        return;
    }
    // The value of entry is used as an index, so it must convert to 0, 1 or 2.
    static const char* const names[] = {"efxButtonPushed", "simpleIconsAction", "txtFontAction"};
    ScreenRequest r = requestFor(EditorScreenKind::EffectsEditor, names[int(entry)]);
    r.effectsEntry = entry;
    present(std::move(r));
}

// The effects, icons and text buttons live with the effects bridge
// (WBDrawingViewController_Effects.cpp).

void WBDrawingViewController::openSettingsScreen() {
    // Opening the settings screen shows the line-width panel.
    openLineWidthPanel();
}

void WBDrawingViewController::openTextSettingsScreen() {
    openFontPanel();
}

void WBDrawingViewController::openIconsScreen() {
    openBrushPatternPicker();
}

void WBDrawingViewController::performSegueWithIdentifier(const QString& identifier) {
    using Open = void (WBDrawingViewController::*)();
    // The table is built once. The identifiers are compared in order and the first match runs.
    // These effects identifiers are not in the table, so they take the dismiss path.
    static const std::vector<std::pair<const char*, Open>> segues = {
        {"ToolSettingsSegue", &WBDrawingViewController::openToolSettingsPanel},
        {"DesignSegue", &WBDrawingViewController::openPremadeDesignPicker},
        {"BrushSegue", &WBDrawingViewController::openBrushPatternPicker},
        {"ColorBrushSegue", &WBDrawingViewController::openColorBrushPatternPicker},
        {"LayersSegue", &WBDrawingViewController::openLayersPanel},
        {"DrawingToolsSegue", &WBDrawingViewController::openToolListPanel},
        {"LineWidthSegue", &WBDrawingViewController::openLineWidthPanel},
        {"TransparencySegue", &WBDrawingViewController::openTransparencyPanel},
        {"FontSizeSegue", &WBDrawingViewController::openFontPanel},
        {"ColorPickerSegue", &WBDrawingViewController::openColorPanel},
        {"Color2PickerSegue", &WBDrawingViewController::openSecondColorPanel},
        {"MapViewSegue", &WBDrawingViewController::openMapImport},
    };
    for (const auto& [name, open] : segues)
        if (identifier == name)
            return (this->*open)();
    // An unknown identifier closes any open popover instead of opening a screen.
    dismissCurrentPopover();
}

void WBDrawingViewController::dismissCurrentPopover() {
    if (onDismissPopover)
        onDismissPopover();
}
