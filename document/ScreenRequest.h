#pragma once
#include "document/WBDrawingLayer.h"
#include "platform/Color.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <memory>
#include <vector>

class WBDrawingTool;
class WBDrawingViewController;
class WBToolSettingsViewControllerDelegate;
class WBDrawingToolsViewControllerDelegate;
class WBLineWidthViewControllerDelegate;
class WBTransparencyViewControllerDelegate;
class WBFontSizeViewControllerDelegate;
class WBColorPickerViewControllerDelegate;
class WBLayersViewControllerDelegate;

// The screens the canvas opens over itself: the settings panels, the layers
// panel, the pickers, the map screen and the effects editor (the import and export
// menus are action sheets the canvas shows itself).
enum class EditorScreenKind {
    ToolSettings,   // "ToolSettingsSegue"
    PremadeDesigns, // "DesignSegue"
    BrushPatterns,  // "BrushSegue", "ColorBrushSegue"
    Layers,         // "LayersSegue"
    ToolList,       // "DrawingToolsSegue"
    LineWidth,      // "LineWidthSegue"
    Transparency,   // "TransparencySegue"
    Font,           // "FontSizeSegue"
    Color,          // "ColorPickerSegue" (tag 1), "Color2PickerSegue" (tag 2)
    MapImport,      // "MapViewSegue"
    EffectsEditor,  // the effects, icons and text buttons
};

enum class EffectsOpening {
    Full,        // the effects button: the layer or the whole design, as "LayerEfx" says
    SimpleIcons, // the icons button: straight into the sticker tool
    SimpleText,  // the text button: straight into the text tool
};

// What the canvas hands a screen it opens. Only the fields the screen's
// segue hands over are set; `handedOver` names them in the order the canvas
// set them. Everything is borrowed from the canvas, which outlives the screen.
struct ScreenRequest {
    EditorScreenKind kind = EditorScreenKind::ToolSettings;
    QString identifier; // the segue identifier, or the command's name for menus and the editor
    QStringList handedOver;

    QString tool;
    const std::vector<std::unique_ptr<WBDrawingTool>>* drawingTools = nullptr;
    Color color1;
    Color color2;
    Color color; // the colour of single-colour panels
    int lineWidth = 0;
    int transparency = 0;
    int fontSize = 0;
    int fontStyle = 0;
    int tag = 0;
    bool colorBrushes = false;            // brush pattern picker: the colourable patterns
    WBDrawingLayerList* layers = nullptr; // the canvas's own list, edited in place
    std::size_t activeLayerIndex = 0;
    EffectsOpening effectsEntry = EffectsOpening::Full;

    // The canvas as each screen's delegate.
    WBToolSettingsViewControllerDelegate* toolSettingsDelegate = nullptr;
    WBDrawingToolsViewControllerDelegate* toolListDelegate = nullptr;
    WBLineWidthViewControllerDelegate* lineWidthDelegate = nullptr;
    WBTransparencyViewControllerDelegate* transparencyDelegate = nullptr;
    WBFontSizeViewControllerDelegate* fontDelegate = nullptr;
    WBColorPickerViewControllerDelegate* colorDelegate = nullptr;
    WBLayersViewControllerDelegate* layersDelegate = nullptr;
    // The canvas itself, for screens that report through operations of the
    // canvas (premade designs, map import, menus, effects editor).
    WBDrawingViewController* canvas = nullptr;
};
