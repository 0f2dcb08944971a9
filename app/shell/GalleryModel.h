#pragma once
#include "app/shell/DesignLock.h"
#include "app/shell/DrawingsLibrary.h"
#include "app/shell/DrawingsLock.h"

#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <memory>
#include <vector>

// What the gallery screen knows without its widgets: the design list, backup
// recovery at load, the clean-up 4 seconds later, titles, and which design
// the canvas has open (held under the drawings lock, and never cleaned up).
//
// Recovery and clean-up run on the background queue; their results and every
// change of `drawings` arrive on the user-interface thread. The list is read
// only after recovery has finished, so a recovered design is listed with the
// backup's content.
class GalleryModel {
public:
    static constexpr double kCleanupDelaySeconds = 4.0;
    static inline const QString kNewDesignTitle = QStringLiteral("New Design");
    static inline const QString kUntitledTitle = QStringLiteral("Item title");

    GalleryModel();
    ~GalleryModel();

    // How far below the screen's centre (points; negative is above) the
    // "Design saved" notice sits on a screen of this size.
    static double savedNoticeOffset(QSizeF screen, bool tablet);

    std::function<void()> drawingsChanged;
    std::function<void(const DrawingsLibrary::RecoveryResult&)> backupChecked;
    std::function<void(const DrawingsLibrary::CleanupResult&)> cleanedUp;

    // Starts recovery now and schedules the clean-up.
    void viewDidLoad();
    // Reads the list again (deferred until recovery has finished).
    void populateDrawings();
    bool recoveryFinished() const { return recoveryFinished_; }
    // Runs `work` once recovery has finished (at once when it has): a canvas opened before would
    // load the design the backup is about to replace, and its next save would lose the backup.
    void afterRecovery(std::function<void()> work);

    const QStringList& drawings() const { return drawings_; }
    // Item 0 is the new design; item i shows drawings()[i - 1].
    int numberOfItems() const { return int(drawings_.size()) + 1; }
    QString folderForItem(int index) const;
    QString drawingIDForItem(int index) const;     // empty for the new design
    QString titleForItem(int index) const;         // "New Design", the title, or "Item title"
    int itemForDrawingID(const QString& id) const; // -1 when not listed

    // Before a canvas loads a design (empty id: a new one): how it may use the shared places on
    // disk. The drawings folder is locked for this instance when no other instance holds it
    // (then the canvas uses "backup" and "autosaveNameString"); a design another running instance
    // has open is opened as a copy. A backup a crashed instance left for the design, or for every
    // design when this instance has just taken the drawings folder, is put back first.
    struct CanvasAccess {
        bool sharedBackup = true;
        bool asCopy = false;
    };
    CanvasAccess canvasOpening(const QString& drawingID);
    // The canvas opened a design (or another one, after "New"): its folder is protected from the
    // clean-up and locked against other instances.
    void canvasOpened(const QString& drawingID);
    void canvasClosed();
    QString openDrawingID() const { return openDrawingID_; }
    bool holdsDrawingsLock() const { return canvasHold_ && canvasHold_->acquired(); }

private:
    void cleanupOrphanedDrawings();
    void report(const DrawingsLibrary::RecoveryResult& result);

    QStringList drawings_;
    bool recoveryFinished_ = false;
    bool listingWanted_ = false;
    std::vector<std::function<void()>> afterRecovery_;
    QString openDrawingID_;
    std::unique_ptr<DrawingsLock::Hold> canvasHold_;
    std::unique_ptr<DesignLock> designLock_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
