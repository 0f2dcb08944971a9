#include "platform/ImageContext.h"

#include "platform/Screen.h"

ImageContext::ImageContext(QSizeF points, bool opaque, double scale) : size_(points) {
    if (scale <= 0)
        scale = Screen::mainScale();
    const QSize px = pixelSizeFor(points, scale);
    if (!px.isEmpty()) {
        image_ = QImage(px, QImage::Format_ARGB32_Premultiplied);
        if (!image_.isNull()) {
            image_.fill(opaque ? Qt::white : Qt::transparent);
            image_.setDevicePixelRatio(scale);
        }
    }
    // A painter on a null image is inactive; drawing into it does nothing, as
    // drawing into a zero-sized context should.
    painter_ = std::make_unique<QPainter>();
    if (!image_.isNull()) {
        painter_->begin(&image_);
        painter_->setRenderHint(QPainter::Antialiasing);
        painter_->setRenderHint(QPainter::SmoothPixmapTransform);
    }
}

ImageContext::~ImageContext() = default;

Image ImageContext::end() {
    if (painter_->isActive())
        painter_->end();
    return Image(std::exchange(image_, QImage()));
}
