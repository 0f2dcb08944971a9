/*
 * Builds the canvas's drawing tools and carries choices from the tool, colour and size panels into
 * the shared tool settings. Tools are matched by name: activeTool looks up
 * toolSettings->drawingTool among the names given in initializeTools, so the pickers and
 * switchTool must use exactly those strings. Each tool is built with a completion callback; most
 * send the result into resize mode, while the fill and eraser push an undo step.
 * refuseWhileFilling gates user commands while a save or background fill is running. After a pick,
 * the button image and title are refreshed through stateChanged.
 */
#include "canvas/WBDrawingViewController.h"

#include "platform/Dialogs.h"
#include "platform/Scheduler.h"
#include "platform/Screen.h"
#include "platform/UserDefaults.h"
#include "tools/WBBrushTool.h"
#include "tools/WBFillTool.h"
#include "tools/WBPenTool.h"
#include "tools/WBPhotoTool.h"
#include "tools/WBShapeTools.h"
#include "tools/WBTextTool.h"

namespace {
// Delay handed to Scheduler::after before each follow-up panel opens, after the current popover
// has been dismissed.
constexpr double kPanelDelay = 0.1;

// The name is the key activeTool matches against the settings, and the icon is what
// updateDrawingToolButton shows for it.
template <class Tool>
std::unique_ptr<WBDrawingTool> makeTool(const char* name, const char* icon,
                                        std::function<void()> completion) {
    auto tool = std::make_unique<Tool>(std::move(completion));
    tool->toolName = name;
    tool->imageName = icon;
    return tool;
}
} // namespace

void WBDrawingViewController::initializeTools() {
    drawingTools.clear();
    // Most tools hand the result straight to resize mode, so the user can
    // place what was just drawn.
    auto resizeIfActive = [this](const char* name) {
        // The name is checked when the completion runs, not when it was built, so a result that
        // arrives after the user has switched tools does not enter resize mode.
        return [this, name] {
            if (WBDrawingTool* t = activeTool(); t && t->toolName == name)
                resizeTapped();
        };
    };
    // Resets the eraser button to its inactive image before the follow-up and calls stateChanged
    // after it; passing nullptr gives only the reset.
    auto eraserInactiveThen = [this](std::function<void()> then) {
        return [this, then] {
            eraserButtonImage = kEraserInactiveImage;
            if (then)
                then();
            stateChanged();
        };
    };
    drawingTools.push_back(makeTool<WBPenTool>("Pen", "Pen-icon.png", resizeIfActive("Pen")));
    // Easy Mode and Advanced Mode are the same WBBrushTool class, told apart only by name; only
    // Easy Mode goes on to resize mode.
    drawingTools.push_back(makeTool<WBBrushTool>("Icons-Easy Mode", "Pen-icon.png",
                                                 eraserInactiveThen(resizeIfActive("Icons-Easy Mode"))));
    drawingTools.push_back(
        makeTool<WBBrushTool>("Icons-Advanced Mode", "paint-brush-mini.png", eraserInactiveThen(nullptr)));
    drawingTools.push_back(makeTool<WBLineTool>("Line", "ruler-triangle-mini.png", resizeIfActive("Line")));
    drawingTools.push_back(makeTool<WBTextTool>("Type Text", "text-capital-mini.png",
                                                eraserInactiveThen(resizeIfActive("Type Text"))));
    drawingTools.push_back(makeTool<WBRectangleStrokeTool>("Rectangle (stroke)", "multiple-mini.png",
                                                           resizeIfActive("Rectangle (stroke)")));
    drawingTools.push_back(makeTool<WBRectangleFillTool>("Rectangle (fill)", "multiple-mini.png",
                                                         resizeIfActive("Rectangle (fill)")));
    drawingTools.push_back(makeTool<WBEllipseStrokeTool>("Ellipse (stroke)", "circle-mini.png",
                                                         resizeIfActive("Ellipse (stroke)")));
    drawingTools.push_back(
        makeTool<WBEllipseFillTool>("Ellipse (fill)", "circle-mini.png", resizeIfActive("Ellipse (fill)")));
    // The fill lands in the layer after the touch has ended, so its undo step
    // is pushed here, once the filled image is in place.
    auto fillDone = resizeIfActive("Fill (bucket)");
    drawingTools.push_back(makeTool<WBFillTool>("Fill (bucket)", "paint-mini.png", [this, fillDone] {
        addDrawingToUndoStack();
        fillDone();
    }));
    // The eraser's completion marks the eraser button as active and records the erased state for
    // undo.
    drawingTools.push_back(makeTool<WBEraserTool>("Eraser", "eraser-mini.png", [this] {
        eraserButtonImage = kEraserActiveImage;
        addDrawingToUndoStack();
    }));
    // Kept out of drawingTools, so activeTool and isFilling never see it; touches reach it only
    // while its photo is set.
    photoTool = std::make_unique<WBPhotoTool>([this] { addDrawingToUndoStack(); });
    // Runs last, on the full default list, including fill and eraser.
    if (toolListCustomization)
        toolListCustomization(drawingTools);
}

