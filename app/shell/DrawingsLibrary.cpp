#include "app/shell/DrawingsLibrary.h"

#include "app/shell/DesignLock.h"
#include "app/shell/DrawingsLock.h"
#include "document/DrawingFolder.h"
#include "document/FolderWriteQueue.h"
#include "platform/Log.h"
#include "platform/UserDefaults.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFileInfo>
#include <algorithm>
#include <vector>

namespace DrawingsLibrary {
namespace {
const QString kBakSuffix = "_bak";
const QString kKeptPrefix = "backup-kept-";

QString layersFile(const QString& folder) {
    return folder + '/' + QLatin1String(DrawingFolder::kLayersFileName);
}

bool hasLayerList(const QString& folder) {
    return QFileInfo(layersFile(folder)).isFile();
}

QDateTime listDate(const QString& folder) {
    return QFileInfo(layersFile(folder)).lastModified().toUTC();
}

// The newest modification time of an entry and what lies up to two levels
// inside it (a design's files and its undo steps' folders).
QDateTime newestChange(const QString& path) {
    QDateTime newest = QFileInfo(path).lastModified().toUTC();
    if (!QFileInfo(path).isDir())
        return newest;
    const auto entries = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
    for (const QFileInfo& child : QDir(path).entryInfoList(entries)) {
        newest = std::max(newest, child.lastModified().toUTC());
        if (child.isDir() && !child.isSymLink())
            for (const QFileInfo& inner : QDir(child.filePath()).entryInfoList(entries))
                newest = std::max(newest, inner.lastModified().toUTC());
    }
    return newest;
}

QString keepAside(const QString& backup, const QString& reason) {
    const QString base = DrawingFolder::drawingsDirectory() + '/' + kKeptPrefix +
                         QDateTime::currentDateTimeUtc().toString("yyyyMMdd-HHmmss");
    QString target = base;
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = QString("%1-%2").arg(base).arg(n);
    if (!QDir().rename(backup, target)) {
        Log::write(
            QString("the auto-save backup could not be kept aside (%1); it stays at %2").arg(reason, backup));
        return backup;
    }
    Log::write(QString("the auto-save backup was not restored (%1); it is kept as %2").arg(reason, target));
    return target;
}
} // namespace

bool isKeptBackupName(const QString& name) {
    return name.startsWith(kKeptPrefix);
}

QStringList listDrawings() {
    const QDir dir(DrawingFolder::drawingsDirectory());
    struct Entry {
        QString path;
        QDateTime date;
    };
    std::vector<Entry> entries;
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (!DrawingFolder::isDrawingFolderName(name))
            continue; // "backup", "…_bak", kept backups and strangers cannot be opened
        const QString path = dir.filePath(name);
        if (hasLayerList(path))
            entries.push_back({path, listDate(path)});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.date != b.date ? a.date > b.date : a.path < b.path;
    });
    QStringList paths;
    for (const Entry& e : entries)
        paths << e.path;
    return paths;
}

QString readTitle(const QString& folder) {
    QStringList warnings;
    return DrawingFolder::readTitle(folder, &warnings).value_or(QString());
}

