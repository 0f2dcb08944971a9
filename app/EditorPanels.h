#pragma once
#include "document/ScreenRequest.h"
#include "platform/ui/Presenter.h"

class QWidget;

// The screens the canvas opens over itself, one function each. A function
// gets what the canvas handed over (ScreenRequest) and answers the widget to
// show, or nullptr when it showed itself some other way (an action sheet
// through Dialogs, say) or has nothing to show. The editor presents the
// widget: a popover pointing at the screen's button on tablets, the whole
// screen on phones (see EditorScreen::presentationFor).
//
// A panel may ask for its popover size with the property
// "preferredContentSize" (QSizeF, points) and add bar buttons as described in
// platform/ui/NavigationContainer.h. It closes itself with
// Presenter::dismissPanel(this).
namespace EditorPanels {
QWidget* toolSettingsPanel(const ScreenRequest& request);  // "ToolSettingsSegue"
QWidget* brushPatternPicker(const ScreenRequest& request); // "BrushSegue", "ColorBrushSegue"
QWidget* layersPanel(const ScreenRequest& request);        // "LayersSegue"
QWidget* toolListPanel(const ScreenRequest& request);      // "DrawingToolsSegue"
QWidget* lineWidthPanel(const ScreenRequest& request);     // "LineWidthSegue"
QWidget* transparencyPanel(const ScreenRequest& request);  // "TransparencySegue"
QWidget* fontPanel(const ScreenRequest& request);          // "FontSizeSegue"
QWidget* colorPanel(const ScreenRequest& request);         // "ColorPickerSegue", "Color2PickerSegue"
QWidget* mapImport(const ScreenRequest& request);          // "MapViewSegue"

// The function for the request's kind.
QWidget* make(const ScreenRequest& request);
} // namespace EditorPanels