// When two tools share a name, the first one wins. Returns null when there are no settings or no
// tool has the chosen name.
WBDrawingTool* WBDrawingViewController::activeTool() const {
    if (!toolSettings)
        return nullptr;
    for (const auto& t : drawingTools)
        if (t->toolName == toolSettings->drawingTool)
            return t.get();
    return nullptr;
}

// Every tool is checked, so any fill tool still computing counts.
bool WBDrawingViewController::isFilling() const {
    for (const auto& t : drawingTools)
        if (auto* fill = dynamic_cast<const WBFillTool*>(t.get()); fill && fill->isFilling())
            return true;
    return false;
}

// A running save takes precedence: its progress notice is shown again instead of the fill notice.
// A true result tells the caller to stop.
bool WBDrawingViewController::refuseWhileFilling() const {
    if (isSaving()) {
        showSaveProgress();
        return true;
    }
    if (!isFilling())
        return false;
    Dialogs::shared().showHud(WBFillTool::kFillingNotice, true);
    return true;
}

// Clears the button image when no tool matches.
void WBDrawingViewController::updateDrawingToolButton() {
    WBDrawingTool* t = activeTool();
    drawingToolButtonImage = t ? t->imageName : QString();
    stateChanged();
}

void WBDrawingViewController::updateDrawingToolTitle() {
    stateChanged();
}

// The eraser image is set before the name, so both are current when the title and button refresh.
void WBDrawingViewController::switchTool(const QString& name, const char* eraserImage) {
    eraserButtonImage = eraserImage;
    if (toolSettings)
        toolSettings->drawingTool = name;
    updateDrawingToolTitle();
    updateDrawingToolButton();
}

void WBDrawingViewController::eraser() {
    switchTool("Eraser", kEraserActiveImage);
}
void WBDrawingViewController::Text() {
    switchTool("Type Text", kEraserInactiveImage);
}
void WBDrawingViewController::Brush() {
    switchTool("Icons-Advanced Mode", kEraserInactiveImage);
}

