/*
 * Searches each plugin folder's multimedia subfolder and reads every plugin's metadata keys to
 * find the wanted backend, returning why it is absent when it is not found.
 */
#include "platform/MediaBackend.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QPluginLoader>

namespace MediaBackend {

QString missing(const QString& wanted, const QStringList& pluginFolders) {
    QStringList found;
    for (const QString& folder : pluginFolders) {
        const QDir dir(folder + "/multimedia");
        for (const QString& file : dir.entryList(QDir::Files)) {
            // Only the plugin's metadata is read; the library is not loaded.
            const QJsonObject meta = QPluginLoader(dir.filePath(file)).metaData();
            for (const auto& key : meta.value("MetaData").toObject().value("Keys").toArray()) {
                // An empty `wanted` matches the first key of any plugin; keys seen before a match
                // only feed the message.
                if (wanted.isEmpty() || key.toString() == wanted)
                    return {};
                found << key.toString();
            }
        }
    }
    // Also reached when `wanted` is empty and no plugin declares any key.
    if (found.isEmpty())
        return "no media backend is installed";
    return QString("the media backend \"%1\" is not installed (there are: %2)").arg(wanted, found.join(", "));
}

QString missingForThisProcess() {
    return missing(qEnvironmentVariable("QT_MEDIA_BACKEND"), QCoreApplication::libraryPaths());
}

} // namespace MediaBackend
