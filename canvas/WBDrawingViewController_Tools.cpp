#include "canvas/WBDrawingViewController.h"

#include "tools/WBPenTool.h"
#include "tools/WBPhotoTool.h"

namespace {
template <class Tool>
std::unique_ptr<WBDrawingTool> makeTool(const char* name, const char* icon, std::function<void()> completion) {
    auto tool = std::make_unique<Tool>(std::move(completion));
    tool->toolName = name;
    tool->imageName = icon;
    return tool;
}
} // namespace

void WBDrawingViewController::initializeTools() {
    drawingTools.clear();
    auto resizeIfActive = [this](const char* name) {
        return [this, name] {
            if (WBDrawingTool* t = activeTool(); t && t->toolName == name)
                resizeTapped();
        };
    };
    drawingTools.push_back(makeTool<WBPenTool>("Pen", "Pen-icon.png", resizeIfActive("Pen")));
    drawingTools.push_back(makeTool<WBEraserTool>("Eraser", "eraser-mini.png", [this] { addDrawingToUndoStack(); }));
    photoTool = std::make_unique<WBPhotoTool>([this] { addDrawingToUndoStack(); });
}

WBDrawingTool* WBDrawingViewController::activeTool() const {
    if (!toolSettings)
        return nullptr;
    for (const auto& t : drawingTools)
        if (t->toolName == toolSettings->drawingTool)
            return t.get();
    return nullptr;
}
