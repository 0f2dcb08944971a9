#pragma once
#include "effects/PXBlurModel.h"
#include "effects/PreviewRunner.h"
#include "effects/ui/PXEditorWidgets.h"
#include "effects/ui/PXImageToolBase.h"
#include "effects/ui/PXTouchGestures.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class PXBlurTool;

// The focus guides and gestures over the image: click or drag moves the
// focus, the wheel (or a pinch) sizes it, Shift+wheel (or a rotate gesture)
// turns the band. On a touch screen one finger moves the focus and two
// fingers pinch and turn it. The guide shows while it changes and then fades out.
class PXBlurHandlerView : public QWidget {
public:
    PXBlurHandlerView(QWidget* parent, PXBlurTool* tool);
    void showGuide();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    bool event(QEvent*) override;

private:
    // the tool goes before this view's deferred deletion; a paint in between must not reach it
    QPointer<PXBlurTool> tool_;
    double opacity_ = 0;
    PXTouchGestures touch_{this};
};

class PXBlurTool : public PXImageToolBase {
public:
    using PXImageToolBase::PXImageToolBase;
    void setup() override;
    void cleanup() override;
    void executeWithCompletionBlock(Completion completion) override;
    void layoutToolViews() override;

    void tappedBlurMenu(PXToolbarMenuItem* cell);
    void sliderDidChange();
    void buildThumbnailImage();
    // Gestures, in handler coordinates.
    void tapHandlerView(QPointF p);
    void pinchHandlerView(double scale, bool began);
    void rotateHandlerView(double radians, bool began);

    PXBlurParams& params() { return params_; }
    PXSliderStrip* blurSlider() const { return slider_; }
    std::vector<PXToolbarMenuItem*> cells() const;
    QWidget* handlerView() const { return handler_; }

private:
    // The slider above the menu and the mode cells along it, by the editor's layout.
    void placeSliderAndModes();

    Image originalImage_;
    Image thumbnailImage_;
    Image blurImage_;
    PXBlurParams params_;
    QPointer<PXMenuStrip> menuScroll_;
    QPointer<PXSliderStrip> slider_;
    QPointer<PXBlurHandlerView> handler_;
    QRectF pinchStartFrame_;
    double pinchStartScale_ = 1, rotateStart_ = 0;
    PreviewRunner blur_;
    PreviewRunner preview_;
    PreviewRunner execute_;
};
