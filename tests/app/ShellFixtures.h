#pragma once
#include "document/DrawingFolder.h"
#include "document/WBDrawingLayer.h"
#include "platform/Uuid.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtGui/QPainter>
#include <sys/stat.h>
#include <utime.h>

// Designs on disk for the gallery and start-up tests.
namespace shell_fixtures {

inline DrawingSnapshot design(const QString& title, QColor colour, QSize size = QSize(40, 30)) {
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.fillRect(QRect(4, 4, size.width() / 2, size.height() / 2), colour);
    p.end();
    auto l = std::make_shared<WBDrawingLayer>();
    l->layerID = Uuid::makeString();
    l->layerName = "Brush Layer #1";
    l->visible = true;
    DrawingSnapshot d;
    d.layers = {l};
    d.images = {Image(std::move(img))};
    d.title = title;
    return d;
}

// Writes a design under a new (or the given) id; answers its folder.
inline QString writeDesign(const QString& title, QColor colour = Qt::red, QString id = QString()) {
    if (id.isEmpty())
        id = Uuid::makeString();
    const QString folder = DrawingFolder::drawingsDirectory() + '/' + id;
    const DrawingSnapshot d = design(title, colour);
    DrawingFolder::write(folder, d, d.images[0]);
    return folder;
}

// Sets the modification time of a file or folder (seconds since the epoch).
inline void setModified(const QString& path, const QDateTime& when) {
    struct utimbuf times;
    times.actime = times.modtime = time_t(when.toSecsSinceEpoch());
    ::utime(QFile::encodeName(path).constData(), &times);
}

// Sets it on a folder and everything up to two levels inside.
inline void ageTree(const QString& path, const QDateTime& when) {
    const auto all = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden;
    for (const QFileInfo& child : QDir(path).entryInfoList(all)) {
        for (const QFileInfo& inner : QDir(child.filePath()).entryInfoList(all))
            setModified(inner.filePath(), when);
        setModified(child.filePath(), when);
    }
    setModified(path, when);
}

inline QString layersFile(const QString& folder) {
    return folder + "/layers.txt";
}

} // namespace shell_fixtures
