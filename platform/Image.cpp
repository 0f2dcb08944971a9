#include "platform/Image.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#if defined(__linux__)
#include <sys/mman.h>
#endif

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

namespace {
// Zeroed memory straight from the system for a blank image: it costs nothing
// until drawn on, and then only the parts drawn on are touched. A large one
// is mapped in 2 MB pages where the system allows, so a stroke across a big
// layer takes a few page faults instead of one per 4 KB row piece it crosses.
struct Mapping {
    void* base;
    size_t length;
};

constexpr size_t kLargePage = size_t(2) << 20;

uchar* zeroedPixels(size_t bytes, QImageCleanupFunction& release, void*& info) {
#if defined(__linux__)
    if (bytes >= 2 * kLargePage) {
        const size_t length = bytes + kLargePage;
        void* base = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (base != MAP_FAILED) {
            const auto start = (reinterpret_cast<std::uintptr_t>(base) + kLargePage - 1) & ~(kLargePage - 1);
            madvise(reinterpret_cast<void*>(start), bytes, MADV_HUGEPAGE); // a hint; fine if refused
            info = new Mapping{base, length};
            release = [](void* m) {
                const auto* mapping = static_cast<Mapping*>(m);
                munmap(mapping->base, mapping->length);
                delete mapping;
            };
            return reinterpret_cast<uchar*>(start);
        }
    }
#endif
    void* pixels = std::calloc(bytes, 1);
    info = pixels;
    release = [](void* p) { std::free(p); };
    return static_cast<uchar*>(pixels);
}
} // namespace

Image Image::blank(QSizeF points, double scale) {
    const QSize px = pixelSizeFor(points, scale);
    if (px.isEmpty() || px.width() > std::numeric_limits<int>::max() / 4)
        return {};
    const qsizetype bytesPerLine = qsizetype(px.width()) * 4;
    QImageCleanupFunction release = nullptr;
    void* info = nullptr;
    uchar* pixels = zeroedPixels(size_t(bytesPerLine) * size_t(px.height()), release, info);
    if (!pixels)
        return {};
    // Zero is transparent in premultiplied ARGB.
    QImage img(pixels, px.width(), px.height(), bytesPerLine, QImage::Format_ARGB32_Premultiplied, release,
               info);
    if (img.isNull()) {
        release(info);
        return {};
    }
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
