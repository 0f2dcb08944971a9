#pragma once
#include "platform/Image.h"

#include <QtGui/QPainter>
#include <memory>

// An offscreen drawing surface sized in points at a chosen scale: begin,
// draw through painter(), then end() to take the image. Scale 0 means the
// main screen's scale.
class ImageContext {
public:
    ImageContext(QSizeF points, bool opaque, double scale);
    ~ImageContext();
    ImageContext(const ImageContext&) = delete;
    ImageContext& operator=(const ImageContext&) = delete;

    bool isValid() const { return !image_.isNull(); }
    QPainter& painter() { return *painter_; }
    QSizeF size() const { return size_; }
    // Ends painting and hands over the image.
    Image end();

private:
    QSizeF size_;
    QImage image_;
    std::unique_ptr<QPainter> painter_;
};
