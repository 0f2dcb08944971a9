#pragma once
#include "document/DrawingSnapshot.h"

#include <QtCore/QHash>
#include <QtCore/QMutex>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <optional>
#include <vector>

// The drawing folder on disk: one design as "layers.txt" (the layer list),
// one "<layer id>.png" per layer that has pixels, "title.txt" and "flat.png"
// (the flattened design, JPEG content). Drawing folders live in "drawings"
// under the documents folder; the auto-save is "drawings"/"backup"; undo steps
// are "undo"/<n> inside a drawing folder.
//
// Crash safety. Every file is written under a temporary name and renamed
// into place. A folder is rewritten by moving it aside to its "_bak" twin,
// writing the new content, the layer list last, and only then removing the
// twin; a folder with a "_bak" twin and no readable layer list is therefore an
// interrupted write, and recovering puts the twin back. At every moment either
// the old or the new design can be opened.
//
// Names that come from files or settings (drawing ids, layer ids, the
// auto-save name) are joined into paths only when they are UUID-shaped or the
// fixed name "backup"; anything else is refused with a log line.
namespace DrawingFolder {
inline constexpr const char* kDrawingsFolderName = "drawings";
inline constexpr const char* kBackupName = "backup";
inline constexpr const char* kUndoFolderName = "undo";
inline constexpr const char* kLayersFileName = "layers.txt";
inline constexpr const char* kTitleFileName = "title.txt";
inline constexpr const char* kFlatFileName = "flat.png";
inline constexpr const char* kAutosaveNameKey = "autosaveNameString";
// The design the auto-save in "backup" was made of. A new design's auto-save goes back under a
// fresh name of its own, while its undo steps lie in the design's folder: recovery reads this to
// know both are moments of the same work, and brings back only the later one.
inline constexpr const char* kAutosaveDesignKey = "autosaveDesignString";

// Limits of what a folder may ask the reader to allocate.
inline constexpr int kMaxImageSide = 16384;
inline constexpr qint64 kMaxImagePixels = 100'000'000;
inline constexpr qint64 kMaxLayerListBytes = 16 * 1024 * 1024;
inline constexpr qint64 kMaxTitleBytes = 1024 * 1024;

// --- Paths -------------------------------------------------------------
QString drawingsDirectory();
QString backupDirectory();
// A UUID-shaped name: a design's folder (not the backup, not a "_bak" twin).
bool isDrawingFolderName(const QString& name);
// "drawings"/<name> for a UUID-shaped name or "backup"; empty otherwise.
QString directoryFor(const QString& name);
QString bakTwin(const QString& folder); // "<folder>_bak"
// The auto-save of a canvas in a second running instance, which leaves "backup" and
// "autosaveNameString" to the first: "drawings"/"backup-<name>" for a design's UUID name (the
// folder's name says which design it restores into); empty for any other name.
QString instanceBackupDirectory(const QString& name);
// The design name in such a folder's name ("backup-<name>"), or empty.
QString instanceBackupTarget(const QString& folderName);
QString undoDirectory(const QString& folder);
QString layerImagePath(const QString& folder, const QString& layerID); // empty for an unsafe id

// --- Reading -------------------------------------------------------------
struct ReadResult {
    bool ok = false; // the layer list was read
    DrawingSnapshot design;
    std::vector<QSize> pixelSizes; // per layer, of its PNG; 0 x 0 when it has none or it is unreadable
    QStringList warnings;          // what could not be read, one line each, for the user
    QString error;                 // why the layer list could not be read
};

enum class Recovery {
    Repair,  // put an interrupted write's "_bak" twin back on disk first
    ReadOnly // leave the disk alone; read the twin instead when the folder is incomplete
};

// Reads as much of a folder as is sound: layers with unsafe ids are skipped,
// unreadable or oversized pictures load as empty layers, each with a warning.
// Layer images come back with the given scale (pixels per point).
ReadResult read(const QString& folder, Recovery recovery = Recovery::Repair, double imageScale = 1.0);
// The folder's "title.txt" as UTF-8; absent when missing or unreadable (then
// with a warning).
std::optional<QString> readTitle(const QString& folder, QStringList* warnings);
// The folder holds a readable layer list, and every layer picture in it decodes.
bool isComplete(const QString& folder);
// Settles an interrupted write: keeps the folder when that write finished
// (the list reads and every layer it lists has a picture that decodes) and
// removes its twin; otherwise a complete twin is put back in its place.
void recover(const QString& folder);

// --- Writing -----------------------------------------------------------------
// Remembers which file last received the pixels of each layer image, so a
// later write of the same, unchanged pixels links or copies that file instead
// of encoding the image again. Pixels are recognised by the image's cache
// key, which changes whenever the image is written to.
class PngReuse {
public:
    std::optional<QString> sourceFor(const QString& layerID, qint64 cacheKey) const;
    void remember(const QString& layerID, qint64 cacheKey, const QString& path);
    void clear();

private:
    mutable QMutex mutex_;
    QHash<QString, std::pair<qint64, QString>> files_;
};

// Rewrites the folder with the design (and "flat.png" when flat is not null),
// crash-safely as described above. Runs on any thread. False, with the old
// content left in place, when something could not be written. `progress`, when
// given, hears (on the writing thread) how many of the layer pictures are
// written: once before the first and after each.
using WriteProgress = std::function<void(int written, int total)>;
bool write(const QString& folder, const DrawingSnapshot& design, const Image& flat, PngReuse* reuse = nullptr,
           const WriteProgress& progress = {});

// Writes bytes or an image ("png", or "jpeg" at quality 100) to a temporary
// name and renames it into place.
bool writeFileAtomically(const QString& path, const QByteArray& bytes);
bool writeImageAtomically(const QString& path, const Image& image, const char* format);

// Removes a folder and everything in it; true when it is gone. Refuses an
// empty or relative path, which would resolve against the working directory.
bool removeFolder(const QString& folder);

// Moves the auto-save into place as "drawings"/<name> (the gallery's restore
// at start). Only a complete backup replaces anything, and the replaced
// folder stays recoverable until the move is done.
bool restoreAutoSave(const QString& name, const QString& backup = backupDirectory());

// Called after every file-system step of a write (tests stop a write there to
// check that an interrupted write always leaves a loadable design).
void setFileOperationHook(std::function<void(const QString& step)> hook);
// Makes the writes of files for which the hook answers true fail as on a full disk (tests of the
// failure paths; the machine's own user cannot be denied a write when it is root).
void setWriteFailureHook(std::function<bool(const QString& path)> hook);
} // namespace DrawingFolder
