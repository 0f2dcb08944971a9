#include "canvas/WBDrawingViewController.h"

#include "platform/Dialogs.h"
#include "platform/Log.h"
#include "platform/UserDefaults.h"
#include "tools/WBFillTool.h"
#include "tools/WBPhotoTool.h"

#include <utility>

bool WBDrawingViewController::tracingPhotoDestination() const {
    return photoTool && !photoTool->photo.isNull();
}

bool WBDrawingViewController::shouldTrackTouch(const Touch& touch) const {
    if (presentingScreen)
        return false;
    if (tracingPhotoDestination())
        return true;
    const double y = touch.locationInView(screenView.get()).y();
    const QRectF band = touchView->frame();
    return band.top() <= y && y <= band.top() + band.height();
}

WBDrawingTool* WBDrawingViewController::receivingTool() const {
    return tracingPhotoDestination() ? photoTool.get() : activeTool();
}

void WBDrawingViewController::removeInfoOverlay() {
    if (infoImageView) {
        infoImageView->setImage(Image());
        infoImageView->removeFromSuperview();
        infoImageView->setUserInteractionEnabled(false);
        infoImageView.reset();
    }
    infoOverlayState = 1;
    if (View* backdrop = screenView->viewWithTag(kInfoBackdropTag))
        backdrop->removeFromSuperview();
    stateChanged();
}

void WBDrawingViewController::touchesBegan(const TouchSet& touches) {
    // Until the first-run guide is ready the screen takes no touches; the
    // touch that removes the guide does nothing else.
    if (!screenView->userInteractionEnabled()) {
        ignoringSequence_ = true;
        return;
    }
    if (infoOverlayState == 2) {
        removeInfoOverlay();
        ignoringSequence_ = true;
        return;
    }
    if (touches.empty())
        return;
    const Touch& touch = touches.front();
    if (!shouldTrackTouch(touch)) {
        shouldBlockTouch = true;
        return;
    }
    // A fill computing in the background owns the design until it lands; a
    // stroke now would be overwritten or would overwrite it.
    ignoringSequence_ = refuseWhileFilling();
    if (ignoringSequence_)
        return;
    const double y = touch.locationInView(screenView.get()).y();
    if (toolSettings && toolSettings->drawingTool == "Type Text")
        addNewLayer();

    const double toolbarHeight = topToolbar->bounds().height();
    if (y > toolbarHeight && y < touchView->bounds().height() + toolbarHeight && !tracingPhotoDestination() &&
        activeLayerIndex == 0 && toolSettings && toolSettings->drawingTool != "Eraser") {
        Log::write(QString::asprintf("Save Counter %llu ", saveCounter));
        if (saveCounter > 100) {
            const int old = odgodaAutoSave++;
            if (old >= 2 && UserDefaults::standard().boolForKey("autoSaveBool")) {
                Log::write("Auto Save Drawing");
                autoSaveCurrentDrawing();
                odgodaAutoSave = 0;
            }
        }
    }

    if (titleTextField && !titleTextField->isHidden())
        return;
    if (!shouldTrackTouch(touch))
        return;
    WBDrawingTool* tool = receivingTool();
    if (!tool)
        return;
    tool->touchBeganInImageViewWithSettings(touch, activeImageView(), toolSettings.get());
}

void WBDrawingViewController::touchesMoved(const TouchSet& touches) {
    if (ignoringSequence_ || (titleTextField && !titleTextField->isHidden()))
        return;
    if (touches.empty())
        return;
    const Touch& touch = touches.front();
    if (!shouldTrackTouch(touch))
        return;
    if (WBDrawingTool* tool = receivingTool())
        tool->touchMoved(touch);
}

void WBDrawingViewController::touchesEnded(const TouchSet& touches) {
    if (std::exchange(ignoringSequence_, false))
        return;
    // A touch on the canvas ends the title editing, which commits the title.
    if (isEditingTitle()) {
        textFieldDidEndEditing(titleFieldText);
        return;
    }
    if (touches.empty())
        return;
    const Touch& touch = touches.front();
    if (!shouldBlockTouch || shouldTrackTouch(touch)) {
        if (tracingPhotoDestination()) {
            photoTool->touchEnded(touch);
            if (onHideProgressHud)
                onHideProgressHud();
        } else if (WBDrawingTool* tool = activeTool()) {
            tool->touchEnded(touch);
            // A fill lands later and records its own step when it does.
            if (!dynamic_cast<WBFillTool*>(tool))
                addDrawingToUndoStack();
        }
    } else {
        shouldBlockTouch = false;
    }
}

// A pointer the system takes away mid-stroke (the window loses focus, the
// grab is lost) ends the stroke where the pointer last was, exactly like a
// lift: what was drawn is kept and recorded for undo, never dropped.
void WBDrawingViewController::touchesCancelled(const TouchSet& touches) {
    touchesEnded(touches);
}
