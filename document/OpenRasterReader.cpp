/*
 * Reads OpenRaster archives within fixed limits on size and count. decode checks the zip's entry
 * count and names and the optional mimetype, then parses stack.xml into layer references with the
 * attributes of enclosing stacks already folded in. It then checks the total pixel budget, decodes
 * each layer's PNG and paints it at its offset into a picture of the image's size. Any failure
 * returns, through refuse, a Document that holds only an error; notices record what was cut off or
 * skipped. readFile checks the path and the file size before it hands the bytes to decode.
 */
#include "document/OpenRaster.h"
#include "document/ZipArchive.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QXmlStreamReader>
#include <QtGui/QImageReader>
#include <QtGui/QPainter>
#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

namespace {
constexpr const char* kStackName = "stack.xml";
constexpr const char* kNoStack = "it has no stack.xml, so it is not an OpenRaster file";
constexpr const char* kWrongMime = "its mimetype is \"%1\", not an OpenRaster picture";
constexpr const char* kNotZip = "it is not a zip archive (%1)";
constexpr const char* kUnsafePath = "it names a file outside the archive (\"%1\")";
constexpr const char* kBadStack = "its stack.xml cannot be read (%1)";
constexpr const char* kBadSize = "its size %1 x %2 is not a picture size this program can hold";
constexpr const char* kTooManyLayers = "it has more than %1 layers";
constexpr const char* kTooManyFiles = "it holds more than %1 files";
constexpr const char* kTooLargeTotal = "its layers together are larger than this program can hold";
constexpr const char* kBadLayer = "the picture of layer \"%1\" cannot be read (%2)";
constexpr const char* kNoLayers = "it has no layers";
constexpr const char* kNoFile = "the file does not exist";
constexpr const char* kNotAFile = "it is not a file";
constexpr const char* kTooLargeFile = "the file is larger than this program can open";
constexpr const char* kCutOff = "Parts of layer \"%1\" outside the picture were left out.";
constexpr const char* kSkippedElements = "%1 parts of the file that are not picture layers were left out.";

// The visibility, opacity and offset gathered from the stacks that enclose a position in
// stack.xml.
struct Frame {
    bool visible = true;
    double opacity = 1;
    qint64 x = 0, y = 0;
};

struct LayerRef {
    QString name, src;
    bool visible = true;
    double opacity = 1;
    qint64 x = 0, y = 0;
};

// A name that stays inside the archive: relative, no "..", no backslashes or drive letters.
bool isSafeEntryName(const QString& name) {
    if (name.isEmpty() || name.startsWith('/') || name.contains('\\') || name.contains(':'))
        return false;
    // Each path part is checked, so "a/../b" is refused while "a..b" is accepted.
    for (const QString& part : name.split('/'))
        if (part == "..")
            return false;
    return true;
}

double attrNumber(const QXmlStreamAttributes& a, const char* key, double fallback) {
    if (!a.hasAttribute(key))
        return fallback;
    bool ok = false;
    const double v = a.value(key).toDouble(&ok);
    // An attribute that cannot be parsed, or that is infinite or NaN, counts as absent.
    return ok && std::isfinite(v) ? v : fallback;
}

// Offsets far outside any picture are clamped so sums cannot overflow.
qint64 attrOffset(const QXmlStreamAttributes& a, const char* key) {
    // Each offset is clamped to ±1e9 before it is added to the outer frame's.
    return qint64(std::clamp(attrNumber(a, key, 0), -1e9, 1e9));
}

Frame inside(const Frame& outer, const QXmlStreamAttributes& a) {
    Frame f;
    // Only the exact value "hidden" hides; an absent or other value keeps the outer visibility.
    f.visible = outer.visible && a.value("visibility") != QLatin1String("hidden");
    // Opacities multiply and are clamped to 0..1 first: a 0.5 layer inside a 0.5 stack ends up at
    // 0.25.
    f.opacity = outer.opacity * std::clamp(attrNumber(a, "opacity", 1), 0.0, 1.0);
    f.x = outer.x + attrOffset(a, "x");
    f.y = outer.y + attrOffset(a, "y");
    return f;
}

struct Stack {
    QSize size;
    std::vector<LayerRef> layers;
    int skipped = 0;
    QString error;
};

Stack parseStack(const QByteArray& xml) {
    Stack s;
    QXmlStreamReader r(xml);
    std::vector<Frame> frames;
    bool sawImage = false;
    while (!r.atEnd()) {
        const auto token = r.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const auto name = r.name();
            const QXmlStreamAttributes a = r.attributes();
            // The first start element must be image; everything else is read relative to its
            // frame.
            if (!sawImage) {
                if (name != QLatin1String("image")) {
                    s.error = QString(kBadStack).arg("it does not start with an image");
                    return s;
                }
                sawImage = true;
                const double w = attrNumber(a, "w", 0), h = attrNumber(a, "h", 0);
                // Width and height must be whole numbers from 1 to kMaxSide whose product is at
                // most kMaxPixels: 16384 x 16384 is about 268 million pixels and is refused.
                if (!(w >= 1 && h >= 1 && w <= OpenRaster::kMaxSide && h <= OpenRaster::kMaxSide &&
                      w * h <= double(OpenRaster::kMaxPixels)) ||
                    w != std::floor(w) || h != std::floor(h)) {
                    s.error = QString(kBadSize).arg(a.value("w").toString(), a.value("h").toString());
                    return s;
                }
                s.size = QSize(int(w), int(h));
                // The image's base frame is the bottom of the stack; the pop below never removes
                // it.
                frames.push_back(Frame{});
            } else if (name == QLatin1String("stack")) {
                frames.push_back(inside(frames.back(), a));
            } else if (name == QLatin1String("layer")) {
                // Parsing stops with an error at the first layer beyond the limit.
                if (int(s.layers.size()) >= OpenRaster::kMaxLayers) {
                    s.error = QString(kTooManyLayers).arg(OpenRaster::kMaxLayers);
                    return s;
                }
                const Frame f = inside(frames.back(), a);
                s.layers.push_back(
                    {a.value("name").toString(), a.value("src").toString(), f.visible, f.opacity, f.x, f.y});
                // A layer's children are skipped unread.
                r.skipCurrentElement();
            } else {
                // Unknown elements and everything inside them are counted and skipped.
                ++s.skipped;
                r.skipCurrentElement();
            }
        } else if (token == QXmlStreamReader::EndElement && r.name() == QLatin1String("stack")) {
            if (frames.size() > 1)
                frames.pop_back();
        }
    }
    // A parse error takes precedence, then a missing image, then a list with no layers.
    if (r.hasError())
        s.error = QString(kBadStack).arg(r.errorString());
    else if (!sawImage)
        s.error = QString(kBadStack).arg("it is empty");
    else if (s.layers.empty())
        s.error = kNoLayers;
    return s;
}

