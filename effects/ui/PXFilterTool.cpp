/*
 * Runs the filter tool: setup builds a strip with one cell per filter and fills each cell's icon
 * by filtering a small cover-cropped copy of the original on a background queue. The icon is set
 * back on the main queue only if the cell still exists. A tap marks that cell alone as selected,
 * stores its tool info in selected_ and previews the filter on the full original.
 * executeWithCompletionBlock reruns the stored filter on the original, or hands back the original
 * unchanged when nothing was picked.
 */
#include "effects/ui/PXFilterTool.h"

#include "effects/EditorLayout.h"
#include "effects/ImageUtility.h"
#include "effects/PXFilterBase.h"
#include "effects/ui/PXEditorWidgets.h"
#include "effects/ui/PXImageEditor.h"
#include "platform/Queues.h"
#include "platform/Screen.h"

void PXFilterTool::setup() {
    PXImageEditorViewController* ed = editor();
    originalImage_ = ed->originalImage();
    menuScroll_ = makeCatalogueStrip(EditorLayout::filterStrip(EditorDevice::current()),
                                     [this](PXToolbarMenuItem* c) { tappedFilterPanel(c); });
    // thumbnails come from one small cover-cropped copy
    const double side = 50 * std::max(1.0, Screen::mainScale());
    const Image thumbSource = ImageUtility::aspectFill(originalImage_, QSizeF(side, side));
    for (PXToolbarMenuItem* cell : menuScroll_->cells()) {
        QPointer<PXToolbarMenuItem> guard(cell);
        const PXImageToolInfo info = *cell->toolInfo(); // by value: the work holds nothing of the tool
        BackgroundQueue::post([guard, info, thumbSource] {
            const Image thumb = PXFilterBase::filteredImageWithToolInfo(thumbSource, info);
            MainQueue::post([guard, thumb] {
                if (guard)
                    guard->setIconImage(thumb);
            });
        });
    }
}

std::vector<PXToolbarMenuItem*> PXFilterTool::cells() const {
    return menuScroll_ ? menuScroll_->cells() : std::vector<PXToolbarMenuItem*>{};
}

void PXFilterTool::tappedFilterPanel(PXToolbarMenuItem* cell) {
    if (!cell || !cell->toolInfo())
        return;
    cell->flash();
    for (auto* c : cells())
        c->setSelected(c == cell);
    selected_ = cell->toolInfo();
    const PXImageToolInfo entry = *selected_;
    const Image source = originalImage_;
    QPointer<PXImageEditorViewController> ed(editor());
    preview_.request([entry, source] { return PXFilterBase::filteredImageWithToolInfo(source, entry); },
                     [ed](const Image& result) {
                         if (ed && !result.isNull())
                             ed->showImage(result);
                     });
}

void PXFilterTool::executeWithCompletionBlock(Completion completion) {
    // With nothing picked, the original is returned at once and no busy indicator is shown.
    if (!selected_) {
        completion(originalImage_, QString());
        return;
    }
    const PXImageToolInfo entry = *selected_;
    const Image source = originalImage_;
    editor()->showBusyIndicator(true);
    execute_.request([entry, source] { return PXFilterBase::filteredImageWithToolInfo(source, entry); },
                     [completion](const Image& result) { completion(result, QString()); });
}

void PXFilterTool::cleanup() {
    preview_.close();
    execute_.close();
    if (menuScroll_)
        menuScroll_->slideOutAndDelete();
}
