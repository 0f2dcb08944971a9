#pragma once
#include "effects/PreviewRunner.h"
#include "effects/ui/PXEditorWidgets.h"
#include "effects/ui/PXImageToolBase.h"

#include <QtCore/QPointer>

// A strip of thumbnails, one per filter; a tap previews that filter on the
// image the tool started with; "OK" commits the last one picked, computed
// on the full image.
class PXFilterTool : public PXImageToolBase {
public:
    using PXImageToolBase::PXImageToolBase;
    void setup() override;
    void cleanup() override;
    void layoutToolViews() override { settleStrip(menuScroll_); }
    void executeWithCompletionBlock(Completion completion) override;

    void tappedFilterPanel(PXToolbarMenuItem* cell);
    std::vector<PXToolbarMenuItem*> cells() const;
    PXImageToolInfoPtr selectedEntry() const { return selected_; }

private:
    Image originalImage_;
    QPointer<PXMenuStrip> menuScroll_;
    PXImageToolInfoPtr selected_;
    PreviewRunner preview_;
    PreviewRunner execute_;
};
