#include "platform/Resources.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QImageReader>

namespace {
QString g_dir;

// Unless POSTERLY_RESOURCES names the folder: the build folder keeps them in
// "resources" beside the binary; an installed program finds them in the data
// folder of its own prefix, "<prefix>/share/posterly" from "<prefix>/bin".
// Empty when neither is there.
QString directoryBeside(const QString& binaryDir) {
    const QString inBuild = binaryDir + "/resources";
    if (QFileInfo(inBuild).isDir())
        return QDir::cleanPath(inBuild);
    const QString installed = binaryDir + "/../share/posterly";
    if (QFileInfo(installed).isDir())
        return QDir::cleanPath(installed);
    return {};
}
} // namespace

QString Resources::directory() {
    if (g_dir.isEmpty()) {
        const QByteArray env = qgetenv("POSTERLY_RESOURCES");
        if (!env.isEmpty())
            g_dir = QString::fromLocal8Bit(env);
        else if (QCoreApplication::instance())
            g_dir = directoryBeside(QCoreApplication::applicationDirPath());
    }
    return g_dir;
}

void Resources::setDirectory(const QString& dir) {
    g_dir = dir;
}

QString Resources::pathFor(const QString& name) {
    if (name.isEmpty() || name.contains('/') || name.contains('\\') || name.contains("..") ||
        name.startsWith('.'))
        return {};
    const QString dir = directory();
    if (dir.isEmpty())
        return {};
    const QString path = dir + "/" + name;
    return QFileInfo(path).isFile() ? path : QString();
}

Image Resources::imageNamed(const QString& name) {
    const QString path = pathFor(name);
    if (path.isEmpty())
        return {};
    QImageReader reader(path);
    QImage img = reader.read();
    if (img.isNull())
        return {};
    img.setDevicePixelRatio(1.0);
    return Image(std::move(img));
}
