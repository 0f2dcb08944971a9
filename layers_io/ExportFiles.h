#pragma once
#include "platform/Image.h"

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <vector>

// Files that leave the app. Each is written under a temporary name and
// renamed over the target only once complete, so a failure (no permission,
// a full disk) leaves no partial file and never a half-replaced old one.
namespace ExportFiles {

// "jpeg" or "png" for a file name's suffix; nullptr for anything else.
const char* imageFormatForPath(const QString& path);

// Writes the image; false with a message for the user in *error.
bool writeImage(const QString& path, const Image& image, const char* format, QString* error);
QByteArray pngData(const Image& image);

// One picture on a PDF page, in page points, at an opacity.
struct PdfImage {
    Image image;
    QRectF target;
    double opacity = 1;
};
struct PdfPage {
    QSizeF size;                  // points
    std::vector<PdfImage> images; // bottom first
};

// The page of the layer container as shown: each visible layer's image
// (stretched over the container) at its alpha, with the page showing the
// visible drawing rectangle of the container.
struct PdfLayer {
    Image image;
    double alpha = 1;
};
PdfPage pageForLayers(const std::vector<PdfLayer>& bottomFirst, QSizeF containerSize, QRectF visible);
// A custom-size page: the export image fitted inside the size (aspect kept), the page cut to it.
PdfPage pageForImage(const Image& image, QSizeF pageSize);

// The page as PDF bytes (vector page, pictures as images); empty on failure.
QByteArray pdfData(const PdfPage& page, const QString& title);
bool writeData(const QString& path, const QByteArray& data, QString* error);

// Where a mail attachment named `fileName` is written for one share: a folder of its own under
// "mail" in the cache folder, so a mail program that reads it later still finds it and no later
// share replaces it. Folders of shares older than a day go first. Empty when it cannot be made.
inline constexpr int kMailAttachmentDays = 1;
QString mailAttachmentPath(const QString& cacheFolder, const QString& fileName, const QDateTime& now);

} // namespace ExportFiles
