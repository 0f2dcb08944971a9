#include "platform/Resources.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtGui/QImageReader>

namespace {
QString g_dir;
}

QString Resources::directory() {
    if (g_dir.isEmpty()) {
        const QByteArray env = qgetenv("POSTERLY_RESOURCES");
        if (!env.isEmpty())
            g_dir = QString::fromLocal8Bit(env);
        else if (QCoreApplication::instance())
            g_dir = QCoreApplication::applicationDirPath() + "/resources";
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
    const QString path = directory() + "/" + name;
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
