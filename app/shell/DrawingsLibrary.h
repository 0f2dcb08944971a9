#pragma once
#include <QtCore/QDateTime>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

// The gallery's view of the drawings folder: which folders are designs, the
// recovery of an interrupted edit from the auto-save backup, and the removal
// of folders that are not designs. Runs on any thread; touches no views.
namespace DrawingsLibrary {

// Full paths of the design folders, newest first by the modification date of
// their "layers.txt" (equal dates by name). Only folders a canvas can open are
// listed: UUID-named, with a layer list; "backup", "…_bak" twins and backups
// kept aside are never listed.
QStringList listDrawings();

// The title shown for a listed folder: "title.txt" as UTF-8, or empty when it
// cannot be read.
QString readTitle(const QString& folder);

// --- Backup recovery -----------------------------------------------------------
enum class Recovery {
    NothingToDo,         // no name stored or no backup present
    Restored,            // the backup now is "drawings"/<name>
    KeptAsideIncomplete, // no layer list or an unreadable picture
    KeptAsideOlder,      // the design on disk is newer than the backup
    KeptAsideBadName,    // the stored name is not a design folder's name
    Failed,              // the move failed; everything stayed where it was
    Locked               // another running instance holds the drawings folder
};
struct RecoveryResult {
    Recovery outcome = Recovery::NothingToDo;
    QString restoredFolder; // Restored: the design's folder
    QString keptAt;         // KeptAside*: where the backup now is
};
// Moves the auto-save backup into place under the name stored as
// "autosaveNameString", unless that would overwrite a newer design or the
// backup is incomplete; such a backup is kept aside under a new name.
// Then each design that no running instance has open: a save a crash cut short is settled as
// opening the design would (see DrawingFolder::recover), and it is put back by the same rules from the
// backup a second instance kept of it ("backup-<name>", see DrawingFolder) and, when an instance
// ended with it open (its lock file is left, see DesignLock), from its newest complete undo step:
// every step is on disk, so a crash loses nothing past the last stroke even without an auto-save.
RecoveryResult checkBackupSave();
// The same for one design, whose DesignLock the caller holds; `leftOpen`: its lock file was left
// by an instance that ended with it open.
RecoveryResult recoverDesign(const QString& name, bool leftOpen);

// Backups kept aside are named "backup-kept-<time>"; they are neither listed
// nor cleaned up.
bool isKeptBackupName(const QString& name);

// --- Clean-up ------------------------------------------------------------------
// A folder whose files changed less than this long ago may be being written.
inline constexpr int kBusyWriteSeconds = 30;

struct CleanupResult {
    QStringList removed;   // names
    QStringList recovered; // names put back from a "_bak" twin
    bool locked = false;   // another instance holds the drawings folder: nothing done
};
// Removes the entries of the drawings folder that hold no "layers.txt", except
// "backup" and the backups of second instances, every "…_bak" twin, backups kept aside, the names in `protectedNames`
// (the design open on the canvas) and folders written in the last
// kBusyWriteSeconds. A design left by a crash mid-save with a complete "_bak"
// twin is recovered first, as opening it would.
CleanupResult cleanupOrphanedDrawings(const QSet<QString>& protectedNames, const QDateTime& now);

} // namespace DrawingsLibrary
