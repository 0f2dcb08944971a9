#pragma once
#include <QtCore/QString>
#include <QtCore/QStringList>

// Whether a media backend can be loaded, found without loading it: Qt Multimedia stops the whole
// program when the backend it is asked for (QT_MEDIA_BACKEND) is not there, so films and cameras
// are only touched once this has said yes.
namespace MediaBackend {
// The plugin folders' "multimedia" subfolders are searched for a backend whose key is `wanted`,
// or for any backend when `wanted` is empty. Empty when one is there; otherwise why not, for the log.
QString missing(const QString& wanted, const QStringList& pluginFolders);
// The same for this process: QT_MEDIA_BACKEND and the application's library paths (needs the
// application object).
QString missingForThisProcess();
} // namespace MediaBackend
