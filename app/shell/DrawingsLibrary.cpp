#include "app/shell/DrawingsLibrary.h"

#include "app/shell/DrawingsLock.h"
#include "document/DrawingFolder.h"
#include "platform/Log.h"
#include "platform/UserDefaults.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFileInfo>
#include <algorithm>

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

RecoveryResult checkBackupSave() {
    Log::write(QString("drawingsDirectory %1").arg(DrawingFolder::drawingsDirectory()));
    RecoveryResult result;
    const DrawingsLock::Hold hold;
    if (!hold.acquired()) {
        result.outcome = Recovery::Locked;
        return result;
    }
    UserDefaults& store = UserDefaults::standard();
    const QString name = store.stringForKey(DrawingFolder::kAutosaveNameKey);
    const QString backup = DrawingFolder::backupDirectory();
    if (name.isEmpty())
        return result;
    DrawingFolder::recover(backup); // an auto-save cut short by the crash
    if (!QFileInfo(backup).isDir())
        return result;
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
    if (!DrawingFolder::restoreAutoSave(name)) {
        Log::write(QString("error could not move %1 to %2").arg(backup, target));
        result.outcome = Recovery::Failed;
        return result;
    }
    Log::write("error ");
    result.outcome = Recovery::Restored;
    result.restoredFolder = target;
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
            isKeptBackupName(name) || protectedNames.contains(name))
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
