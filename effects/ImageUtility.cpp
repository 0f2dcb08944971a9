/*
 * Image operations shared by the effects tools, all producing premultiplied ARGB bitmaps at scale
 * 1. newBitmap allocates transparent buffers. drawOriented turns and stretches the stored pixels
 * into them, and resize, aspectFit and aspectFill use it to size the result. decode redraws an
 * image at its point size and is the entry point for the loaders and for gaussBlur, which builds
 * its kernel with gaussKernel from the point size. maskedImage fades pixels by a mask's luminance,
 * and crop cuts a rectangle out of the stored pixels.
 */
#include "effects/ImageUtility.h"

#include <QtCore/QBuffer>
#include <QtGui/QImageReader>
#include <QtGui/QPainter>
#include <QtGui/QTransform>
#include <algorithm>
#include <cmath>

namespace ImageUtility {
namespace {

// Returns a null image for an empty or negative size. The transparent fill lets areas left
// undrawn, such as those outside a crop, stay see-through.
QImage newBitmap(QSize pixels) {
    if (pixels.isEmpty())
        return {};
    QImage out(pixels, QImage::Format_ARGB32_Premultiplied);
    if (!out.isNull())
        out.fill(Qt::transparent);
    return out;
}

// Quarter turns exchange width and height, so callers transpose the source size before fitting it
// into a target.
bool swapsSides(Orientation o) {
    return o == Orientation::Left || o == Orientation::Right || o == Orientation::LeftMirrored ||
           o == Orientation::RightMirrored;
}

// Draws the source's stored pixels into `target` stretched to its whole
// area, turned so that the picture stands upright. Quarter turns are exact.
void drawOriented(QImage& target, const QImage& source, Orientation o) {
    // The device pixel ratio is reset to 1 so drawImage stretches the stored pixels themselves
    // rather than the point size. Source mode replaces the target's pixels, alpha included,
    // instead of blending them.
    QImage src = source;
    src.setDevicePixelRatio(1);
    switch (o) {
    case Orientation::Up:
    case Orientation::UpMirrored:
        break;
    case Orientation::Down:
    case Orientation::DownMirrored:
        src = src.transformed(QTransform().rotate(180));
        break;
    case Orientation::Left: // stored picture turned a quarter anticlockwise
    case Orientation::LeftMirrored:
        src = src.transformed(QTransform().rotate(-90));
        break;
    case Orientation::Right:
    case Orientation::RightMirrored:
        src = src.transformed(QTransform().rotate(90));
        break;
    }
    QPainter p(&target);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QRectF(0, 0, target.width(), target.height()), src);
}

} // namespace

// The point size is truncated to whole pixels. A 200x200-point image stored as 400x400 pixels at
// scale 2 is drawn down into 200x200. When the sizes already match, a plain copy is returned with
// no resampling.
Image decode(const Image& image) {
    if (image.isNull())
        return {};
    const QSizeF pt = image.size();
    QImage out = newBitmap(QSize(int(pt.width()), int(pt.height())));
    if (out.isNull())
        return {};
    QImage src = image.qimage();
    if (out.size() == src.size()) {
        QImage copy = src.copy();
        copy.setDevicePixelRatio(1);
        return Image(std::move(copy));
    }
    src.setDevicePixelRatio(1);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QRectF(QPointF(0, 0), QSizeF(out.size())), src);
    p.end();
    return Image(std::move(out));
}

Image deepCopy(const Image& image) {
    if (image.isNull())
        return {};
    QImage copy = image.qimage().convertToFormat(QImage::Format_ARGB32_Premultiplied).copy();
    copy.setDevicePixelRatio(1);
    return Image(std::move(copy));
}

Image fastImageWithData(const QByteArray& data) {
    QBuffer buffer;
    buffer.setData(data);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // Auto-transform applies the file's own orientation tag while reading, and decode then brings
    // the result to scale 1.
    return decode(Image(reader.read()));
}

Image fastImageWithContentsOfFile(const QString& path) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    return decode(Image(reader.read()));
}

Image resize(const Image& image, QSize pixels, Orientation orientation) {
    if (image.isNull())
        return {};
    QImage out = newBitmap(pixels);
    if (out.isNull())
        return {};
    drawOriented(out, image.qimage(), orientation);
    return Image(std::move(out));
}

// For example, a 400x300 source fitted into 200x200 gives ratio min(0.5, 0.667) = 0.5, so 200x150.
// With Left, the source counts as 300x400, giving 150x200. The result is truncated to whole
// pixels.
Image aspectFit(const Image& image, QSizeF size, Orientation orientation) {
    if (image.isNull())
        return {};
    QSizeF src = image.size();
    if (swapsSides(orientation))
        src.transpose();
    if (src.isEmpty())
        return {};
    const double ratio = std::min(size.width() / src.width(), size.height() / src.height());
    return resize(image, QSize(int(src.width() * ratio), int(src.height() * ratio)), orientation);
}

