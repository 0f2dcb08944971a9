#pragma once
#include "effects/PXEffectCatalogue.h"
#include "effects/PreviewRunner.h"
#include "effects/ui/PXEditorWidgets.h"
#include "effects/ui/PXImageToolBase.h"
#include "effects/ui/PXTouchGestures.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

// The spot control: a circle the user moves (click, drag, one finger) and
// sizes (wheel, touchpad or two-finger pinch); it shows while it changes and
// then fades out.
class PXSpotView : public QWidget {
public:
    explicit PXSpotView(QWidget* parent);
    PXEffectParams* params = nullptr;
    std::function<void()> onCommit; // a tap, drag, pinch or wheel step ended
    void showCircle();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    bool event(QEvent*) override;

private:
    void moveTo(QPointF p);
    double opacity_ = 0;
    double pinchStart_ = 0.5;
    PXTouchGestures touch_{this};
};

// A strip of effects, each with its own controls over the image; previews run
// on a screen-sized copy, "OK" applies the selected effect to the full image.
class PXEffectTool : public PXImageToolBase {
public:
    using PXImageToolBase::PXImageToolBase;
    void setup() override;
    void cleanup() override;
    void executeWithCompletionBlock(Completion completion) override;
    void layoutToolViews() override;

    void tappedMenu(PXToolbarMenuItem* cell);
    void setSelectedMenu(PXToolbarMenuItem* cell);
    // A control's value was committed.
    void effectParameterDidChange();
    void buildThumbnailImage();

    std::vector<PXToolbarMenuItem*> cells() const;
    const PXEffectParams& params() const { return params_; }
    PXEffectParams& mutableParams() { return params_; }
    QWidget* controls() const { return container_; }
    const Image& thumbnailImage() const { return thumbnailImage_; }

private:
    void buildControls();
    // Places the spot over the picture and the sliders by the editor's layout.
    void placeControls();
    void retireControls();

    Image originalImage_;
    Image thumbnailImage_;
    QPointer<PXMenuStrip> menuScroll_;
    QPointer<PXToolbarMenuItem> selectedMenu_;
    QPointer<QWidget> container_;
    QPointer<PXSliderStrip> slider_, radiusSlider_, intensitySlider_;
    PXEffectParams params_;
    PreviewRunner preview_;
    PreviewRunner execute_;
};
