#include "platform/LayerStackView.h"

#include "platform/ImageView.h"

#include <QtGui/QPaintEngine>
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

// Draws the pixels of `source` in `pixels` 1:1 at the painter's origin. Both rectangles are given
// (here and wherever layer images are drawn pixel for pixel): the overloads without a target would
// shrink a layer image by its scale.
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
    frameStore_ = QImage();
}

void LayerStackView::contentDidChange(const View* child) {
    // The layer being drawn on is composed on every frame; anything else makes the composites stale.
    if (child && child == live_)
        return;
    if (child)
        live_ = child;
    cachesValid_ = false;
}

bool LayerStackView::sharedLayout(Layout& layout, std::size_t live) const {
    bool found = false;
    // Every image must have the size and pixels per point of the first one found.
    auto sameLayout = [&](const Image& image) {
        if (image.isNull())
            return true;
        if (!found) {
            layout = {image.pixelSize(), image.scale()};
            found = true;
            return true;
        }
        return image.pixelSize() == layout.pixels && image.scale() == layout.scale;
    };
    // An image view lying exactly over `over`, with nothing of its own on it.
    auto flat = [&](const View& v, const QRectF& over) {
        const Image* image = imageOf(v);
        return image && v.backgroundPattern().isNull() && v.transform().isIdentity() && v.frame() == over &&
               sameLayout(*image);
    };
    const auto& layers = subviews();
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const View& c = *layers[i];
        if (!flat(c, bounds()))
            return false;
        if (c.subviews().empty())
            continue;
        // The layer being drawn on may carry the tools' scratch images (a stroke drawn at its own
        // transparency): flat images over the whole layer, composed with it on every frame.
        if (i != live)
            return false;
        for (const auto& sub : c.subviews())
            if (!flat(*sub, c.bounds()) || !sub->subviews().empty())
                return false;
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

void LayerStackView::setPage(const QRectF& page) {
    if (page == page_)
        return;
    page_ = page;
    if (checks_.isNull()) {
        checks_ = QImage(16, 16, QImage::Format_RGB32);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                checks_.setPixel(x, y, ((x / 8 + y / 8) % 2) ? qRgb(204, 204, 204) : qRgb(255, 255, 255));
    }
    setNeedsDisplay();
}

void LayerStackView::renderSubviews(QPainter& painter) const {
    if (!page_.isEmpty()) {
        // Checks of the same size on the screen at any zoom, as under the unzoomed design.
        QBrush checks(checks_);
        const double k = std::sqrt(std::abs(painter.deviceTransform().determinant()));
        if (k > 0)
            checks.setTransform(QTransform::fromScale(1 / k, 1 / k));
        painter.fillRect(page_, checks);
        painter.setClipRect(page_, Qt::IntersectClip);
    }
    Layout layout;
    const std::size_t live = liveIndex();
    if (!caching_ || subviews().size() < 2 || !sharedLayout(layout, live)) {
        View::renderSubviews(painter);
        return;
    }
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

    // Where a layer pixel is a device pixel at a whole-pixel offset (the design shown at its own
    // resolution), the images go straight onto the device: no resampling, nothing in between.
    const QTransform toDevice = QTransform::fromScale(1 / s, 1 / s) * painter.deviceTransform();
    const auto whole = [](double v) { return std::abs(v - std::round(v)) < 1e-6; };
    if (toDevice.type() <= QTransform::TxTranslate && whole(toDevice.dx()) && whole(toDevice.dy()) &&
        painter.opacity() >= 1 && painter.compositionMode() == QPainter::CompositionMode_SourceOver) {
        painter.save();
        // World transform such that world x the device's own scaling = the whole-pixel offset.
        painter.setWorldTransform(
            QTransform::fromTranslate(std::round(toDevice.dx()), std::round(toDevice.dy())) *
            painter.deviceTransform().inverted() * painter.worldTransform());
        const QRectF at(pixels);
        if (!below_.isNull())
            painter.drawImage(at, below_, at);
        composeLive(painter, live, pixels, at);
        if (!above_.isNull())
            painter.drawImage(at, above_, at);
        painter.restore();
        return;
    }

    // Otherwise the three are composed at layer resolution into a kept buffer, then scaled once.
    const QImage frame = frameBuffer(pixels.size());
    if (frame.isNull())
        return;
    QImage target = frame; // shares the kept pixels
    if (below_.isNull()) {
        target.fill(Qt::transparent);
    } else {
        const std::size_t rowBytes = std::size_t(pixels.width()) * 4;
        for (int y = 0; y < pixels.height(); ++y)
            std::memcpy(target.scanLine(y),
                        below_.constScanLine(pixels.top() + y) + std::size_t(pixels.left()) * 4, rowBytes);
    }
    {
        QPainter p(&target);
        const QRect all(QPoint(0, 0), pixels.size());
        composeLive(p, live, pixels, all);
        if (!above_.isNull())
            p.drawImage(all, above_, pixels);
    }
    // A painter that keeps what it is given (a recording, a document) must not keep the buffer.
    if (painter.paintEngine() && painter.paintEngine()->type() != QPaintEngine::Raster)
        target = target.copy();
    // One scaled draw of the small composite: the only resampling on the way to the screen.
    painter.drawImage(QRectF(pixels.x() / s, pixels.y() / s, pixels.width() / s, pixels.height() / s),
                      target);
}

void LayerStackView::composeLive(QPainter& p, std::size_t live, const QRect& pixels, const QRectF& at) const {
    const View& top = *subviews()[live];
    if (!drawn(top))
        return;
    const double base = p.opacity();
    if (const Image* image = imageOf(top); image && !image->isNull()) {
        p.setOpacity(base * top.alpha());
        p.drawImage(at, image->qimage(), pixels);
    }
    // Its scratch images over it, at their own transparency within the layer's, as the view tree
    // draws them.
    for (const auto& sub : top.subviews()) {
        const Image* scratch = imageOf(*sub);
        if (drawn(*sub) && scratch && !scratch->isNull()) {
            p.setOpacity(base * top.alpha() * sub->alpha());
            p.drawImage(at, scratch->qimage(), pixels);
        }
    }
    p.setOpacity(base);
}

QImage LayerStackView::frameBuffer(QSize size) const {
    // Kept between frames: a new picture each frame costs more in fresh memory than in drawing.
    if (frameStore_.width() < size.width() || frameStore_.height() < size.height()) {
        frameStore_ = QImage(size.expandedTo(frameStore_.size()), QImage::Format_ARGB32_Premultiplied);
        if (frameStore_.isNull())
            return QImage();
    }
    return QImage(frameStore_.bits(), size.width(), size.height(), frameStore_.bytesPerLine(),
                  QImage::Format_ARGB32_Premultiplied);
}
