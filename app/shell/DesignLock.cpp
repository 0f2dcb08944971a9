/*
 * Holds one lock file per design in "open-designs" under the documents folder. The constructor
 * tries the lock once without waiting and keeps the file only on success. The destructor releases
 * it. lockedNames lists the designs whose lock files exist, whether held now or left behind by a
 * crash.
 */
#include "app/shell/DesignLock.h"

#include "document/DrawingFolder.h"
#include "platform/DocumentsFolder.h"
#include "platform/Log.h"

#include <QtCore/QDir>
#include <QtCore/QLockFile>

namespace {
const QString kLocksFolder = "open-designs";
}

QString DesignLock::lockFilePath(const QString& drawingID) {
    // A bad name yields an empty path, so the constructor never builds a path from it and acquires
    // nothing.
    if (!DrawingFolder::isDrawingFolderName(drawingID))
        return {};
    return DocumentsFolder::path() + '/' + kLocksFolder + '/' + drawingID + ".lock";
}

QStringList DesignLock::lockedNames() {
    QStringList names;
    const QDir dir(DocumentsFolder::path() + '/' + kLocksFolder);
    for (const QString& file : dir.entryList({"*.lock"}, QDir::Files)) {
        // Drops the five characters of ".lock", so "x.lock" gives "x".
        const QString name = file.chopped(5);
        if (DrawingFolder::isDrawingFolderName(name))
            names << name;
    }
    return names;
}

DesignLock::DesignLock(const QString& drawingID) : id_(drawingID) {
    const QString path = lockFilePath(drawingID);
    if (path.isEmpty())
        return;
    QDir().mkpath(QFileInfo(path).path());
    auto file = std::make_unique<QLockFile>(path);
    // Only a dead owner makes the lock stale: a design may stay open for hours.
    file->setStaleLockTime(0);
    // On failure the lock file object is dropped at return, so acquired() stays false; only the
    // holder's process id is logged.
    if (!file->tryLock(0)) {
        qint64 pid = 0;
        QString host, app;
        file->getLockInfo(&pid, &host, &app);
        Log::write(QString("design %1 is open in another instance (process %2)").arg(drawingID).arg(pid));
        return;
    }
    file_ = std::move(file);
}

DesignLock::~DesignLock() {
    if (file_)
        file_->unlock();
}
