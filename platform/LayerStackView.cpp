#include "platform/LayerStackView.h"

#include "platform/ImageView.h"

#include <QtGui/QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
bool drawn(const View& v) {
    return !v.isHidden() && v.alpha() > 0;
}

const Image* imageOf(const View& v) {
    const auto* iv = dynamic_cast<const ImageView*>(&v);
    return iv ? &iv->image() : nullptr;
}

// Draws the pixels of `source` in `pixels` 1:1 at the painter's origin. Both rectangles are given:
// the overloads without a target would shrink a layer image by its scale.
void blit(QPainter& p, const QImage& source, const QRect& pixels) {
    p.drawImage(QRect(QPoint(0, 0), pixels.size()), source, pixels);
}

// The visible layers [from, to) composed bottom first at their alphas, or null when none shows.
QImage compose(const std::vector<std::shared_ptr<View>>& layers, std::size_t from, std::size_t to,
               QSize pixels) {
    QImage out;
    for (std::size_t i = from; i < to; ++i) {
        const View& v = *layers[i];
        const Image* image = imageOf(v);
        if (!drawn(v) || !image || image->isNull())
            continue;
        if (out.isNull()) {
            out = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
            if (out.isNull())
                return out;
            out.fill(Qt::transparent);
        }
        QPainter p(&out);
        p.setOpacity(v.alpha());
        blit(p, image->qimage(), QRect(QPoint(0, 0), pixels));
    }
    return out;
}
} // namespace

void LayerStackView::setCachingEnabled(bool on) {
    caching_ = on;
    dropCaches();
    setNeedsDisplay();
}

void LayerStackView::dropCaches() const {
    cachesValid_ = false;
    below_ = QImage();
    above_ = QImage();
}

void LayerStackView::contentDidChange(const View* child) {
    // The layer being drawn on is composed on every frame; anything else makes the composites stale.
    if (child && child == live_)
        return;
    if (child)
        live_ = child;
    cachesValid_ = false;
}

bool LayerStackView::sharedLayout(Layout& layout) const {
    bool found = false;
    for (const auto& c : subviews()) {
        const Image* image = imageOf(*c);
        if (!image || !c->subviews().empty() || !c->backgroundPattern().isNull() ||
            !c->transform().isIdentity() || c->frame() != bounds())
            return false;
        if (image->isNull())
            continue;
        if (!found) {
            layout = {image->pixelSize(), image->scale()};
            found = true;
        } else if (image->pixelSize() != layout.pixels || image->scale() != layout.scale) {
            return false;
        }
    }
    // The images must cover the view exactly for pixel rectangles to map onto it.
    return found && std::abs(layout.pixels.width() / layout.scale - bounds().width()) < 1 &&
           std::abs(layout.pixels.height() / layout.scale - bounds().height()) < 1;
}

std::size_t LayerStackView::liveIndex() const {
    const auto& layers = subviews();
    for (std::size_t i = 0; i < layers.size(); ++i)
        if (layers[i].get() == live_)
            return i;
    return layers.empty() ? 0 : layers.size() - 1; // nothing drawn on yet: everything below the top
}

void LayerStackView::makeCaches(const Layout& layout, std::size_t live) const {
    below_ = compose(subviews(), 0, live, layout.pixels);
    above_ = compose(subviews(), live + 1, subviews().size(), layout.pixels);
    cachedLive_ = live;
    cachesValid_ = true;
}

void LayerStackView::renderSubviews(QPainter& painter) const {
    Layout layout;
    if (!caching_ || subviews().size() < 2 || !sharedLayout(layout)) {
        View::renderSubviews(painter);
        return;
    }
    const std::size_t live = liveIndex();
    if (!cachesValid_ || cachedLive_ != live)
        makeCaches(layout, live);

    // The part to draw, in whole pixels of the layers (one more around it for smooth scaling).
    QRectF area = bounds();
    if (painter.hasClipping())
        area = area.intersected(painter.clipBoundingRect());
    const double s = layout.scale;
    const QRect pixels =
        QRect(QPoint(int(std::floor(area.left() * s)) - 1, int(std::floor(area.top() * s)) - 1),
              QPoint(int(std::ceil(area.right() * s)), int(std::ceil(area.bottom() * s))))
            .intersected(QRect(QPoint(0, 0), layout.pixels));
    if (pixels.isEmpty())
        return;

    QImage frame(pixels.size(), QImage::Format_ARGB32_Premultiplied);
    if (frame.isNull())
        return;
    if (below_.isNull()) {
        frame.fill(Qt::transparent);
    } else {
        const std::size_t rowBytes = std::size_t(pixels.width()) * 4;
        for (int y = 0; y < pixels.height(); ++y)
            std::memcpy(frame.scanLine(y),
                        below_.constScanLine(pixels.top() + y) + std::size_t(pixels.left()) * 4, rowBytes);
    }
    {
        QPainter p(&frame);
        const View& top = *subviews()[live];
        const Image* image = imageOf(top);
        if (drawn(top) && image && !image->isNull()) {
            p.setOpacity(top.alpha());
            blit(p, image->qimage(), pixels);
            p.setOpacity(1);
        }
        if (!above_.isNull())
            blit(p, above_, pixels);
    }
    // One scaled draw of the small composite: the only resampling on the way to the screen.
    painter.drawImage(QRectF(pixels.x() / s, pixels.y() / s, pixels.width() / s, pixels.height() / s), frame);
}
