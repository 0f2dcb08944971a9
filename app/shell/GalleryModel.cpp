/*
 * Keeps the gallery's list of design folders together with the recovery, clean-up and locks around
 * the canvas. viewDidLoad runs backup recovery on the background queue and posts the result to the
 * main queue, where recovery is marked finished and any listing or work that was waiting for it is
 * served; a clean-up is scheduled kCleanupDelaySeconds later. Item numbers are one more than
 * indexes into drawings_, with item 0 standing for the new design. canvasOpening, canvasOpened and
 * canvasClosed are called in that order around a canvas: they take and drop the drawings-folder
 * hold and the per-design lock, and share the open name with the background clean-up through a
 * mutex-guarded global.
 */
#include "app/shell/GalleryModel.h"

#include "document/DrawingFolder.h"
#include "platform/Log.h"
#include "platform/Queues.h"
#include "platform/Scheduler.h"

#include <QtCore/QDateTime>
#include <QtCore/QFileInfo>
#include <QtCore/QMutex>
#include <utility>

namespace {
// The canvas's open design as the background clean-up sees it.
QMutex g_openMutex;
// Written on the main thread by canvasOpened and canvasClosed and read by the clean-up's
// background task, so it is touched only under g_openMutex; empty means no design is open.
QString g_openName;
} // namespace

// Matched on exact sizes: a tablet with either side 1366 gives -120 before any height check, and a
// non-tablet screen 375 x 667 gives -105; a size not listed gives -80.
double GalleryModel::savedNoticeOffset(QSizeF screen, bool tablet) {
    if (tablet && (screen.height() == 1366 || screen.width() == 1366))
        return -120;
    if (screen.height() == 736)
        return -100;
    if (screen.height() == 667)
        return -105;
    if (screen.height() == 568)
        return 100;
    return -80;
}

GalleryModel::GalleryModel() = default;

GalleryModel::~GalleryModel() {
    *alive_ = false;
    canvasClosed();
}

void GalleryModel::viewDidLoad() {
    drawings_.clear();
    recoveryFinished_ = false;
    // Queued and scheduled callbacks hold only this weak pointer, so once the model is destroyed
    // they find it expired and return without touching this.
    std::weak_ptr<bool> alive = alive_;
    BackgroundQueue::post([this, alive] {
        const DrawingsLibrary::RecoveryResult result = DrawingsLibrary::checkBackupSave();
        MainQueue::post([this, alive, result] {
            if (alive.expired())
                return;
            recoveryFinished_ = true;
            if (backupChecked)
                backupChecked(result);
            if (listingWanted_)
                populateDrawings();
            // The queue is swapped out empty before the loop, so each queued item runs once even
            // if an item calls afterRecovery again.
            for (auto& work : std::exchange(afterRecovery_, {}))
                work();
        });
    });
    Scheduler::shared().after(kCleanupDelaySeconds, [this, alive] {
        if (!alive.expired())
            cleanupOrphanedDrawings();
    });
}

void GalleryModel::afterRecovery(std::function<void()> work) {
    if (recoveryFinished_)
        work();
    else
        afterRecovery_.push_back(std::move(work));
}

void GalleryModel::cleanupOrphanedDrawings() {
    std::weak_ptr<bool> alive = alive_;
    BackgroundQueue::post([this, alive] {
        QSet<QString> keep;
        {
            QMutexLocker lock(&g_openMutex);
            // With no design open, nothing beyond the library's own rules is kept.
            if (!g_openName.isEmpty())
                keep << g_openName;
        }
        const auto result = DrawingsLibrary::cleanupOrphanedDrawings(keep, QDateTime::currentDateTimeUtc());
        for (const QString& name : result.removed)
            Log::write(QString("removed \"%1\": it held no design").arg(name));
        MainQueue::post([this, alive, result] {
            if (alive.expired())
                return;
            if (cleanedUp)
                cleanedUp(result);
            // A clean-up that recovered designs changed what is on disk, so the list is read
            // again.
            if (!result.recovered.isEmpty())
                populateDrawings();
        });
    });
}

