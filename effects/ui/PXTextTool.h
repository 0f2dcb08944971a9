#pragma once
#include "effects/PreviewRunner.h"
#include "effects/ui/PXEditorWidgets.h"
#include "effects/ui/PXImageToolBase.h"
#include "effects/ui/PXOverlayView.h"
#include "effects/ui/PXStickerTool.h"
#include "effects/ui/PXTextSettingView.h"

#include <QtCore/QPointer>

// Text items over the picture: each with its own text, fill and outline
// colours, outline width, font, alignment, place, size and turn, edited
// through the settings panel (text, colour and font pages). "OK" draws them
// into the picture at its full size.
class PXTextTool : public PXImageToolBase {
public:
    using PXImageToolBase::PXImageToolBase;
    void setup() override;
    void cleanup() override;
    void executeWithCompletionBlock(Completion completion) override;

    enum Cell { New, Text, Color, Font, AlignLeft, AlignCenter, AlignRight };
    void tappedMenu(PXToolbarMenuItem* cell);
    void addNewText();
    void beginTextEditting();
    void setTextAlignment(int alignment); // 0 left, 1 centre, 2 right
    void showSettingViewWithMenuIndex(int page);
    std::vector<PXToolbarMenuItem*> cells() const;
    PXOverlayView* workingView() const { return workingView_; }
    PXTextSettingView* settingView() const { return settingView_; }
    PXOverlayItem* selectedTextView() { return workingView_ ? workingView_->activeItem() : nullptr; }

private:
    void setMenu();
    void setSelectedTextView(int index);
    void refreshColorCell();
    void sizeToFit(PXOverlayItem& item);
    void changed();

    Image originalImage_;
    QPointer<PXMenuStrip> menuScroll_;
    QPointer<PXOverlayView> workingView_;
    QPointer<PXTextSettingView> settingView_;
    QPointer<QWidget> closeButton_;
    PXToolBackdrop backdrop_;
    QRectF focus_{0, 0, 1, 1}; // the part of the picture the canvas shows, as fractions
    PreviewRunner execute_;
};
