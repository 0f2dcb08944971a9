/*
 * Runs a resize mode in which the active layer's pixels are copied into ResizedImageView, moved,
 * scaled and turned by the gesture handlers, and then drawn back into the layer. resizeTapped
 * turns the mode on and off, and leaveResizeMode ends it without a write-back when nothing moved.
 * hidde and unhide swap which of the two views is shown and turn the controls off and on. While
 * the mode is on, TempTool holds the tool that was in use and the drawing tool is set to "None".
 * The file also sets the VisibleDrawingRect values and can clear a rectangle out of an image.
 */
#include "canvas/VisibleDrawingRect.h"
#include "canvas/WBDrawingViewController.h"
#include "platform/ImageContext.h"
#include "platform/Log.h"
#include "platform/Screen.h"

#include <cmath>

namespace {
const char* const kResizeOffImage = "resize-mini@3x.png";
const char* const kResizeOnImage = "resize-mini-end@3x.png";
} // namespace

void WBDrawingViewController::resizeTapped() {
    if (refuseWhileFilling())
        return;
    if (!isResizeModeOn()) {
        auto layerView = activeImageView();
        if (!layerView)
            return; // nothing to move: an empty stack stays as it is
        resizeButtonImage = kResizeOnImage;
        // The current tool is kept here so either way out of the mode can put it back.
        TempTool = toolSettings ? toolSettings->drawingTool : QString();
        // The transform is reset before the frame is set, so the copy lies exactly over the layer
        // and the gestures start from identity.
        ResizedImageView->setTransform(QTransform());
        ResizedImageView->setFrame(layerView->frame());
        if (toolSettings)
            toolSettings->drawingTool = "None";
        // The layer's own pixels, not its view: the view's alpha must not be
        // baked into the content when it is written back.
        ImageContext ctx(layerContainerView->bounds().size(), false, 0);
        if (ctx.isValid() && !layerView->image().isNull())
            ctx.painter().drawImage(layerView->bounds(), layerView->image().qimage());
        ResizedImageView->setImage(ctx.end());
        // The copy gets the layer's alpha, so a faded layer looks the same while it is being
        // moved.
        ResizedImageView->setAlpha(layerView->alpha());
        ResizedImageView->setUserInteractionEnabled(true);
        hidde();
    } else {
        if (toolSettings)
            toolSettings->drawingTool = TempTool;
        resizeButtonImage = kResizeOffImage;
        auto layerView = activeImageView();
        if (layerView) {
            // The copy is redrawn at its untransformed size through its transform to the parent,
            // so the pan, pinch and rotation end up in the layer's pixels.
            ImageContext ctx(ResizedImageView->bounds().size(), false, 0);
            if (ctx.isValid() && !ResizedImageView->image().isNull()) {
                QPainter& p = ctx.painter();
                p.setTransform(ResizedImageView->toParent(), true);
                ResizedImageView->drawContent(p);
            }
            layerView->setImage(ctx.end());
        }
        // The transform and frame are reset so the next time the mode is entered it starts over
        // the layer again.
        ResizedImageView->setTransform(QTransform());
        if (layerView)
            ResizedImageView->setFrame(layerView->frame());
        // Each resize that writes back adds exactly one undo step.
        addDrawingToUndoStack();
        unhide();
    }
    stateChanged();
}

void WBDrawingViewController::leaveResizeMode() {
    if (!isResizeModeOn())
        return;
    const auto layerView = activeImageView();
    // Panning changes the centre and so the frame, and pinching and rotating change the transform,
    // so any gesture counts as a move.
    const bool moved = !ResizedImageView->transform().isIdentity() ||
                       (layerView && ResizedImageView->frame() != layerView->frame());
    if (moved) {
        // resizeTapped does the write-back and the undo step.
        resizeTapped();
        return;
    }
    // Nothing moved: the layer's own pixels are still as they were, and a step just like the last
    // one would make the next undo look as if it did nothing.
    if (toolSettings)
        toolSettings->drawingTool = TempTool;
    resizeButtonImage = kResizeOffImage;
    unhide();
    stateChanged();
}

void WBDrawingViewController::hidde() {
    if (auto v = activeImageView())
        v->setHidden(true);
    ResizedImageView->setHidden(false);
    controlsEnabled = false;
}