// For example, a 400x300 source filling 200x200 gives ratio max(0.5, 0.667) = 0.667, so it is
// drawn at 266.7x200 with x = -33.3 and y = 0. The width overflows by more than one pixel, so the
// offset moves x.
Image aspectFill(const Image& image, QSizeF size, double offset, Orientation orientation) {
    if (image.isNull())
        return {};
    QSizeF srcF = image.size();
    if (swapsSides(orientation))
        srcF.transpose();
    const double W = std::floor(srcF.width()), H = std::floor(srcF.height());
    const QSize target(int(size.width()), int(size.height()));
    QImage out = newBitmap(target);
    if (out.isNull() || W <= 0 || H <= 0)
        return {};
    const double ratio = std::max(target.width() / W, target.height() / H);
    const double dw = W * ratio, dh = H * ratio;
    double x = (target.width() - dw) / 2, y = (target.height() - dh) / 2;
    if (dw - target.width() <= 1)
        y -= offset; // upwards, as in a bitmap whose y axis points up
    else
        x += offset;
    // The source is first drawn at its full scaled size, then placed at the possibly fractional x,
    // y. The parts outside the target are cut off there.
    QImage drawn = newBitmap(QSize(int(std::lround(dw)), int(std::lround(dh))));
    if (drawn.isNull())
        return {};
    drawOriented(drawn, image.qimage(), orientation);
    QPainter p(&out);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPointF(x, y), drawn);
    p.end();
    return Image(std::move(out));
}

Image crop(const Image& image, QRectF rect) {
    if (image.isNull())
        return {};
    // Whatever the rectangle covers beyond the source keeps newBitmap's transparent fill. The
    // drawing is shifted so the rectangle's corner lands at the origin.
    QImage out = newBitmap(QSize(int(rect.width()), int(rect.height())));
    if (out.isNull())
        return {};
    QPainter p(&out);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPointF(-rect.x(), -rect.y()), image.qimage());
    p.end();
    return Image(std::move(out));
}

Image maskedImage(const Image& image, const Image& mask) {
    if (image.isNull())
        return {};
    QImage out = image.qimage().copy();
    out.setDevicePixelRatio(1);
    if (mask.isNull())
        return Image(std::move(out));
    // Nearest-neighbour scaling is used only when the mask's size differs from the image's.
    const QImage m = mask.qimage().size() == out.size()
                         ? mask.qimage()
                         : mask.qimage().scaled(out.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        const auto* mrow = reinterpret_cast<const QRgb*>(m.constScanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb mp = mrow[x];
            // luminance of the premultiplied sample, 0..255 (weights sum to 256)
            const int lum = (qRed(mp) * 77 + qGreen(mp) * 150 + qBlue(mp) * 29 + 128) >> 8;
            // A white mask sample (lum 255) gives keep 0 and clears the pixel. A black one (lum 0)
            // keeps it unchanged. All four channels are scaled together, so the pixel stays
            // validly premultiplied.
            const int keep = 255 - lum;
            const QRgb p = row[x];
            auto sc = [keep](int c) { return (c * keep + 127) / 255; };
            row[x] = qRgba(sc(qRed(p)), sc(qGreen(p)), sc(qBlue(p)), sc(qAlpha(p)));
        }
    }
    return Image(std::move(out));
}

GaussKernel gaussKernel(double level, QSizeF size) {
    GaussKernel k;
    if (std::isnan(level))
        level = 0;
    level = std::clamp(level, 0.0, 1.0);
    // For example, level 0.2 with a shorter side of 1000 gives floor(20) / 2 = 10, so n = 21 and
    // sigma is about 3.33. The centre weight is 255 and the end weights are trunc(255 * exp(-4.5))
    // = 2.
    const double shorter = std::max(0.0, std::min(size.width(), size.height()));
    k.radius = int(std::floor(level * 0.1 * shorter)) / 2;
    const int n = 2 * k.radius + 1;
    k.sigma = double(n / 2) / 3.0;
    k.weights.assign(size_t(n), 1);
    // A zero radius leaves a single weight of 1 over divisor 1, so the kernel is an identity.
    if (k.radius == 0) {
        k.divisor = 1;
        return k;
    }
    int sum = 0;
    for (int i = 0; i < n; ++i) {
        const double d = i - k.radius;
        k.weights[size_t(i)] = int16_t(std::trunc(255.0 * std::exp(-(d * d) / (2 * k.sigma * k.sigma))));
        sum += k.weights[size_t(i)];
    }
    // The divisor is the sum of the truncated weights, so the weights still normalise to 1 after
    // truncation.
    k.divisor = sum;
    return k;
}

Image gaussBlur(const Image& image, double level) {
    if (image.isNull())
        return {};
    // The kernel depends on the point size, while the blur runs on the decoded scale-1 pixels,
    // which have the same dimensions.
    const GaussKernel k = gaussKernel(level, image.size());
    Image decoded = decode(image);
    if (k.radius == 0 || decoded.isNull())
        return decoded;
    convolveSeparable(decoded.qimage(), k);
    return decoded;
}

} // namespace ImageUtility
