#include "canvas/WBDrawingViewController.h"

#include "canvas/VisibleDrawingRect.h"
#include "canvas/WBDrawingViewControllerDelegate.h"
#include "document/FolderWriteQueue.h"
#include "platform/Dialogs.h"
#include "platform/Log.h"
#include "platform/Queues.h"
#include "platform/Scheduler.h"
#include "platform/Screen.h"
#include "platform/UserDefaults.h"
#include "platform/Uuid.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <cmath>

namespace {
const QString kCancelQuestion = "You are closing project. You will lose all changes. Are you sure?";
const QString kDeleteQuestion = "Delete the current drawing?";
const QString kYes = "Yes";
const QString kCancel = "Cancel";
const QString kDeleteDrawing = "Delete Drawing";
const QString kOk = "OK";
const QString kLoadProblemsTitle = "Some parts of this drawing could not be read";
const QString kSaveFailedTitle = "The drawing could not be saved";
const QString kSaveFailedMessage =
    "Nothing was changed on disk. Check that there is free space and try again.";
const QString kOpenElsewhereTitle = "This design is open in another window";
const QString kOpenElsewhereMessage = "It opened here as a copy: saving it makes a new design, and the "
                                      "other window's work stays as it is.";
const Dialogs::AlertStyle kOpenElsewhereStyle{"infoIcon.png", "#3d8bfd", false, QString()};
constexpr double kTeardownAfterSave = 5.0;
constexpr double kTeardownAfterDelete = 4.0;
constexpr int kLeftoverViewTags[] = {84, 85, 99, 98};

int wholePoints(double v) {
    return v > 0 ? int(v) : 0;
}

// A dialog's answer reaches the canvas only while the canvas exists.
std::function<void(const QString&)> answerWhileAlive(const WBDrawingViewController& canvas,
                                                     std::function<void(const QString&)> handle) {
    auto answer = std::make_shared<QString>();
    auto run = canvas.whileAlive([answer, handle = std::move(handle)] { handle(*answer); });
    return [answer, run = std::move(run)](const QString& button) {
        *answer = button;
        run();
    };
}
} // namespace

// --- Paths -------------------------------------------------------------------

QString WBDrawingViewController::drawingsDirectory() const {
    return DrawingFolder::drawingsDirectory();
}

QString WBDrawingViewController::photoDirectory() const {
    // Only a design's own name: "backup" is a folder of the drawings folder too, but opening it as
    // a design would let a save move the backup aside and delete it.
    return DrawingFolder::isDrawingFolderName(drawingID) ? DrawingFolder::directoryFor(drawingID) : QString();
}

QString WBDrawingViewController::backupDirectory() const {
    return sharedBackup ? DrawingFolder::backupDirectory()
                        : DrawingFolder::instanceBackupDirectory(autosaveName);
}

void WBDrawingViewController::setAutosaveName(const QString& name) {
    autosaveName = name;
    if (!sharedBackup)
        return; // the name is in the backup folder's own name
    UserDefaults::standard().setString(DrawingFolder::kAutosaveNameKey, name);
    UserDefaults::standard().setString(DrawingFolder::kAutosaveDesignKey, drawingID);
    UserDefaults::standard().synchronize();
}

// --- Open --------------------------------------------------------------------

void WBDrawingViewController::initializeDrawing() {
    loadWarnings.clear();
    if (!drawingID.isEmpty() && photoDirectory().isEmpty()) {
        // A name that is not a drawing folder's is never followed into a path.
        loadWarnings
            << QString("The drawing \"%1\" could not be opened: its name is not valid.").arg(drawingID);
        drawingID.clear();
    }
    FolderWriteQueue::waitForAll(); // an auto-save or step of an earlier canvas may still be writing
    if (!drawingID.isEmpty())
        loadDrawingFromID();
    if (!drawingID.isEmpty() && listRefused_) {
        // Its layer list is there but cannot be read (damaged, or beyond what the reader takes):
        // showing an empty stack under its id would let a save write that over the whole design.
        loadWarnings << QString("The drawing \"%1\" was not opened and is left as it is on disk; a new "
                                "drawing was started instead.")
                            .arg(drawingID);
        layers.clear();
        layerContainerView->removeAllSubviews();
        drawingTitle.reset();
        drawingID.clear();
    }
    if (!drawingID.isEmpty() && opensAsCopy)
        becomeCopy();
    if (drawingID.isEmpty())
        initializeNewDrawing();
    if (layers.empty())
        addNewLayer(); // a design without readable layers still gets one to draw on
    if (activeLayerIndex >= layers.size())
        activeLayerIndex = 0;
    // The history starts here; steps left by an earlier opening (or by the
    // version an interrupted save was recovered from) are gone.
    resetUndoStack();
    addDrawingToUndoStack();
    changedSinceSaved = false; // step 0 is the design as opened
    stateChanged();
    if (!loadWarnings.isEmpty())
        Dialogs::shared().alert(kLoadProblemsTitle, loadWarnings.join('\n'), {kOk}, [](const QString&) {});
}

