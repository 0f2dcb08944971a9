#pragma once
#include <QtCore/QSizeF>
#include <QtGui/QImage>

// A raster image with a scale (pixels per point), premultiplied ARGB.
// A default-constructed Image is "no image". Copies share pixels until written.
class Image {
public:
    Image() = default;
    explicit Image(QImage image);

    // A fully transparent image of the given point size.
    static Image blank(QSizeF points, double scale);

    bool isNull() const { return image_.isNull(); }
    explicit operator bool() const { return !isNull(); }
    double scale() const { return image_.isNull() ? 1.0 : image_.devicePixelRatio(); }
    QSizeF size() const; // in points
    QSize pixelSize() const { return image_.size(); }

    const QImage& qimage() const { return image_; }
    QImage& qimage() { return image_; } // writes detach only if shared

    // Same pixels, same size and scale (for tests and change detection).
    bool pixelsEqual(const Image& other) const;

private:
    QImage image_;
};

// Pixel size for a point size at a scale, rounded up to whole pixels.
QSize pixelSizeFor(QSizeF points, double scale);
