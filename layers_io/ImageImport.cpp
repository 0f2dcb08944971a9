/*
 * Brings pictures in through entries that feed one another: readFile opens the file and passes it
 * to readDevice, which rejects unreadable data and oversized headers before decoding, and
 * fromImage makes the last size check and converts to premultiplied ARGB at pixel ratio 1. Every
 * failure is a Result with a null image and a message that starts with the picture's name. The
 * suffix helpers offer only those of kFormats that this Qt build reports it can read.
 */
#include "layers_io/ImageImport.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QImageReader>

namespace {
constexpr const char* kNotAPicture = "%1 is not a picture this app can read.";
constexpr const char* kDamaged = "%1 could not be read; the file may be damaged or incomplete.";
constexpr const char* kEmpty = "%1 has no pixels.";
constexpr const char* kTooLarge =
    "%1 is %2 × %3 pixels, more than this app can place (%4 megapixels at most).";
constexpr const char* kUnreadable = "%1 could not be opened: %2";
constexpr const char* kFormats[] = {"png", "jpg", "jpeg", "webp", "bmp", "gif", "tif", "tiff"};

ImageImport::Result fail(const QString& text) {
    return {Image(), text};
}

// Checks a decoded or announced size against the limit.
QString sizeProblem(QSize size, const QString& name) {
    if (size.width() <= 0 || size.height() <= 0)
        return QString(kEmpty).arg(name);
    // The product is taken in 64 bits: 50000 × 50000 is 2.5 billion, past the range of int, and
    // must still compare as too large.
    if (qint64(size.width()) * size.height() > ImageImport::kMaxPixels)
        return QString(kTooLarge).arg(name, QString::number(size.width()), QString::number(size.height()),
                                      QString::number(ImageImport::kMaxPixels / 1'000'000));
    return {};
}
} // namespace

namespace ImageImport {

void installAllocationLimit() {
    // Megabytes for kMaxPixels at four bytes each, with room for the reader's own rows.
    QImageReader::setAllocationLimit(int(kMaxPixels * 4 / (1024 * 1024)) + 16);
}

Result readDevice(QIODevice* device, const QString& name) {
    QImageReader reader(device);
    reader.setAutoTransform(true); // upright, as the camera meant it
    if (!reader.canRead())
        return fail(QString(kNotAPicture).arg(name));
    // The header's size, before a single pixel is decoded.
    const QSize announced = reader.size();
    // Some readers announce no size; then only the decoded size is checked, in fromImage.
    if (announced.isValid())
        if (QString problem = sizeProblem(announced, name); !problem.isEmpty())
            return fail(problem);
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return fail(QString(kDamaged).arg(name));
    return fromImage(image, name);
}

Result readFile(const QString& path) {
    // The file name in double quotes starts every message, so the user sees which file failed.
    const QString name = '"' + QFileInfo(path).fileName() + '"';
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QString(kUnreadable).arg(name, file.errorString()));
    return readDevice(&file, name);
}

Result fromImage(const QImage& image, const QString& name) {
    if (image.isNull())
        return fail(QString(kEmpty).arg(name));
    // Checked again on the decoded picture, which is what is kept.
    if (QString problem = sizeProblem(image.size(), name); !problem.isEmpty())
        return fail(problem);
    QImage converted = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (converted.isNull())
        return fail(QString(kDamaged).arg(name));
    converted.setDevicePixelRatio(1.0);
    return {Image(std::move(converted)), QString()};
}

QStringList readableSuffixes() {
    const QList<QByteArray> supported = QImageReader::supportedImageFormats();
    QStringList out;
    for (const char* f : kFormats)
        if (supported.contains(QByteArray(f)))
            out << QString::fromLatin1(f);
    return out;
}

QString fileDialogFilter() {
    QStringList globs;
    for (const QString& s : readableSuffixes())
        globs << "*." + s << "*." + s.toUpper();
    return QString("Pictures (%1)").arg(globs.join(' '));
}

bool hasReadableSuffix(const QString& path) {
    // The suffix is lower-cased first, so "IMG.JPG" matches "jpg" whenever that is listed.
    return readableSuffixes().contains(QFileInfo(path).suffix().toLower());
}

} // namespace ImageImport
