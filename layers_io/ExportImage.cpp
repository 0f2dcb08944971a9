/*
 * Decides the export image. A stored custom size is read from the defaults and checked by
 * checkCustomSize, then exportImage either passes the flattened design through or fits it into
 * that size with its aspect kept, carrying any fallback notice along. fitted and scaledPixelSize
 * share one computation, so the drawn area and the new image's size agree.
 */
#include "layers_io/ExportImage.h"

#include "platform/UserDefaults.h"

#include <QtGui/QPainter>
#include <cmath>

namespace {
constexpr const char* kBadSize =
    "The custom export size %1 × %2 cannot be used, so the design is exported at its own size.";

// Non-finite sides print as "?", so NaN or infinity never reach the user's notice as raw text.
QString number(double v) {
    return std::isfinite(v) ? QString::number(v, 'g', 10) : QString("?");
}

// Shrinks one side of the target to the image's ratio. Example: a 400 × 200 image in a 300 × 300
// target gives r = 2, which is not below W / H = 1, so H = 150 and the result is 300 × 150.
QSizeF fitted(QSizeF image, QSizeF target, bool keepAspect) {
    double W = target.width(), H = target.height();
    if (keepAspect && image.height() > 0) {
        const double r = image.width() / image.height();
        if (r < W / H)
            W = H * r;
        else
            H = W / r;
    }
    return {W, H};
}
} // namespace

namespace ExportImage {

CustomSize checkCustomSize(double width, double height) {
    // A zero width means no custom size and no notice, whatever the height.
    if (width == 0)
        return {};
    const auto usable = [](double v) { return std::isfinite(v) && v >= 1 && v <= kMaxSide; };
    if (!usable(width) || !usable(height))
        return {std::nullopt, QString(kBadSize).arg(number(width), number(height))};
    return {QSizeF(width, height), QString()};
}

CustomSize customExportSize(const UserDefaults& defaults) {
    return checkCustomSize(defaults.doubleForKey(kNewWidthKey), defaults.doubleForKey(kNewHeightKey));
}

void clearCustomExportSize(UserDefaults& defaults) {
    defaults.setDouble(kNewWidthKey, 0.0);
    defaults.setDouble(kNewHeightKey, 0.0);
    defaults.synchronize();
}

QSize scaledPixelSize(QSize image, QSizeF target, bool keepAspect) {
    const QSizeF s = fitted(QSizeF(image), target, keepAspect);
    // Rounds up, but the 1e-9 keeps a side such as 150.0000000001 from growing to 151; a side of
    // 150.3 still becomes 151.
    return QSize(int(std::ceil(s.width() - 1e-9)), int(std::ceil(s.height() - 1e-9)));
}

Image imageWithImageScaledToSizeIsAspectRation(const Image& image, QSizeF size, bool keepAspect) {
    if (image.isNull() || !(size.width() > 0) || !(size.height() > 0))
        return {};
    const QSizeF s = fitted(QSizeF(image.pixelSize()), size, keepAspect);
    const QSize px = scaledPixelSize(image.pixelSize(), size, keepAspect);
    if (px.isEmpty())
        return {};
    QImage out(px, QImage::Format_ARGB32_Premultiplied);
    if (out.isNull())
        return {};
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The exact fitted size s is drawn inside the rounded-up canvas, so a fractional edge is left
    // partly transparent.
    p.drawImage(QRectF(QPointF(0, 0), s), image.qimage(), QRectF(QPointF(0, 0), QSizeF(image.pixelSize())));
    p.end();
    return Image(std::move(out));
}

bool isEmpty(const Image& image) {
    return image.isNull() || image.pixelSize().isEmpty();
}

Plan exportImage(const Image& flattened, const CustomSize& custom) {
    if (isEmpty(flattened))
        return {Image(), custom.notice, kNothingToExport};
    if (!custom.size)
        return {flattened, custom.notice, QString()};
    Image scaled = imageWithImageScaledToSizeIsAspectRation(flattened, *custom.size, true);
    if (scaled.isNull())
        return {Image(), custom.notice, kNothingToExport};
    return {scaled, QString(), QString()};
}

} // namespace ExportImage
