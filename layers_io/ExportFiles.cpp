/*
 * Turns pictures into file bytes and writes them out. encode makes PNG or JPEG bytes through
 * QImageWriter, and pdfData paints a PdfPage of placed images into a one-page PDF. writeImage and
 * writeData pass the bytes to writeThroughSaveFile, which replaces the target file only on a full
 * commit. Each failure returns false and, when the caller gives an error pointer, a message set
 * through fail. pageForLayers and pageForImage build the page that pdfData draws, and
 * mailAttachmentPath makes a new uniquely named cache folder for one attachment, first removing
 * stale ones.
 */
#include "layers_io/ExportFiles.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtGui/QImageWriter>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>

namespace {
// %1 is the file name and %2 the reason.
constexpr const char* kWriteFailed = "\"%1\" could not be saved: %2";
constexpr const char* kEncodeFailed = "The picture could not be encoded.";
constexpr const char* kPdfCreator = "Posterly";
constexpr const char* kDiskFull = "the disk is full";

// error may be null; the result is then only the false.
bool fail(QString* error, const QString& text) {
    if (error)
        *error = text;
    return false;
}

// QSaveFile writes a temporary file beside the target and renames it on
// commit; a failed write removes the temporary file. The bytes go out
// unbuffered: a buffered QSaveFile reports a write cut short by a full disk
// as success at commit and renames the truncated file over the old one.
bool writeThroughSaveFile(const QString& path, const QByteArray& data, QString* error) {
    const QString name = QFileInfo(path).fileName();
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(error, QString(kWriteFailed).arg(name, f.errorString()));
    if (f.write(data) != data.size()) {
        // A short write with no error code set is reported as a full disk.
        const QString why = f.error() != QFileDevice::NoError ? f.errorString() : QString(kDiskFull);
        // Cancelling discards the temporary file and leaves any old file at the path untouched.
        f.cancelWriting();
        return fail(error, QString(kWriteFailed).arg(name, why));
    }
    if (!f.commit())
        return fail(error, QString(kWriteFailed).arg(name, f.errorString()));
    return true;
}

QByteArray encode(const Image& image, const char* format) {
    QImage q = image.qimage();
    if (qstrcmp(format, "jpeg") == 0) {
        // JPEG has no alpha: transparent areas become white, as on paper.
        QImage flat(q.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter p(&flat);
        p.drawImage(QPoint(0, 0), q);
        p.end();
        q = flat;
    } else {
        // Other formats keep their alpha in ARGB32.
        q = q.convertToFormat(QImage::Format_ARGB32);
    }
    q.setDevicePixelRatio(1);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (qstrcmp(format, "jpeg") == 0)
        writer.setQuality(95);
    if (!writer.write(q))
        return {};
    return bytes;
}
} // namespace

namespace {
const QString kMailFolder = "mail";
}

namespace ExportFiles {

const char* imageFormatForPath(const QString& path) {
    // Lower-cased, so "PHOTO.JPG" gives "jpeg"; any other suffix gives null.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == "png")
        return "png";
    if (suffix == "jpg" || suffix == "jpeg")
        return "jpeg";
    return nullptr;
}

bool writeImage(const QString& path, const Image& image, const char* format, QString* error) {
    const QByteArray bytes = image.isNull() ? QByteArray() : encode(image, format);
    if (bytes.isEmpty())
        return fail(error, kEncodeFailed);
    return writeThroughSaveFile(path, bytes, error);
}

QByteArray pngData(const Image& image) {
    return image.isNull() ? QByteArray() : encode(image, "png");
}

PdfPage pageForLayers(const std::vector<PdfLayer>& layers, QSizeF containerSize, QRectF visible) {
    PdfPage page{visible.size(), {}};
    // Shifts the container so that the visible rect's corner lands at the page origin. Visible
    // (50,20,300,400) in a 600×800 container gives target (−50,−20,600,800) on a 300×400 page, and
    // pdfData clips the rest.
    const QRectF target(-visible.topLeft(), containerSize);
    for (const PdfLayer& l : layers)
        if (!l.image.isNull() && l.alpha > 0)
            page.images.push_back({l.image, target, l.alpha});
    return page;
}

PdfPage pageForImage(const Image& image, QSizeF pageSize) {
    if (image.isNull() || image.pixelSize().isEmpty())
        return {pageSize, {}};
    // The picture fitted inside the asked size, aspect kept, and the page cut to it: no white band.
    const QSizeF s = QSizeF(image.pixelSize()).scaled(pageSize, Qt::KeepAspectRatio);
    return {s, {{image, QRectF(QPointF(0, 0), s), 1}}};
}

QByteArray pdfData(const PdfPage& page, const QString& title) {
    // The negated tests also reject NaN sizes.
    if (!(page.size.width() > 0) || !(page.size.height() > 0))
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setCreator(kPdfCreator);
        writer.setTitle(title);
        // One unit per point, no margins: the page is the design.
        writer.setResolution(72);
        writer.setPageLayout(
            QPageLayout(QPageSize(page.size, QPageSize::Point, QString(), QPageSize::ExactMatch),
                        QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        QPainter p;
        if (!p.begin(&writer))
            return {};
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setClipRect(QRectF(QPointF(0, 0), page.size));
        for (const PdfImage& im : page.images) {
            p.setOpacity(im.opacity);
            p.drawImage(im.target, im.image.qimage(), QRectF(QPointF(0, 0), QSizeF(im.image.pixelSize())));
        }
        if (!p.end())
            return {};
    }
    return bytes;
}

bool writeData(const QString& path, const QByteArray& data, QString* error) {
    // Empty data counts as a failed encode, and nothing is written.
    if (data.isEmpty())
        return fail(error, kEncodeFailed);
    return writeThroughSaveFile(path, data, error);
}

QString mailAttachmentPath(const QString& cacheFolder, const QString& fileName, const QDateTime& now) {
    if (cacheFolder.isEmpty())
        return {};
    const QDir mail(QDir(cacheFolder).filePath(kMailFolder));
    const QDateTime stale = now.addDays(-kMailAttachmentDays);
    // Subfolders last changed more than kMailAttachmentDays before now are removed with all their
    // contents.
    for (const QFileInfo& share : mail.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (share.lastModified() < stale)
            QDir(share.filePath()).removeRecursively();
    // A UTC stamp to the millisecond; a clash adds "-2", then "-3", and so on.
    const QString base = now.toUTC().toString("yyyyMMdd-HHmmss-zzz");
    QString folder = mail.filePath(base);
    for (int n = 2; QFileInfo::exists(folder); ++n)
        folder = mail.filePath(QString("%1-%2").arg(base).arg(n));
    // mkpath also creates the mail folder itself; the returned file path is inside the new folder,
    // and no file is created there.
    if (!QDir().mkpath(folder))
        return {};
    return QDir(folder).filePath(fileName);
}

} // namespace ExportFiles
