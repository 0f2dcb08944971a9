#pragma once
#include "platform/Image.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

class QIODevice;

// Reads pictures the user brings in (file picker, drop, paste, camera).
// The size is checked from the header before anything is decoded, the
// picture is turned upright from its orientation tag, and every failure
// comes back as a message for the user instead of a half-read picture.
namespace ImageImport {

inline constexpr qint64 kMaxPixels = 100'000'000;

struct Result {
    Image image;   // scale 1, premultiplied; null on failure
    QString error; // what to tell the user when image is null
    bool ok() const { return !image.isNull(); }
};

Result readFile(const QString& path);
// displayName starts the user's message ("\"beach.jpg\"", "The pasted picture").
Result readDevice(QIODevice* device, const QString& displayName);
// A picture that is already decoded (clipboard, camera): only the checks.
Result fromImage(const QImage& image, const QString& displayName = "The picture");

// Suffixes the picker offers (those of the formats Qt can read of PNG, JPEG,
// WebP, BMP, GIF and TIFF), and a file-dialog filter built from them.
QStringList readableSuffixes();
QString fileDialogFilter();
bool hasReadableSuffix(const QString& path);

// Sets Qt's decoder allocation limit to match kMaxPixels, so no reader can
// be made to allocate more than a picture we would accept.
void installAllocationLimit();

// Alert title for a failed import.
inline constexpr const char* kErrorTitle = "Cannot Import Picture";

} // namespace ImageImport
