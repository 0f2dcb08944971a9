#pragma once
#include "app/shell/DrawingsLibrary.h"
#include "app/shell/DrawingsLock.h"

#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <memory>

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

    const QStringList& drawings() const { return drawings_; }
    // Item 0 is the new design; item i shows drawings()[i - 1].
    int numberOfItems() const { return int(drawings_.size()) + 1; }
    QString folderForItem(int index) const;
    QString drawingIDForItem(int index) const;     // empty for the new design
    QString titleForItem(int index) const;         // "New Design", the title, or "Item title"
    int itemForDrawingID(const QString& id) const; // -1 when not listed

    // The canvas opens or closes a design: its folder is protected from the
    // clean-up and the drawings folder is locked meanwhile.
    void canvasOpened(const QString& drawingID);
    void canvasClosed();
    QString openDrawingID() const { return openDrawingID_; }
    bool holdsDrawingsLock() const { return canvasHold_ && canvasHold_->acquired(); }

private:
    void cleanupOrphanedDrawings();

    QStringList drawings_;
    bool recoveryFinished_ = false;
    bool listingWanted_ = false;
    QString openDrawingID_;
    std::unique_ptr<DrawingsLock::Hold> canvasHold_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