std::optional<QImage> decodePng(const QByteArray& bytes, QString* why) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(false);
    // The size comes from the header before decoding, so an oversized picture is refused before
    // its pixels are allocated.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) {
        *why = reader.errorString().isEmpty() ? QString("not a picture") : reader.errorString();
        return std::nullopt;
    }
    if (size.width() > OpenRaster::kMaxSide || size.height() > OpenRaster::kMaxSide ||
        qint64(size.width()) * size.height() > OpenRaster::kMaxPixels) {
        *why = QString("%1 x %2 pixels is larger than a layer can be").arg(size.width()).arg(size.height());
        return std::nullopt;
    }
    QImage image;
    // A decoded size that differs from the header's size is refused as well.
    if (!reader.read(&image) || image.size() != size) {
        *why = reader.errorString();
        return std::nullopt;
    }
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

OpenRaster::Document refuse(const QString& why) {
    OpenRaster::Document d;
    d.error = why;
    return d;
}
} // namespace

namespace OpenRaster {

Document decode(const QByteArray& archive) {
    QString why;
    auto zip = ZipReader::open(archive, &why);
    if (!zip)
        return refuse(QString(kNotZip).arg(why));
    // Up to 100 entries beyond one per layer are allowed, for mimetype, stack.xml, merged image
    // and thumbnails.
    if (zip->entries().size() > std::size_t(kMaxLayers) + 100)
        return refuse(QString(kTooManyFiles).arg(kMaxLayers + 100));
    for (const auto& e : zip->entries())
        if (!isSafeEntryName(e.name))
            return refuse(QString(kUnsafePath).arg(e.name));
    // mimetype is optional; when it is present, at most 256 bytes are read and, once trimmed, they
    // must match exactly.
    if (zip->find("mimetype")) {
        const auto mime = zip->read("mimetype", 256, &why);
        if (!mime)
            return refuse(QString(kBadStack).arg(why));
        if (mime->trimmed() != kMimeType)
            return refuse(QString(kWrongMime).arg(QString::fromUtf8(mime->left(64))));
    }
    if (!zip->find(kStackName))
        return refuse(kNoStack);
    const auto xml = zip->read(kStackName, kMaxStackBytes, &why);
    if (!xml)
        return refuse(QString(kBadStack).arg(why));
    const Stack stack = parseStack(*xml);
    if (!stack.error.isEmpty())
        return refuse(stack.error);
    // Layer sources are checked only after parsing, because their names come from stack.xml.
    for (const LayerRef& l : stack.layers)
        if (!isSafeEntryName(l.src))
            return refuse(QString(kUnsafePath).arg(l.src));
    // Checked before any PNG is read: 20 layers of 10000 x 10000 make 2 billion pixels and are
    // refused.
    if (qint64(stack.layers.size()) * stack.size.width() * stack.size.height() > kMaxTotalPixels)
        return refuse(kTooLargeTotal);

    Document d;
    d.size = stack.size;
    const QRect canvas(QPoint(0, 0), stack.size);
    for (const LayerRef& ref : stack.layers) {
        const auto bytes = zip->read(ref.src, kMaxPngBytes, &why);
        const auto picture = bytes ? decodePng(*bytes, &why) : std::nullopt;
        if (!picture)
            return refuse(QString(kBadLayer).arg(ref.name, why));
        QImage pixels(stack.size, QImage::Format_ARGB32_Premultiplied);
        // A picture that cannot be allocated counts as too large.
        if (pixels.isNull())
            return refuse(kTooLargeTotal);
        pixels.fill(Qt::transparent);
        // Clamped to half the int range so the rectangle's far corner, point plus size, cannot
        // overflow int.
        const QRect placed(QPoint(int(std::clamp<qint64>(ref.x, INT_MIN / 2, INT_MAX / 2)),
                                  int(std::clamp<qint64>(ref.y, INT_MIN / 2, INT_MAX / 2))),
                           picture->size());
        // Any part outside the canvas gives a notice; the picture is drawn only where it overlaps
        // the canvas.
        if (!canvas.contains(placed))
            d.notices << QString(kCutOff).arg(ref.name);
        if (placed.intersects(canvas)) {
            QPainter p(&pixels);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(placed.topLeft(), *picture);
        }
        d.layers.push_back(
            {ref.name, ref.visible, transparencyForOpacity(ref.opacity), Image(std::move(pixels))});
    }
    if (stack.skipped > 0)
        d.notices << QString(kSkippedElements).arg(stack.skipped);
    d.ok = true;
    return d;
}

Document readFile(const QString& path) {
    QFile f(path);
    const QFileInfo info(path);
    if (!info.exists())
        return refuse(kNoFile);
    if (!info.isFile())
        return refuse(kNotAFile);
    if (!f.open(QIODevice::ReadOnly))
        return refuse(f.errorString());
    // The size is checked before readAll, so an oversized file is never loaded.
    if (f.size() > kMaxArchiveBytes)
        return refuse(kTooLargeFile);
    return decode(f.readAll());
}

} // namespace OpenRaster
