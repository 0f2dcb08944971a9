/*
 * Registers a factory that builds a new WBBrushSettingsViewController each time the brush tool
 * calls it.
 */
#include "panels/Panels.h"

#include "panels/WBBrushSettingsViewController.h"
#include "tools/WBBrushTool.h"

void Panels::install() {
    WBBrushTool::setSettingsControllerFactory(
        [] { return std::make_shared<WBBrushSettingsViewController>(); });
}
