#pragma once
#include "platform/Color.h"

#include <QtCore/QString>

// What the settings panels report to whoever presented them. The panels
// live above the canvas; the canvas implements these.

// The identity a panel reports with: colour panels carry tag 1 (primary
// colour) or 2 (secondary colour).
class WBPanel {
public:
    virtual ~WBPanel() = default;
    int tag = 0;
};

class WBDrawingToolsViewControllerDelegate {
public:
    virtual ~WBDrawingToolsViewControllerDelegate() = default;
    virtual void viewControllerDidPickTool(WBPanel* panel, const QString& toolName) = 0;
};

class WBToolSettingsViewControllerDelegate {
public:
    virtual ~WBToolSettingsViewControllerDelegate() = default;
    virtual void settingsViewControllerDidPickTool(WBPanel*, const QString&) {}
    virtual void settingsViewControllerDidPickBrush(WBPanel*, const QString&) {}
    virtual void settingsViewControllerDidPickColor1(WBPanel*, const Color&) {}
    virtual void settingsViewController2DidPickColor2(WBPanel*, const Color&) {}
    virtual void settingsViewControllerDidPickWidth(WBPanel*, int) {}
    virtual void settingsViewControllerDidPickTransparency(WBPanel*, int) {}
    virtual void settingsViewControllerDidPickFontSize(WBPanel*, int) {}
    virtual void settingsViewControllerDidPickFontStyle(WBPanel*, int) {}
    virtual void viewWasDismi3(bool) {}
};

// The line width, transparency, font and colour panels share these reports.
class WBLineWidthViewControllerDelegate {
public:
    virtual ~WBLineWidthViewControllerDelegate() = default;
    virtual void viewControllerDidPickWidth(WBPanel*, int) {}
    virtual void viewControllerDidPickTransparency(WBPanel*, int) {}
    virtual void viewControllerDidPickColor(WBPanel*, const Color&) {}
};

class WBTransparencyViewControllerDelegate {
public:
    virtual ~WBTransparencyViewControllerDelegate() = default;
    virtual void viewControllerDidPickTransparency(WBPanel*, int) {}
};

class WBFontSizeViewControllerDelegate {
public:
    virtual ~WBFontSizeViewControllerDelegate() = default;
    virtual void viewControllerDidPickFontSize(WBPanel*, int) {}
    virtual void viewControllerDidPickFontStyle(WBPanel*, int) {}
    virtual void viewControllerDidPickColor(WBPanel*, const Color&) {}
};

class WBColorPickerViewControllerDelegate {
public:
    virtual ~WBColorPickerViewControllerDelegate() = default;
    virtual void viewControllerDidPickColor(WBPanel*, const Color&) {}
};

class WBBrushSettingsViewControllerDelegate {
public:
    virtual ~WBBrushSettingsViewControllerDelegate() = default;
    // A pattern was chosen or the picker was cancelled (the flag is always true).
    virtual void viewControllerWasDismissed1(WBPanel*, bool) {}
};