void WBDrawingViewController::initializeNewDrawing() {
    drawingID = Uuid::makeString();
    isNewDrawing = true;
    addNewLayer();
    setAutosaveName(sharedBackup ? Uuid::makeString() : drawingID);
}

void WBDrawingViewController::becomeCopy() {
    drawingID = Uuid::makeString();
    isNewDrawing = true;
    setAutosaveName(sharedBackup ? Uuid::makeString() : drawingID);
    // Told once the canvas is on screen: the alert lies over the window's content, which the
    // canvas is about to replace.
    MainQueue::post(whileAlive([] {
        Dialogs::shared().styledAlert(kOpenElsewhereStyle, kOpenElsewhereTitle, kOpenElsewhereMessage, {kOk},
                                      [](const QString&) {});
    }));
}

void WBDrawingViewController::loadDrawingFromID() {
    loadDrawingLayers(photoDirectory());
    loadDrawingTitle(photoDirectory());
}

void WBDrawingViewController::loadDrawingLayers(const QString& folder) {
    // A design open in another instance may be in the middle of its save there: read, never repair.
    DrawingFolder::ReadResult r = DrawingFolder::read(
        folder, opensAsCopy ? DrawingFolder::Recovery::ReadOnly : DrawingFolder::Recovery::Repair,
        Screen::mainScale());
    loadWarnings << r.warnings;
    listRefused_ = !r.ok && QFileInfo::exists(folder + '/' + QLatin1String(DrawingFolder::kLayersFileName));
    if (!r.ok) {
        Log::write(QString("could not load \"%1\": %2").arg(folder, r.error));
        loadWarnings << QString("The layers could not be read: %1.").arg(r.error);
    }
    showLoadedLayers(std::move(r.design));
}

void WBDrawingViewController::loadDrawingTitle(const QString& folder) {
    QStringList warnings;
    drawingTitle = DrawingFolder::readTitle(folder, &warnings);
    for (const QString& w : warnings)
        if (!loadWarnings.contains(w)) // reading the layers may have said it already
            loadWarnings << w;
    setAutosaveName(drawingID);
}

void WBDrawingViewController::showLoadedLayers(DrawingSnapshot design) {
    layers = std::move(design.layers);
    layerContainerView->removeAllSubviews();
    for (std::size_t i = layers.size(); i-- > 0;) {
        setupImageViewForLayer(layers[i]);
        setupLayerVisibility(layers[i]);
        if (auto view = layers[i]->imageView.lock(); view && i < design.images.size())
            view->setImage(std::move(design.images[i]));
    }
}

// --- Write -------------------------------------------------------------------

DrawingSnapshot WBDrawingViewController::snapshotOfDrawing() const {
    return DrawingSnapshot::of(layers, drawingTitle);
}

void WBDrawingViewController::startSave(std::function<void(bool)> done) {
    const QString folder = photoDirectory();
    if (folder.isEmpty()) {
        done(false);
        return;
    }
    saving_ = true;
    saveProgress_ = {0, 0};
    showSaveProgress();
    // Undo steps live inside the design's folder and the auto-save may be writing: the queue runs
    // the save after them, and nothing queued later touches the folder while it is moved aside.
    // The snapshot shares pixels with the layers, so taking it costs no copy.
    auto written = std::make_shared<bool>(false);
    auto finish = whileAlive([this, written, done = std::move(done)] {
        saving_ = false;
        Dialogs::shared().hideHud();
        done(*written);
    });
    // The writer counts the layer pictures it has written; the notice shows the count. Handing it
    // over costs the writer one posted call per layer.
    auto report = whileAliveWith<std::pair<int, int>>([this](std::pair<int, int> count) {
        if (!saving_)
            return;
        saveProgress_ = count;
        showSaveProgress();
    });
    FolderWriteQueue::post([folder, design = snapshotOfDrawing(), geometry = flattenGeometry(), written,
                            finish = std::move(finish), report = std::move(report)] {
        *written = DrawingFolder::write(folder, design, flattenDrawing(design, geometry), nullptr,
                                        [&report](int done, int total) {
                                            MainQueue::post([report, done, total] { report({done, total}); });
                                        });
        MainQueue::post(finish);
    });
}

