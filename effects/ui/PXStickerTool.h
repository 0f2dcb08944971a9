#pragma once
#include "effects/PreviewRunner.h"
#include "effects/ui/PXEditorWidgets.h"
#include "effects/ui/PXImageToolBase.h"
#include "effects/ui/PXOverlayView.h"

#include <QtCore/QPointer>
#include <QtCore/QStringList>

// Background layers of the text and sticker tools in simple mode: the
// flattened design behind the blank picture and the frame above it.
struct PXToolBackdrop {
    // When "txtToolBarAction" is set: the editor's simple-mode design behind the work and its
    // frame at `borderAlpha` over the working area (both decoded before the editor opened).
    void create(PXImageEditorViewController* editor, PXOverlayView* workingView, double borderAlpha);
    void remove();
    QPointer<QWidget> border;
    // The part of the picture the canvas shows (the frame's hole) as fractions of the
    // picture (0..1); the whole picture when there is no frame for it. New items go there.
    static QRectF focusFraction(const QSizeF& pictureSize, const Image& frame);
    static QRectF inWorkingArea(const QRectF& fraction, const QSizeF& working) {
        return QRectF(fraction.x() * working.width(), fraction.y() * working.height(),
                      fraction.width() * working.width(), fraction.height() * working.height());
    }
};

// Stickers from the catalogue strip placed over the picture, moved, turned,
// sized and deleted; "OK" draws them into the picture at its full size.
class PXStickerTool : public PXImageToolBase {
public:
    using PXImageToolBase::PXImageToolBase;
    void setup() override;
    void cleanup() override;
    void executeWithCompletionBlock(Completion completion) override;

    void tappedStickerPanel(PXToolbarMenuItem* cell);
    std::vector<PXToolbarMenuItem*> cells() const;
    PXOverlayView* workingView() const { return workingView_; }
    // The catalogue's pictures in strip order: the sticker folder, then the
    // brush pattern pictures "brush1" .. "brush158".
    static QStringList stickerFiles(const QString& stickerPath);

private:
    void setStickerMenu();

    Image originalImage_;
    QPointer<PXMenuStrip> menuScroll_;
    QPointer<PXOverlayView> workingView_;
    PXToolBackdrop backdrop_;
    QRectF focus_{0, 0, 1, 1};
    PreviewRunner execute_;
};
