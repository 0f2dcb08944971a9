/*
 * Works out the documents folder once, keeps it in g_path and creates it on disk; setPath replaces
 * the kept value.
 */
#include "platform/DocumentsFolder.h"

#include <QtCore/QDir>
#include <QtCore/QStandardPaths>

namespace {
QString g_path;
}

QString DocumentsFolder::path() {
    // An empty value means not yet resolved, so after setPath("") the next call works the folder
    // out again.
    if (g_path.isEmpty()) {
        const QByteArray env = qgetenv("POSTERLY_DOCUMENTS");
        if (!env.isEmpty())
            g_path = QString::fromLocal8Bit(env);
        else {
            QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
            if (base.isEmpty())
                base = QDir::homePath() + "/.local/share/posterly";
            g_path = base + "/Documents";
        }
        QDir().mkpath(g_path);
    }
    return g_path;
}

void DocumentsFolder::setPath(const QString& path) {
    g_path = path;
    if (!g_path.isEmpty())
        QDir().mkpath(g_path);
}