// "Type Text" is not stored as the tool here; viewWasDismi3 stores it when the text panel closes.
// Clearing the photo sends later touches back to the active tool. The UserDefaults flags are
// written before the delayed txtFontAction runs, and LayerEfx is switched off right after
// scheduling, still ahead of the panel.
void WBDrawingViewController::viewControllerDidPickTool(WBPanel*, const QString& name) {
    const bool text = name == "Type Text";
    if (!text && toolSettings)
        toolSettings->drawingTool = name;
    if (photoTool)
        photoTool->photo = Image();
    if (!text) {
        updateDrawingToolButton();
        updateDrawingToolTitle();
    }
    dismissCurrentPopover();
    UserDefaults& d = UserDefaults::standard();
    if (text) {
        d.setBool("openSimpleScreen", true);
        d.setBool("txtToolBarAction", true);
        d.setBool("openTxtScreen", true);
        d.synchronize();
        Scheduler::shared().after(kPanelDelay, whileAlive([this] { txtFontAction(); }));
        d.setBool("LayerEfx", false);
        d.synchronize();
    } else if (name == "Icons-Easy Mode") {
        d.setBool("openSimpleScreen", true);
        d.setBool("txtToolBarAction", true);
        Scheduler::shared().after(kPanelDelay, whileAlive([this] { simpleIconsAction(); }));
    } else if (name == "Icons-Advanced Mode") {
        Scheduler::shared().after(kPanelDelay, whileAlive([this] { openIconsScreen(); }));
    } else {
        Scheduler::shared().after(kPanelDelay, whileAlive([this] { openSettingsScreen(); }));
    }
}

void WBDrawingViewController::settingsViewControllerDidPickTool(WBPanel*, const QString& name) {
    if (toolSettings)
        toolSettings->drawingTool = name;
    if (photoTool)
        photoTool->photo = Image();
    updateDrawingToolButton();
    updateDrawingToolTitle();
}

void WBDrawingViewController::settingsViewControllerDidPickBrush(WBPanel* panel, const QString& name) {
    settingsViewControllerDidPickTool(panel, name);
}

// Colour picks call stateChanged; width, transparency and font size are stored without a refresh.
void WBDrawingViewController::settingsViewControllerDidPickColor1(WBPanel*, const Color& c) {
    toolSettings->primaryColor = c;
    stateChanged();
}

void WBDrawingViewController::settingsViewController2DidPickColor2(WBPanel*, const Color& c) {
    toolSettings->secondaryColor = c;
    stateChanged();
}

void WBDrawingViewController::settingsViewControllerDidPickWidth(WBPanel*, int w) {
    toolSettings->lineWidth = w;
}

void WBDrawingViewController::settingsViewControllerDidPickTransparency(WBPanel*, int t) {
    toolSettings->transparency = t;
}

void WBDrawingViewController::settingsViewControllerDidPickFontSize(WBPanel*, int s) {
    toolSettings->fontSize = s;
}

void WBDrawingViewController::viewWasDismi3(bool) {
    if (toolSettings)
        toolSettings->drawingTool = "Type Text";
    updateDrawingToolButton();
    updateDrawingToolTitle();
}

// A panel tagged 2 sets the secondary colour; any other tag, or a null panel, sets the primary
// colour.
void WBDrawingViewController::viewControllerDidPickColor(WBPanel* panel, const Color& c) {
    if (panel && panel->tag == 2)
        toolSettings->secondaryColor = c;
    else
        toolSettings->primaryColor = c;
    stateChanged();
}

void WBDrawingViewController::viewControllerDidPickWidth(WBPanel*, int w) {
    toolSettings->lineWidth = w;
}
void WBDrawingViewController::viewControllerDidPickTransparency(WBPanel*, int t) {
    toolSettings->transparency = t;
}
void WBDrawingViewController::viewControllerDidPickFontSize(WBPanel*, int s) {
    toolSettings->fontSize = s;
}

// Closing the pattern panel selects Advanced Mode, then opens the settings panel after the delay;
// on a pad the popover is also dismissed.
void WBDrawingViewController::viewControllerWasDismissed1(WBPanel*, bool) {
    if (toolSettings)
        toolSettings->drawingTool = "Icons-Advanced Mode";
    updateDrawingToolTitle();
    updateDrawingToolButton();
    // The pattern chosen, the width and colour panel follows.
    Scheduler::shared().after(kPanelDelay, whileAlive([this] { openSettingsScreen(); }));
    if (Screen::isPad())
        dismissCurrentPopover();
}