namespace {
// Puts `backup` into place as "drawings"/<name>, unless it is incomplete or the design on disk is
// newer: then it is kept aside.
RecoveryResult restoreInto(const QString& backup, const QString& name) {
    RecoveryResult result;
    const bool goodName = DrawingFolder::isDrawingFolderName(name);
    // The name is joined into a path only when it is a design folder's name.
    const QString target = goodName ? DrawingFolder::drawingsDirectory() + '/' + name : QString();
    Log::write(QString("backupFilesDirectory %1").arg(backup));
    Log::write(QString("fullPath %1").arg(target));
    if (!goodName) {
        result.outcome = Recovery::KeptAsideBadName;
        result.keptAt = keepAside(backup, "the stored design name is not valid");
        return result;
    }
    if (!DrawingFolder::isComplete(backup)) {
        result.outcome = Recovery::KeptAsideIncomplete;
        result.keptAt = keepAside(backup, "it is incomplete");
        return result;
    }
    DrawingFolder::recover(target);
    if (hasLayerList(target) && listDate(target) > listDate(backup)) {
        result.outcome = Recovery::KeptAsideOlder;
        result.keptAt = keepAside(backup, "the design on disk is newer");
        return result;
    }
    if (!DrawingFolder::restoreAutoSave(name, backup)) {
        Log::write(QString("error could not move %1 to %2").arg(backup, target));
        result.outcome = Recovery::Failed;
        return result;
    }
    Log::write("error ");
    result.outcome = Recovery::Restored;
    result.restoredFolder = target;
    return result;
}
RecoveryResult restoreInstanceBackup(const QString& name) {
    const QString backup = DrawingFolder::instanceBackupDirectory(name);
    if (backup.isEmpty())
        return {};
    DrawingFolder::recover(backup);
    return QFileInfo(backup).isDir() ? restoreInto(backup, name) : RecoveryResult();
}

// The newest complete undo step of a design past step 0 (the design as it was opened), or empty.
QString newestUndoStep(const QString& name) {
    const QString undo = DrawingFolder::undoDirectory(DrawingFolder::directoryFor(name));
    std::vector<int> steps;
    for (const QString& entry : QDir(undo).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const int n = entry.toInt(&number);
        if (number && n > 0 && entry == QString::number(n))
            steps.push_back(n);
    }
    std::sort(steps.rbegin(), steps.rend());
    for (int n : steps)
        if (const QString step = undo + '/' + QString::number(n); DrawingFolder::isComplete(step))
            return step;
    return {};
}

// The newest complete undo step of a design, put back by the backup's rules: every step is on
// disk, so a crash loses nothing past the last stroke even without an auto-save.
RecoveryResult recoverLastUndoStep(const QString& name) {
    const QString newest = newestUndoStep(name);
    const QString staged = DrawingFolder::instanceBackupDirectory(name);
    if (newest.isEmpty() || staged.isEmpty() || QFileInfo::exists(staged))
        return {};
    // Out of the design's folder first: putting it back replaces that folder, "undo" with it.
    if (!QDir().rename(newest, staged))
        return {};
    Log::write(QString("undo step %1 is offered back").arg(newest));
    // Steps carry no flattened picture; the gallery's card shows the whole layer area.
    const DrawingFolder::ReadResult step = DrawingFolder::read(staged, DrawingFolder::Recovery::ReadOnly);
    if (!step.design.images.empty()) {
        QSizeF area;
        for (const Image& image : step.design.images)
            if (!image.isNull())
                area = area.expandedTo(QSizeF(image.pixelSize()));
        const Image flat =
            flattenDrawing(step.design, {area, 1.0, QRect(QPoint(0, 0), area.toSize())});
        if (!flat.isNull())
            DrawingFolder::writeImageAtomically(staged + '/' + DrawingFolder::kFlatFileName, flat, "jpeg");
    }
    return restoreInto(staged, name);
}
} // namespace

namespace {
// The outcome most worth telling of two: a backup kept aside, then one restored.
void note(RecoveryResult& result, const RecoveryResult& r) {
    const auto rank = [](const RecoveryResult& x) {
        return !x.keptAt.isEmpty() ? 2 : x.outcome == Recovery::Restored ? 1 : 0;
    };
    if (result.outcome == Recovery::NothingToDo || rank(r) > rank(result))
        result = r;
}
} // namespace

RecoveryResult recoverDesign(const QString& name, bool leftOpen) {
    RecoveryResult result = restoreInstanceBackup(name);
    if (leftOpen)
        note(result, recoverLastUndoStep(name));
    return result;
}

