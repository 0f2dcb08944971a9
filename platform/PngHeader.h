#pragma once
#include <QtCore/QSize>
#include <QtCore/QString>

// A PNG file's size from its header, and whether the rest of the file holds together (every
// chunk whole, its checksum right, an end chunk), without decoding a pixel: reading a design's
// layer sizes then costs the file's bytes, not its pixels.
namespace PngHeader {
struct Result {
    bool isPng = false; // the file starts with the PNG signature
    QSize size;         // from the header chunk; invalid when there is none to read
    QString problem;    // what is wrong with the file, empty when nothing is
};
Result check(const QString& path);
} // namespace PngHeader
