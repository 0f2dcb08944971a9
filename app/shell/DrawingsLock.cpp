/*
 * Keeps one lock file for the whole process, with a mutex-guarded count of Holds: the first Hold
 * creates the documents folder and locks the file, later Holds only add to the count, and the Hold
 * that brings the count back to zero unlocks and drops the file. A Hold that fails to lock never
 * touches the count, so its destructor does nothing.
 */
#include "app/shell/DrawingsLock.h"

#include "platform/DocumentsFolder.h"
#include "platform/Log.h"

#include <QtCore/QDir>
#include <QtCore/QLockFile>
#include <QtCore/QMutex>

namespace {
QMutex g_mutex;
int g_holds = 0;
std::unique_ptr<QLockFile> g_file;

const QString kLockFileName = "drawings.lock";
} // namespace

namespace DrawingsLock {

QString lockFilePath() {
    return DocumentsFolder::path() + '/' + kLockFileName;
}

Hold::Hold() {
    QMutexLocker lock(&g_mutex);
    if (g_holds > 0) {
        ++g_holds;
        acquired_ = true;
        return;
    }
    QDir().mkpath(DocumentsFolder::path());
    auto file = std::make_unique<QLockFile>(lockFilePath());
    // Only a dead owner makes a lock stale: an open canvas may hold it for hours.
    file->setStaleLockTime(0);
    // tryLock(0) does not wait: while a live owner holds the file, this Hold fails at once.
    if (!file->tryLock(0)) {
        qint64 pid = 0;
        QString host, app;
        file->getLockInfo(&pid, &host, &app);
        Log::write(QString("the drawings folder is in use by another instance (process %1)").arg(pid));
        return;
    }
    g_file = std::move(file);
    g_holds = 1;
    acquired_ = true;
}

Hold::~Hold() {
    if (!acquired_)
        return;
    QMutexLocker lock(&g_mutex);
    if (--g_holds == 0) {
        g_file->unlock();
        g_file.reset();
    }
}

bool heldHere() {
    QMutexLocker lock(&g_mutex);
    return g_holds > 0;
}

} // namespace DrawingsLock
