/*
 * Reads a thumbnail file into memory, refuses it unless it ends with a complete PNG or JPEG end
 * marker, checks the header's dimensions against the limits, and only then decodes it scaled to
 * fit the box.
 */
#include "app/shell/Thumbnails.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtGui/QImageReader>

namespace Thumbnails {
namespace {
// A writer cut off mid-file leaves no end marker; decoders would fill the rest with grey.
bool endsWhole(const QByteArray& bytes) {
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return bytes.size() >= 12 && bytes.right(12).mid(4, 4) == "IEND";
    if (bytes.startsWith("\xff\xd8")) {
        qsizetype end = bytes.size();
        while (end > 2 && bytes[end - 1] == '\0') // some writers pad the file
            --end;
        return end >= 4 && bytes[end - 2] == char(0xff) && bytes[end - 1] == char(0xd9);
    }
    return false;
}
} // namespace

QImage decode(const QString& path, QSize box) {
    if (box.isEmpty())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileBytes)
        return {};
    const QByteArray bytes = file.readAll();
    if (!endsWhole(bytes))
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    // Only the header has been read so far; a 16384 x 16384 picture passes the side limit but its
    // 268,435,456 pixels exceed kMaxPixels.
    if (!size.isValid() || size.width() > kMaxSide || size.height() > kMaxSide ||
        qint64(size.width()) * size.height() > kMaxPixels)
        return {};
    const QSize fitted = size.scaled(box, Qt::KeepAspectRatio);
    // A 16384 x 1 picture fitted into 200 x 200 scales to 200 x 0, so each side is kept at least
    // 1.
    reader.setScaledSize(QSize(std::max(1, fitted.width()), std::max(1, fitted.height())));
    QImage image;
    if (!reader.read(&image))
        return {};
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
} // namespace Thumbnails