void WBDrawingViewController::showSaveProgress() const {
    const auto [done, total] = saveProgress_;
    if (total <= 0) {
        Dialogs::shared().showHud(kSavingNotice, true);
        return;
    }
    // The layer being written, counted from 1; the ring shows the part already on disk.
    Dialogs::shared().showHudProgress(QString(kSavingCount).arg(std::min(done + 1, total)).arg(total),
                                      double(done) / total);
}

void WBDrawingViewController::waitForRunningSave() {
    while (saving_)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
}

bool WBDrawingViewController::saveCurrentDrawing() {
    auto result = std::make_shared<std::optional<bool>>();
    startSave([result](bool ok) { *result = ok; });
    while (!result->has_value())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    return **result;
}

bool WBDrawingViewController::saveDrawingToDirectorySaveFlatCopy(const QString& folder, bool saveFlatCopy) {
    if (folder.isEmpty())
        return false;
    // Undo steps live inside the design's folder and the auto-save may be
    // writing: nothing queued may touch the folder while it is moved aside.
    FolderWriteQueue::waitForAll();
    return DrawingFolder::write(folder, snapshotOfDrawing(),
                                saveFlatCopy ? getFlattenedImageOfDrawing() : Image());
}

void WBDrawingViewController::autoSaveCurrentDrawing() {
    // Encoded off the user-interface thread from a snapshot of this moment;
    // the write queue keeps it ahead of any later removal of the backup.
    if (backupDirectory().isEmpty())
        return;
    FolderWriteQueue::post(
        [folder = backupDirectory(), design = snapshotOfDrawing(), geometry = flattenGeometry()] {
            DrawingFolder::write(folder, design, flattenDrawing(design, geometry));
        });
}

bool WBDrawingViewController::saveFlatDrawing(const QString& path) {
    const Image flat = getFlattenedImageOfDrawing();
    return !flat.isNull() && DrawingFolder::writeImageAtomically(path, flat, "jpeg");
}

FlattenGeometry WBDrawingViewController::flattenGeometry() const {
    const double scale = Screen::mainScale();
    const QRectF band = touchView->frame();
    const QRect points(wholePoints(-layerContainerView->frame().x()),
                       wholePoints(VisibleDrawingRect::saveViewOriginY), wholePoints(band.width()),
                       wholePoints(band.height()));
    const QRect pixels(int(points.x() * scale), int(points.y() * scale), int(points.width() * scale),
                       int(points.height() * scale));
    return {layerContainerView->bounds().size(), scale, pixels};
}

Image WBDrawingViewController::getFlattenedImageOfDrawing() const {
    return flattenDrawing(snapshotOfDrawing(), flattenGeometry());
}

Image WBDrawingViewController::cropImageRect(const Image& image, const QRect& rect) const {
    return cropImage(image, rect);
}

// --- Delete ------------------------------------------------------------------

void WBDrawingViewController::deleteCurrentDrawing() {
    const QString folder = photoDirectory();
    if (folder.isEmpty())
        return;
    FolderWriteQueue::waitForAll();
    DrawingFolder::removeFolder(folder);
    DrawingFolder::removeFolder(DrawingFolder::bakTwin(folder));
}

void WBDrawingViewController::deleteAutoSave() {
    // A queued auto-save must not bring the backup back after this.
    FolderWriteQueue::waitForAll();
    const QString backup = backupDirectory();
    if (!backup.isEmpty()) {
        DrawingFolder::removeFolder(backup);
        DrawingFolder::removeFolder(DrawingFolder::bakTwin(backup));
    }
    if (!sharedBackup)
        return;
    UserDefaults::standard().removeObjectForKey(DrawingFolder::kAutosaveNameKey);
    UserDefaults::standard().removeObjectForKey(DrawingFolder::kAutosaveDesignKey);
    UserDefaults::standard().synchronize();
}

// --- User commands -------------------------------------------------------------

void WBDrawingViewController::saveDrawingTapped() {
    // A fill still computing would be missing from the saved design.
    if (refuseWhileFilling())
        return;
    commitTitleEditing();
    startSave([this](bool ok) {
        if (!ok) {
            // The canvas stays open with the user's work instead of reporting a save that did not happen.
            Dialogs::shared().alert(kSaveFailedTitle, kSaveFailedMessage, {kOk}, [](const QString&) {});
            return;
        }
        everSaved = true;
        changedSinceSaved = false;
        if (delegate)
            delegate->viewControllerDidSaveDrawing(this);
        Scheduler::shared().after(kTeardownAfterSave, whileAlive([this] { clearCacheTemp(); }));
        deleteAutoSave();
    });
}

