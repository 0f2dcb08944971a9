/*
 * Hands out transparent images of a pixel size and scale, reusing returned ones instead of
 * allocating anew. giveBack zeroes only the drawn rectangles and keeps the image; take reuses a
 * kept match under the mutex or falls back to Image::blank.
 */
#include "tools/BlankImagePool.h"

#include <algorithm>
#include <cstring>

BlankImagePool& BlankImagePool::shared() {
    static BlankImagePool pool;
    return pool;
}

Image BlankImagePool::take(QSizeF points, double scale) {
    const QSize pixels = pixelSizeFor(points, scale);
    {
        std::lock_guard lock(mutex_);
        for (auto it = kept_.begin(); it != kept_.end(); ++it)
            if (it->pixelSize() == pixels && it->scale() == scale) {
                Image image = std::move(*it);
                kept_.erase(it);
                return image;
            }
    }
    return Image::blank(points, scale);
}

void BlankImagePool::giveBack(Image image, const std::vector<QRect>& drawn) {
    // A shared image is dropped, since clearing it would also change the other holder's pixels.
    if (image.isNull() || !image.qimage().isDetached())
        return;
    QImage& q = image.qimage();
    const QRect all(QPoint(0, 0), q.size());
    for (const QRect& area : drawn) {
        // Clipping keeps memset inside the image; a rectangle fully outside becomes empty, so its
        // row loop never runs.
        const QRect r = area.intersected(all);
        for (int y = r.top(); y <= r.bottom(); ++y)
            std::memset(q.scanLine(y) + size_t(r.left()) * 4, 0, size_t(r.width()) * 4);
    }
    std::lock_guard lock(mutex_);
    // A scratch and a snapshot per size in use; images of another size go first.
    auto sameSize = [&](const Image& kept) { return kept.pixelSize() == image.pixelSize(); };
    // A new size drops every kept image, so the pool holds one size at a time, at most kKept.
    if (!std::all_of(kept_.begin(), kept_.end(), sameSize))
        kept_.clear();
    if (kept_.size() < kKept)
        kept_.push_back(std::move(image));
}

std::vector<Image> BlankImagePool::keptImages() const {
    std::lock_guard lock(mutex_);
    std::vector<Image> copies;
    for (const Image& kept : kept_) {
        QImage copy = kept.qimage().copy(); // a deep copy, so the kept one stays detached
        copy.setDevicePixelRatio(kept.scale());
        copies.emplace_back(std::move(copy));
    }
    return copies;
}
