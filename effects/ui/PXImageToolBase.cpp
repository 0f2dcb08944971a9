/*
 * Maps tool type names to constructors for the editor and gives every tool shared helpers.
 * makeTool and canMake look names up in a table built once on first use, and an unknown name
 * yields a null tool. The base execute hands back the editor's committed image at once, or an
 * empty image once the editor is gone. Catalogue tools build their strip with makeCatalogueStrip,
 * which records where the last cell ended so that settleStrip can size the strip's content again
 * after the editor's menu frame changes.
 */
#include "effects/ui/PXImageToolBase.h"

#include "effects/PXImageEditorTheme.h"
#include "effects/ui/PXAdjustmentTool.h"
#include "effects/ui/PXBlurTool.h"
#include "effects/ui/PXEditorWidgets.h"
#include "effects/ui/PXEffectTool.h"
#include "effects/ui/PXFilterTool.h"
#include "effects/ui/PXImageEditor.h"
#include "effects/ui/PXResizeTool.h"
#include "effects/ui/PXStickerTool.h"
#include "effects/ui/PXTextTool.h"
#include "effects/ui/PXToneCurveTool.h"
#include "platform/Resources.h"

#include <map>

namespace {

// Each instantiation gives a factory that builds the named tool type on the heap and returns it as
// the base type.
template <class Tool> PXImageToolBase::Factory factory() {
    return [](PXImageEditorViewController* editor, PXImageToolInfoPtr info) {
        return std::unique_ptr<PXImageToolBase>(new Tool(editor, std::move(info)));
    };
}

const std::map<QString, PXImageToolBase::Factory>& factories() {
    // A function-local static, so the table is built on the first lookup and then shared by
    // makeTool and canMake.
    static const std::map<QString, PXImageToolBase::Factory> table = {
        {"PXToneCurveTool", factory<PXToneCurveTool>()},   {"PXBlurTool", factory<PXBlurTool>()},
        {"PXFilterTool", factory<PXFilterTool>()},         {"PXEffectTool", factory<PXEffectTool>()},
        {"PXAdjustmentTool", factory<PXAdjustmentTool>()}, {"PXResizeTool", factory<PXResizeTool>()},
        {"PXStickerTool", factory<PXStickerTool>()},       {"PXTextTool", factory<PXTextTool>()},
    };
    return table;
}

} // namespace

PXImageToolBase::PXImageToolBase(PXImageEditorViewController* editor, PXImageToolInfoPtr info)
    : editor_(editor), toolInfo_(std::move(info)) {}

PXImageToolBase::~PXImageToolBase() = default;

void PXImageToolBase::executeWithCompletionBlock(Completion completion) {
    // Runs the completion before returning, with no error text; the editor pointer is guarded, so
    // a destroyed editor gives an empty image.
    completion(editor_ ? editor_->originalImage() : Image(), QString());
}

Image PXImageToolBase::imageForKeyDefaultImageName(const QString& key, const QString& defaultName) const {
    // A non-empty string under key in the optional info names a resource image and wins over the
    // theme's image.
    if (toolInfo_ && toolInfo_->optionalInfo) {
        const QString own = toolInfo_->optionalInfo->value(key).toString();
        if (!own.isEmpty())
            return Resources::imageNamed(own);
    }
    return PXImageEditorTheme::imageNamedImage(toolInfo_ ? toolInfo_->toolName : QString(), defaultName);
}

PXMenuStrip* PXImageToolBase::makeCatalogueStrip(const EditorLayout::MenuRow& row,
                                                 const std::function<void(PXToolbarMenuItem*)>& onTap) {
    PXImageEditorViewController* ed = editor();
    auto* strip = new PXMenuStrip(ed);
    const QRect frame = ed->menuFrame();
    double x = row.startX;
    // Only available entries get a cell and advance x, so with startX 10, step 70 and three
    // available entries x ends at 220.
    for (const auto& entry : toolInfo_->sortedSubtools()) {
        if (!entry->available)
            continue;
        auto* cell = new PXToolbarMenuItem(
            QRect(int(x), 0, int(row.cellWidth), int(EditorLayout::kMenuHeight)), strip->content());
        cell->setToolInfo(entry);
        cell->onTap = onTap;
        x += row.step;
    }
    // Kept on the strip so settleStrip can recompute the content width from the same end point
    // after a relayout.
    strip->setProperty("finalX", x);
    strip->setContentWidth(EditorLayout::contentWidth(x, frame.width()));
    strip->slideIn(frame);
    return strip;
}

void PXImageToolBase::settleStrip(PXMenuStrip* strip) const {
    // Does nothing for a null strip or once the editor is gone.
    if (!strip || !editor_)
        return;
    const QRect frame = editor_->menuFrame();
    strip->settle(frame);
    const QVariant finalX = strip->property("finalX");
    if (finalX.isValid())
        strip->setContentWidth(EditorLayout::contentWidth(finalX.toDouble(), frame.width()));
}

std::unique_ptr<PXImageToolBase> PXImageToolBase::makeTool(const QString& typeName,
                                                           PXImageEditorViewController* editor,
                                                           PXImageToolInfoPtr info) {
    const auto it = factories().find(typeName);
    // Null for a name missing from the table.
    return it == factories().end() ? nullptr : it->second(editor, std::move(info));
}

bool PXImageToolBase::canMake(const QString& typeName) {
    return factories().count(typeName) > 0;
}