void WBDrawingViewController::cancelDrawingTapped() {
    if (refuseWhileFilling())
        return;
    // Nothing to lose: the design closes without a question, as the window's close does.
    if (!hasUnsavedChanges()) {
        MainQueue::post(whileAlive([this] { cancelChanges(); }));
        return;
    }
    // The tablet sheet's extra "Cancel" and the cancel button do the same: nothing.
    Dialogs::shared().alert(kCancelQuestion, QString(), {kYes, kCancel},
                            answerWhileAlive(*this, [this](const QString& b) {
                                if (b == kYes)
                                    MainQueue::post(whileAlive([this] { cancelChanges(); }));
                            }));
}

void WBDrawingViewController::cancelChanges() {
    if (refuseWhileFilling())
        return;
    // Only a design that was never saved goes: a new design saved from this canvas is the
    // user's work on disk.
    if (isNewDrawing && !everSaved)
        deleteCurrentDrawing();
    if (delegate)
        delegate->viewControllerDidCancelDrawing(this);
    Scheduler::shared().after(kTeardownAfterSave, whileAlive([this] { clearCacheTemp(); }));
    deleteAutoSave();
}

void WBDrawingViewController::deleteDrawingTapped() {
    if (refuseWhileFilling())
        return;
    Dialogs::shared().alert(kDeleteQuestion, QString(), {kDeleteDrawing, kCancel},
                            answerWhileAlive(*this, [this](const QString& b) {
                                if (b != kDeleteDrawing)
                                    return;
                                MainQueue::post(whileAlive([this] {
                                    if (refuseWhileFilling())
                                        return;
                                    deleteCurrentDrawing();
                                    if (delegate)
                                        delegate->viewControllerDidDeleteDrawing(this);
                                    Scheduler::shared().after(kTeardownAfterDelete,
                                                              whileAlive([this] { clearCacheTemp(); }));
                                    deleteAutoSave();
                                }));
                            }));
}

// --- Closing from the window ------------------------------------------------------

void WBDrawingViewController::waitForRunningFill() {
    // The fill's notice stays up meanwhile; input waits until the fill has landed.
    while (isFilling())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
}

bool WBDrawingViewController::saveBeforeClosing() {
    waitForRunningFill();
    waitForRunningSave();
    if (isResizeModeOn())
        resizeTapped(); // the moved layer is written back (and recorded) before it is saved
    commitTitleEditing();
    if (!saveCurrentDrawing()) {
        Dialogs::shared().alert(kSaveFailedTitle, kSaveFailedMessage, {kOk}, [](const QString&) {});
        return false;
    }
    everSaved = true;
    changedSinceSaved = false;
    deleteAutoSave();
    return true;
}

void WBDrawingViewController::discardBeforeClosing() {
    waitForRunningFill();
    waitForRunningSave();
    if (isNewDrawing && !everSaved)
        deleteCurrentDrawing();
    else
        deletePersistedUndoCopies();
    deleteAutoSave();
    changedSinceSaved = false;
}

void WBDrawingViewController::setDrawingTitle(const std::optional<QString>& title) {
    if (title == drawingTitle)
        return;
    drawingTitle = title;
    changedSinceSaved = true;
    stateChanged();
}

// --- Teardown ------------------------------------------------------------------

void WBDrawingViewController::removeSubViewsOfView(View* view) {
    if (view)
        view->removeAllSubviews();
}

void WBDrawingViewController::clearCacheTemp() {
    isClearingCash = true;
    for (auto it = layers.rbegin(); it != layers.rend(); ++it)
        if (auto v = (*it)->imageView.lock())
            v->setImage(Image());
    removeSubViewsOfView(touchView.get());
    removeSubViewsOfView(activeImageView().get());
    layers.clear();
    screenView->removeAllSubviews();
    for (int tag : kLeftoverViewTags)
        if (View* v = screenView->viewWithTag(tag); v && v != screenView.get())
            v->removeFromSuperview();
    toolSettings.reset();
    drawingTools.clear();
    if (infoImageView) {
        infoImageView->removeFromSuperview();
        infoImageView.reset();
    }
    Log::write("Old Views released from memory");
}