RecoveryResult checkBackupSave() {
    Log::write(QString("drawingsDirectory %1").arg(DrawingFolder::drawingsDirectory()));
    RecoveryResult result;
    const DrawingsLock::Hold hold;
    if (!hold.acquired()) {
        result.outcome = Recovery::Locked;
        return result;
    }
    // A save of this instance may still be writing after its canvas let the design go.
    FolderWriteQueue::waitForAll();
    QStringList names = DesignLock::lockedNames(); // held now, or left by an instance that ended
    const QStringList crashed = names;
    const QString name = UserDefaults::standard().stringForKey(DrawingFolder::kAutosaveNameKey);
    // A new design's auto-save goes back under a name of its own; its undo steps are in the
    // design's folder. Older settings name no design: the auto-save was of the design it restores.
    QString design = UserDefaults::standard().stringForKey(DrawingFolder::kAutosaveDesignKey);
    if (!DrawingFolder::isDrawingFolderName(design))
        design = name;
    const QString backup = DrawingFolder::backupDirectory();
    DrawingFolder::recover(backup); // an auto-save cut short by the crash
    if (!name.isEmpty() && QFileInfo(backup).isDir()) {
        // The auto-save and the undo steps are moments of the same session: the later one goes
        // back (below, for a step); the earlier one holds nothing the later one lacks.
        const QString step = crashed.contains(design) ? newestUndoStep(design) : QString();
        if (!step.isEmpty() && listDate(step) > listDate(backup)) {
            Log::write(QString("the auto-save is older than undo step %1; the step goes back").arg(step));
            DrawingFolder::removeFolder(backup);
        } else {
            const RecoveryResult restored = restoreInto(backup, name);
            note(result, restored);
            // Restored under its own name, the design's folder with its steps stays: offered too,
            // the same work would come back twice.
            if (restored.outcome == Recovery::Restored && design != name && !step.isEmpty()) {
                Log::write(QString("the undo steps of %1 are older than its auto-save; they are dropped").arg(design));
                DrawingFolder::removeFolder(DrawingFolder::undoDirectory(DrawingFolder::directoryFor(design)));
            }
        }
    }
    // Then every design a running instance does not have open: a save the crash cut short (its
    // "_bak" twin is there; settled now, so the gallery lists the design from its first look),
    // the backup a second instance kept of it, and, when an instance ended with it open, its
    // newest undo step.
    const QDir drawings(DrawingFolder::drawingsDirectory());
    for (const QString& folder : drawings.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QString n = DrawingFolder::instanceBackupTarget(folder);
        if (n.isEmpty() && folder.endsWith(kBakSuffix))
            n = folder.chopped(kBakSuffix.size());
        if (DrawingFolder::isDrawingFolderName(n) && !names.contains(n))
            names << n;
    }
    for (const QString& n : names) {
        const DesignLock open(n);
        if (!open.acquired())
            continue; // its instance is still at work on it
        DrawingFolder::recover(DrawingFolder::directoryFor(n));
        note(result, recoverDesign(n, crashed.contains(n)));
    }
    return result;
}

CleanupResult cleanupOrphanedDrawings(const QSet<QString>& protectedNames, const QDateTime& now) {
    CleanupResult result;
    const DrawingsLock::Hold hold;
    if (!hold.acquired()) {
        result.locked = true;
        return result;
    }
    const QDir dir(DrawingFolder::drawingsDirectory());
    if (!dir.exists())
        return result;
    const auto all = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
    // A crash mid-save leaves "<id>_bak"; settle it as opening the design would, first.
    for (const QString& name : dir.entryList(all)) {
        if (!name.endsWith(kBakSuffix))
            continue;
        const QString design = name.chopped(kBakSuffix.size());
        if (!DrawingFolder::isDrawingFolderName(design) || protectedNames.contains(design))
            continue;
        const QString folder = dir.filePath(design);
        const bool hadList = hasLayerList(folder);
        DrawingFolder::recover(folder);
        if (!QFileInfo::exists(dir.filePath(name)) && hasLayerList(folder) && !hadList)
            result.recovered << design;
    }
    const QDateTime busySince = now.addSecs(-kBusyWriteSeconds);
    for (const QString& name : dir.entryList(all)) {
        const QString path = dir.filePath(name);
        if (name == QLatin1String(DrawingFolder::kBackupName) || name.endsWith(kBakSuffix) ||
            isKeptBackupName(name) || !DrawingFolder::instanceBackupTarget(name).isEmpty() ||
            protectedNames.contains(name))
            continue;
        if (QFileInfo(path).isDir() && hasLayerList(path))
            continue;
        if (newestChange(path) >= busySince)
            continue; // may be a write in progress (this instance's canvas or another's)
        const bool gone = QFileInfo(path).isDir() && !QFileInfo(path).isSymLink()
                              ? DrawingFolder::removeFolder(path)
                              : QFile::remove(path);
        if (gone)
            result.removed << name;
    }
    return result;
}

} // namespace DrawingsLibrary