void GalleryModel::populateDrawings() {
    // Before recovery the request is only remembered; the recovery callback in viewDidLoad reads
    // the list then.
    if (!recoveryFinished_) {
        listingWanted_ = true;
        return;
    }
    listingWanted_ = false;
    drawings_ = DrawingsLibrary::listDrawings();
    if (drawingsChanged)
        drawingsChanged();
}

QString GalleryModel::folderForItem(int index) const {
    // Item 0 and numbers past the list give an empty string: with three designs, item 3 is
    // drawings_[2] and item 4 is empty.
    return index >= 1 && index <= drawings_.size() ? drawings_[index - 1] : QString();
}

QString GalleryModel::drawingIDForItem(int index) const {
    const QString folder = folderForItem(index);
    return folder.isEmpty() ? QString() : QFileInfo(folder).fileName();
}

QString GalleryModel::titleForItem(int index) const {
    if (index <= 0)
        return kNewDesignTitle;
    const QString folder = folderForItem(index);
    if (folder.isEmpty())
        return kUntitledTitle;
    QStringList warnings;
    const auto title = DrawingFolder::readTitle(folder, &warnings);
    // A folder whose title can't be read shows kUntitledTitle; the warnings are not used here.
    return title ? *title : kUntitledTitle;
}

int GalleryModel::itemForDrawingID(const QString& id) const {
    for (int i = 0; i < drawings_.size(); ++i)
        if (QFileInfo(drawings_[i]).fileName() == id)
            return i + 1;
    return -1;
}

GalleryModel::CanvasAccess GalleryModel::canvasOpening(const QString& drawingID) {
    CanvasAccess access;
    // Taken before the hold is renewed, so the check below can tell a fresh takeover from a hold
    // this instance already had.
    const bool wasHeld = holdsDrawingsLock();
    // An existing hold that still has the lock is kept; otherwise a new attempt is made, which
    // fails while another instance holds the folder.
    if (!canvasHold_ || !canvasHold_->acquired())
        canvasHold_ = std::make_unique<DrawingsLock::Hold>();
    access.sharedBackup = holdsDrawingsLock();
    // Taken over from an instance that is gone: its backup is put back before this canvas writes
    // its own there.
    if (access.sharedBackup && !wasHeld && recoveryFinished_)
        report(DrawingsLibrary::checkBackupSave());
    if (!DrawingFolder::isDrawingFolderName(drawingID))
        return access; // a new design, or a name the canvas refuses itself
    // Read before this instance creates its own lock for the design.
    const bool leftOpen = DesignLock::lockedNames().contains(drawingID);
    designLock_ = std::make_unique<DesignLock>(drawingID);
    // When the design lock can't be had, the canvas opens a copy and keeps no design lock; only a
    // design this instance now locks gets its backup recovered.
    access.asCopy = !designLock_->acquired();
    if (access.asCopy)
        designLock_.reset();
    else
        report(DrawingsLibrary::recoverDesign(drawingID, leftOpen));
    return access;
}

void GalleryModel::report(const DrawingsLibrary::RecoveryResult& result) {
    if (result.outcome != DrawingsLibrary::Recovery::NothingToDo && backupChecked)
        backupChecked(result);
}

void GalleryModel::canvasOpened(const QString& drawingID) {
    openDrawingID_ = drawingID;
    {
        QMutexLocker lock(&g_openMutex);
        g_openName = drawingID;
    }
    // Recreated here in case the hold was never taken or was dropped by canvasClosed.
    if (!canvasHold_)
        canvasHold_ = std::make_unique<DrawingsLock::Hold>();
    // A new design, or a copy, has a name of its own, which nobody else can have open yet.
    if (!designLock_ || designLock_->drawingID() != drawingID)
        designLock_ = std::make_unique<DesignLock>(drawingID);
}

void GalleryModel::canvasClosed() {
    openDrawingID_.clear();
    {
        QMutexLocker lock(&g_openMutex);
        // Clearing the name lets a later clean-up treat the folder like any other.
        g_openName.clear();
    }
    designLock_.reset();
    canvasHold_.reset();
}
