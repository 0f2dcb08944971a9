/*
 * Packs a design into an OpenRaster archive in memory. The archive size is the largest width and
 * largest height over the design's non-null images, and every layer is scaled to it. Each layer
 * becomes its own PNG, listed in order by a stack.xml that carries its name, opacity and
 * visibility. The same pixels are flattened for a merged image and a thumbnail. Entries go to
 * ZipWriter in the order they are added. Any failure returns an empty array and reports through
 * the optional error text.
 */
#include "document/OpenRaster.h"
#include "document/ZipArchive.h"

#include "platform/PngEncoder.h"

#include <QtCore/QXmlStreamWriter>
#include <algorithm>
#include <cmath>

namespace {
constexpr const char* kStackName = "stack.xml";
constexpr const char* kMergedName = "mergedimage.png";
constexpr const char* kThumbnailName = "Thumbnails/thumbnail.png";
constexpr const char* kLayerNamePattern = "data/layer%1.png";
constexpr const char* kVersion = "0.0.3";
constexpr const char* kNothingToWrite = "the design has no pictures";
constexpr const char* kEncodeFailed = "a picture could not be encoded";

// The layer's pixels at the archive's size, straight from the design when they already have it.
QImage layerPixels(const Image& image, QSize size) {
    // A layer with no image still gets a fully transparent picture, so its file named in stack.xml
    // always exists.
    if (image.isNull()) {
        QImage blank(size, QImage::Format_ARGB32_Premultiplied);
        blank.fill(Qt::transparent);
        return blank;
    }
    QImage q = image.qimage();
    // Scaling ignores aspect ratio, so a 400x300 image in an 800x900 archive is stretched to fill
    // it exactly.
    if (q.size() != size)
        q = q.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The ratio is reset so later steps see the result in plain pixels, whatever scale the design
    // image carried.
    q.setDevicePixelRatio(1);
    return q;
}

QByteArray stackXml(const DrawingSnapshot& design, QSize size) {
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement("image");
    w.writeAttribute("version", kVersion);
    w.writeAttribute("w", QString::number(size.width()));
    w.writeAttribute("h", QString::number(size.height()));
    w.writeStartElement("stack");
    // The src index i matches the file name encode() gives layer i, so the stack and the layer
    // files agree.
    for (std::size_t i = 0; i < design.layers.size(); ++i) {
        const WBDrawingLayer& l = *design.layers[i];
        w.writeEmptyElement("layer");
        w.writeAttribute("name", l.layerName);
        w.writeAttribute("src", QString(kLayerNamePattern).arg(i));
        w.writeAttribute("x", "0");
        w.writeAttribute("y", "0");
        w.writeAttribute("opacity", OpenRaster::opacityText(l.transparency));
        w.writeAttribute("visibility", l.visible ? "visible" : "hidden");
    }
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return xml;
}
} // namespace

namespace OpenRaster {

// Transparency is clamped to 0..100 and written with two decimals. For example, 25 becomes "0.75",
// and 150 becomes "0.00".
QString opacityText(int transparency) {
    return QString::number(1.0 - std::clamp(transparency, 0, 100) / 100.0, 'f', 2);
}

// This inverts opacityText. For example, 0.75 gives 25, and 1.5 is clamped to 1 and gives 0. NaN
// and infinities give 0, which is opaque.
int transparencyForOpacity(double opacity) {
    if (!std::isfinite(opacity))
        return 0;
    return int(std::lround((1.0 - std::clamp(opacity, 0.0, 1.0)) * 100));
}

QByteArray encode(const DrawingSnapshot& design, QString* error) {
    QSize size;
    // Width and height grow independently. For example, images of 800x600 and 600x900 give
    // 800x900. Null images do not count.
    for (const Image& image : design.images)
        if (!image.isNull())
            size = size.expandedTo(image.pixelSize());
    // A design without any non-null image, or with only zero-sized ones, leaves the size empty and
    // writes nothing.
    if (size.isEmpty()) {
        if (error)
            *error = kNothingToWrite;
        return {};
    }
    ZipWriter zip;
    // Added first and stored, so the mimetype entry leads the archive uncompressed.
    zip.add("mimetype", kMimeType, ZipWriter::Compression::Stored);
    zip.add(kStackName, stackXml(design, size), ZipWriter::Compression::Deflated);
    DrawingSnapshot merged;
    merged.layers = design.layers;
    for (std::size_t i = 0; i < design.layers.size(); ++i) {
        // Layers beyond the image list get a blank picture. Images beyond the layer list only
        // count towards the size.
        const QImage pixels = layerPixels(i < design.images.size() ? design.images[i] : Image(), size);
        const QByteArray png = PngEncoder::encode(pixels);
        if (png.isEmpty()) {
            if (error)
                *error = kEncodeFailed;
            return {};
        }
        // PNG data is compressed already.
        zip.add(QString(kLayerNamePattern).arg(i), png, ZipWriter::Compression::Stored);
        merged.images.push_back(Image(pixels));
    }
    // The merge is built from exactly the scaled pixels just written as layers, paired with the
    // same layer records.
    const Image flat = flattenDrawing(merged, {QSizeF(size), 1, QRect(QPoint(0, 0), size)});
    QImage thumbnail = flat.qimage();
    // Only a flat image larger than kThumbnailSide on either side is shrunk. It keeps its aspect
    // ratio, so a 2:1 image becomes kThumbnailSide wide and half that high.
    if (thumbnail.width() > kThumbnailSide || thumbnail.height() > kThumbnailSide)
        thumbnail =
            thumbnail.scaled(kThumbnailSide, kThumbnailSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const QByteArray flatPng = PngEncoder::encode(flat.qimage());
    const QByteArray thumbnailPng = PngEncoder::encode(thumbnail);
    if (flatPng.isEmpty() || thumbnailPng.isEmpty()) {
        if (error)
            *error = kEncodeFailed;
        return {};
    }
    zip.add(kMergedName, flatPng, ZipWriter::Compression::Stored);
    zip.add(kThumbnailName, thumbnailPng, ZipWriter::Compression::Stored);
    return zip.finish(error);
}

} // namespace OpenRaster
