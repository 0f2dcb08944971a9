#include "app/EditorPanels.h"

#include "app/PlaceholderPanel.h"

// Each screen's function stays separate so the screens can be filled in one
// at a time. Until a screen exists, a short placeholder says so.

QWidget* EditorPanels::toolSettingsPanel(const ScreenRequest&) {
    return new PlaceholderPanel("Tool Settings");
}

QWidget* EditorPanels::premadeDesignPicker(const ScreenRequest&) {
    return new PlaceholderPanel("Designs");
}

QWidget* EditorPanels::brushPatternPicker(const ScreenRequest& request) {
    return new PlaceholderPanel(request.colorBrushes ? "Colour Brushes" : "Brushes");
}

QWidget* EditorPanels::layersPanel(const ScreenRequest&) {
    return new PlaceholderPanel("Layers");
}

QWidget* EditorPanels::toolListPanel(const ScreenRequest&) {
    return new PlaceholderPanel("Tools");
}

QWidget* EditorPanels::lineWidthPanel(const ScreenRequest&) {
    return new PlaceholderPanel("Line Width");
}

QWidget* EditorPanels::transparencyPanel(const ScreenRequest&) {
    return new PlaceholderPanel("Transparency");
}

QWidget* EditorPanels::fontPanel(const ScreenRequest&) {
    return new PlaceholderPanel("Font");
}

QWidget* EditorPanels::colorPanel(const ScreenRequest& request) {
    return new PlaceholderPanel(request.tag == 2 ? "Fill Colour" : "Colour");
}

QWidget* EditorPanels::mapImport(const ScreenRequest&) {
    return new PlaceholderPanel("Map");
}

QWidget* EditorPanels::importMenu(const ScreenRequest&) {
    return new PlaceholderPanel("Import");
}

QWidget* EditorPanels::exportMenu(const ScreenRequest&) {
    return new PlaceholderPanel("Export");
}

QWidget* EditorPanels::effectsEditor(const ScreenRequest&) {
    return new PlaceholderPanel("Effects");
}

QWidget* EditorPanels::make(const ScreenRequest& r) {
    switch (r.kind) {
    case EditorScreenKind::ToolSettings:
        return toolSettingsPanel(r);
    case EditorScreenKind::PremadeDesigns:
        return premadeDesignPicker(r);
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
    case EditorScreenKind::ImportMenu:
        return importMenu(r);
    case EditorScreenKind::ExportMenu:
        return exportMenu(r);
    case EditorScreenKind::EffectsEditor:
        return effectsEditor(r);
    }
    return nullptr;
}
