#include "canvas/WBDrawingViewController.h"

#include "canvas/ActivityIndicatorView.h"
#include "platform/Log.h"
#include "platform/Screen.h"

#include <algorithm>

namespace {
constexpr double kBusyIndicatorScale = 6.5;
}

QString WBDrawingViewController::undoFilesDirectory() const {
    return DrawingFolder::undoDirectory(photoDirectory());
}

void WBDrawingViewController::resetUndoStack() {
    undoHistory.setDirectory(undoFilesDirectory());
    deletePersistedUndoCopies();
    undoStackLocation = -1;
    undoStackCount = 0;
}

void WBDrawingViewController::deletePersistedUndoCopies() {
    undoHistory.deleteAll();
}

void WBDrawingViewController::addDrawingToUndoStack() {
    undoHistory.setDirectory(undoFilesDirectory());
    const int n = ++undoStackLocation;
    undoStackCount = n + 1;
    // The step is what the canvas shows now, not whatever it shows by the time the write gets to
    // it. The busy indicator covers the step's own write: not the auto-saves queued before it,
    // which may take seconds while the canvas goes on taking strokes.
    undoHistory.writeStep(
        n, snapshotOfDrawing(),
        [this] {
            stepsBeingWritten_ = std::max(0, stepsBeingWritten_ - 1); // a step with no folder never began
            if (stepsBeingWritten_ == 0)
                hideBusyIndicator();
        },
        [this] {
            ++stepsBeingWritten_;
            showBusyIndicator();
        });
    undoHistory.deleteStep(n + 1);
    Log::write(QString::asprintf("deleted undo step %d", n + 1));
    ++undoPushCount;
    changedSinceSaved = true;
    stateChanged();
}

bool WBDrawingViewController::loadImageFromUndoStack() {
    DrawingFolder::ReadResult step = undoHistory.readStep(undoStackLocation, Screen::mainScale());
    if (!step.ok) {
        // A step that was never completely written is skipped, not loaded as an empty design.
        Log::write(QString("undo step %1 could not be loaded: %2").arg(undoStackLocation).arg(step.error));
        return false;
    }
    showLoadedLayers(std::move(step.design));
    activeLayerIndex = 0;
    return true;
}

void WBDrawingViewController::undoDrawingStep() {
    if (undoStackLocation <= 0)
        return;
    const int from = undoStackLocation;
    --undoStackLocation;
    // A step whose write failed is passed over: it has no folder to come back to.
    while (undoStackLocation > 0 && undoHistory.isUnwritten(undoStackLocation))
        --undoStackLocation;
    // Step 0 is loaded like any other, also for a new design: emptying the
    // active layer instead would keep layers added since and lose the wrong
    // layer's pixels when another layer is active.
    if (!loadImageFromUndoStack())
        undoStackLocation = from;
    else
        changedSinceSaved = true;
    stateChanged();
}

void WBDrawingViewController::redoDrawingStep() {
    if (undoStackLocation >= undoStackCount - 1)
        return;
    const int from = undoStackLocation;
    ++undoStackLocation;
    while (undoStackLocation < undoStackCount - 1 && undoHistory.isUnwritten(undoStackLocation))
        ++undoStackLocation;
    if (undoHistory.isUnwritten(undoStackLocation) || !loadImageFromUndoStack())
        undoStackLocation = from;
    else
        changedSinceSaved = true;
    stateChanged();
}

// In resize mode the active layer is out on the resize view; loading a step
// under it would be overwritten when the mode ends, so the commands wait.
// A running fill would land on top of the loaded step, so they wait for it too.
void WBDrawingViewController::undoActionTapped() {
    if (!isResizeModeOn() && !refuseWhileFilling())
        undoDrawingStep();
}

void WBDrawingViewController::redoActionTapped() {
    if (!isResizeModeOn() && !refuseWhileFilling())
        redoDrawingStep();
}

bool WBDrawingViewController::canUndo() const {
    return !isResizeModeOn() && undoStackLocation > 0;
}

bool WBDrawingViewController::canRedo() const {
    return !isResizeModeOn() && undoStackLocation < undoStackCount - 1;
}

void WBDrawingViewController::showBusyIndicator() {
    if (screenView->viewWithTag(kBusyIndicatorTag))
        return;
    auto indicator = std::make_shared<ActivityIndicatorView>();
    indicator->setTag(kBusyIndicatorTag);
    indicator->setCenter(screenView->bounds().center());
    indicator->setTransform(QTransform::fromScale(kBusyIndicatorScale, kBusyIndicatorScale));
    screenView->addSubview(indicator);
}

void WBDrawingViewController::hideBusyIndicator() {
    if (View* indicator = screenView->viewWithTag(kBusyIndicatorTag);
        indicator && indicator != screenView.get())
        indicator->removeFromSuperview();
}
