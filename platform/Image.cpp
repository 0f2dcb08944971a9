#include "platform/Image.h"

#include <cmath>

QSize pixelSizeFor(QSizeF points, double scale) {
    return QSize(int(std::ceil(points.width() * scale - 1e-9)),
                 int(std::ceil(points.height() * scale - 1e-9)));
}

Image::Image(QImage image) : image_(std::move(image)) {
    if (!image_.isNull() && image_.format() != QImage::Format_ARGB32_Premultiplied) {
        const double dpr = image_.devicePixelRatio();
        image_ = image_.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        image_.setDevicePixelRatio(dpr);
    }
}

Image Image::blank(QSizeF points, double scale) {
    const QSize px = pixelSizeFor(points, scale);
    if (px.isEmpty())
        return {};
    QImage img(px, QImage::Format_ARGB32_Premultiplied);
    if (img.isNull())
        return {};
    img.fill(Qt::transparent);
    img.setDevicePixelRatio(scale);
    return Image(std::move(img));
}

QSizeF Image::size() const {
    if (image_.isNull())
        return {};
    return QSizeF(image_.width() / scale(), image_.height() / scale());
}

bool Image::pixelsEqual(const Image& other) const {
    if (isNull() || other.isNull())
        return isNull() == other.isNull();
    return image_.size() == other.image_.size() && scale() == other.scale() && image_ == other.image_;
}