void WBDrawingViewController::unhide() {
    ResizedImageView->setHidden(true);
    ResizedImageView->setImage(Image());
    ResizedImageView->setUserInteractionEnabled(false);
    // Visibility and alpha come back from the layer record, so a hidden or
    // faded layer looks the same after resize mode as before it.
    if (auto layer = activeLayer())
        setupLayerVisibility(layer);
    controlsEnabled = true;
}

void WBDrawingViewController::handlePan(PanGesture& pan) {
    if (!isResizeModeOn())
        return;
    // The drag is in screen points; the layer moves in the zoomed and turned view's.
    const QTransform& v = canvasView_;
    // Only the linear part of the canvas transform is inverted, because a drag is a displacement
    // and the translation does not apply to it. For example, with the canvas zoomed 2x, a 10 point
    // drag moves the copy 5 units.
    const QPointF step = QTransform(v.m11(), v.m12(), v.m21(), v.m22(), 0, 0).inverted().map(pan.translation);
    ResizedImageView->setCenter(ResizedImageView->center() + step);
    // The translation is zeroed so that each callback delivers only the movement since the last
    // one.
    pan.translation = QPointF();
    if (pan.ended) {
        // The velocity magnitude is only logged.
        const float magnitude =
            std::sqrt(float(pan.velocity.x() * pan.velocity.x() + pan.velocity.y() * pan.velocity.y()));
        Log::write(
            QString::asprintf("magnitude: %f, slideMult: %f", double(magnitude), double(magnitude / 200)));
    }
}

void WBDrawingViewController::handlePinch(double& scale) {
    if (!isResizeModeOn())
        return;
    // The new factor is applied on top of the existing transform, and scale is reset to 1 so the
    // next callback gives only the increment. For example, two callbacks of 1.1 give a total scale
    // of 1.21.
    ResizedImageView->setTransform(QTransform::fromScale(scale, scale) * ResizedImageView->transform());
    scale = 1;
}

void WBDrawingViewController::handleRotate(double& rotation) {
    if (!isResizeModeOn())
        return;
    QTransform r;
    r.rotateRadians(rotation);
    // As with pinching, each rotation is applied on top of the existing transform, and the angle
    // is reset to 0.
    ResizedImageView->setTransform(r * ResizedImageView->transform());
    rotation = 0;
}

void WBDrawingViewController::setSizeSaveView() {
    using namespace VisibleDrawingRect;
    const QRectF container = layerContainerView->frame();
    const QSizeF screen = screenView->bounds().size();
    double height = screen.height() - topToolbar->bounds().height() - bottomToolbar->bounds().height();
    if (Screen::isPad()) {
        // On a pad, the rect starts at the screen's left edge, which lies -x in container
        // coordinates, and 1 point above the top toolbar's bottom edge. The extra height makes up
        // for that point.
        saveViewOriginX = float(-container.x());
        saveViewOriginY = float(topToolbar->frame().height() - container.y() - 1);
        height += 1;
    } else {
        saveViewOriginX = 250;
        saveViewOriginY = screen.height() >= 812 ? 230 : 200;
        // On tall phones, the visible height is the touch band's height, which
        // applyTallPhoneLayout has already set.
        if (screen.height() >= 812)
            height = touchView->frame().height();
    }
    saveViewWidth = float(screen.width());
    saveViewHeight = float(height);
}

void WBDrawingViewController::setUpCenterOfView() {
    const QRectF container = layerContainerView->frame();
    // The centre offset is measured along x on a pad and along y on a phone, in both cases from
    // the container's origin.
    if (Screen::isPad())
        VisibleDrawingRect::touchCenterOffset = touchView->frame().center().x() - container.x();
    else
        VisibleDrawingRect::touchCenterOffset = touchView->frame().center().y() - container.y();
}

// Returns a copy of the image in which rect has been cleared to full transparency by the Clear
// composition mode. It returns an empty Image when no context can be made.
Image WBDrawingViewController::clearRectInImage(const QRectF& rect, const Image& image) const {
    ImageContext ctx(image.size(), false, 0);
    if (!ctx.isValid())
        return {};
    QPainter& p = ctx.painter();
    p.drawImage(QRectF(QPointF(0, 0), image.size()), image.qimage());
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.fillRect(rect, Qt::transparent);
    return ctx.end();
}
