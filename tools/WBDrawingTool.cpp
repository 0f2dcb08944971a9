#include "tools/WBDrawingTool.h"

#include "platform/Screen.h"
#include "tools/BlankImagePool.h"
#include "tools/WBToolSettings.h"

#include <QtGui/QPainter>
#include <cstring>

WBDrawingTool::WBDrawingTool(Completion c) : completion(std::move(c)) {}

WBDrawingTool::~WBDrawingTool() {
    if (drawingImageView && doubleBufferDrawing())
        drawingImageView->removeFromSuperview();
}

void WBDrawingTool::touchBeganInImageViewWithSettings(const Touch& touch,
                                                      const std::shared_ptr<ImageView>& imageView,
                                                      WBToolSettings* s) {
    if (inStroke_ && drawingImageView && doubleBufferDrawing())
        drawingImageView->removeFromSuperview(); // a stroke that never ended leaves nothing behind
    inStroke_ = false;
    if (!imageView || !s)
        return; // no layer to draw on: the stroke does not begin
    targetImageView = imageView;
    settings = s;
    firstPoint = touch.locationInView(imageView.get());
    changedSinceRestore_ = QRectF();
    strokeArea_ = QRectF();
    tileGrid_ = QSize();
    drawnTiles_.clear();
    if (doubleBufferDrawing()) {
        drawingSnapshot = Image();
        drawingImageView = std::make_shared<ImageView>(imageView->bounds());
        drawingImageView->setAlpha(s->strokeOpacity());
        imageView->addSubview(drawingImageView);
        snapshotIsWorking_ = false;
    } else {
        drawingSnapshot = imageView->image();
        drawingImageView = imageView;
        snapshotIsWorking_ = true;
    }
    inStroke_ = true;
}

void WBDrawingTool::touchMoved(const Touch&) {
    if (!inStroke_)
        return;
    restoreSnapshot();
}

void WBDrawingTool::touchEnded(const Touch&) {
    if (!inStroke_)
        return;
    if (doubleBufferDrawing())
        recycle(std::move(drawingSnapshot));
    drawingSnapshot = Image();
    if (doubleBufferDrawing())
        compositeDrawingImageView();
    inStroke_ = false;
    callCompletion();
}

void WBDrawingTool::callCompletion() {
    if (completion) {
        auto c = completion; // the block may replace the tool's completion
        c();
    }
}

QRect WBDrawingTool::pixelRectFor(const QRectF& points, const Image& image) const {
    const double s = image.scale();
    const QRect r(QPoint(int(std::floor(points.left() * s)), int(std::floor(points.top() * s))),
                  QPoint(int(std::ceil(points.right() * s)) - 1, int(std::ceil(points.bottom() * s)) - 1));
    return r.intersected(QRect(QPoint(0, 0), image.pixelSize()));
}

void WBDrawingTool::restoreSnapshot() {
    if (!drawingImageView)
        return;
    Image& work = drawingImageView->mutableImage();
    if (snapshotIsWorking_) {
        // The drawing image still is the snapshot: nothing to put back.
        changedSinceRestore_ = QRectF();
        return;
    }
    if (work.isNull() || changedSinceRestore_.isEmpty()) {
        changedSinceRestore_ = QRectF();
        return;
    }
    const QRect r = pixelRectFor(changedSinceRestore_, work);
    changedSinceRestore_ = QRectF();
    if (r.isEmpty())
        return;
    putBack(r);
    const double scale = work.qimage().devicePixelRatio();
    drawingImageView->imageChanged(QRectF(QPointF(r.topLeft()) / scale, QSizeF(r.size()) / scale));
}

QRectF WBDrawingTool::restoreSnapshotWithin(const QRectF& area) {
    if (!drawingImageView)
        return {};
    Image& work = drawingImageView->mutableImage();
    if (work.isNull() ||
        work.pixelSize() != pixelSizeFor(drawingImageView->bounds().size(), Screen::mainScale()))
        return {};
    const QRect r = pixelRectFor(area, work);
    if (r.isEmpty())
        return {};
    const double scale = work.qimage().devicePixelRatio();
    const QRectF restored(QPointF(r.topLeft()) / scale, QSizeF(r.size()) / scale);
    // Outside what was drawn since the last restore the image already is the snapshot, so the whole
    // area can be put back; what was drawn elsewhere stays drawn (and recorded as changed).
    if (!snapshotIsWorking_)
        putBack(r);
    drawingImageView->imageChanged(restored);
    return restored;
}

void WBDrawingTool::putBack(const QRect& r) {
    QImage& dst = drawingImageView->mutableImage().qimage();
    const QImage& src = drawingSnapshot.qimage();
    const bool sameGeometry = !src.isNull() && src.size() == dst.size();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        auto* d = reinterpret_cast<QRgb*>(dst.scanLine(y)) + r.left();
        if (sameGeometry)
            std::memcpy(d, reinterpret_cast<const QRgb*>(src.constScanLine(y)) + r.left(),
                        size_t(r.width()) * 4);
        else
            std::memset(d, 0, size_t(r.width()) * 4);
    }
    if (!src.isNull() && !sameGeometry) {
        // A snapshot of another size or scale (an old layer image): draw it.
        QPainter p(&dst);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.setClipRect(
            QRectF(QPointF(r.topLeft()) / dst.devicePixelRatio(), QSizeF(r.size()) / dst.devicePixelRatio()));
        p.drawImage(drawingImageView->bounds(), src);
    }
}

void WBDrawingTool::drawIntoDrawingImage(const QRectF& area, const std::function<void(QPainter&)>& draw) {
    if (!drawingImageView)
        return;
    Image& work = drawingImageView->mutableImage();
    const double scale = Screen::mainScale();
    const QSizeF size = drawingImageView->bounds().size();
    bool everythingChanged = false;
    if (work.isNull() || work.pixelSize() != pixelSizeFor(size, scale)) {
        // Re-render at the screen's scale and the view's size.
        Image fresh = BlankImagePool::shared().take(size, scale);
        if (fresh.isNull())
            return;
        if (!work.isNull()) {
            QPainter p(&fresh.qimage());
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(drawingImageView->bounds(), work.qimage());
            work = std::move(fresh);
            markAllChanged();
            everythingChanged = true;
        } else {
            // A blank image where there was none shows the same nothing and differs from no
            // snapshot nowhere: only what is drawn below counts as changed, so the stroke's later
            // work (snapshot copies, clearing, merging) follows what it drew, not the layer's size.
            work = std::move(fresh);
        }
    }
    snapshotIsWorking_ = false; // the first write detaches from the snapshot
    // Everything after this (putting the snapshot back, the pooled images, the merge, undo) counts on
    // nothing being painted outside the declared area, so the painting is held to it, on whole pixels.
    const QRect pixels = pixelRectFor(area, work);
    if (pixels.isEmpty()) {
        if (everythingChanged)
            drawingImageView->imageChanged();
        return;
    }
    const QRectF clipped(QPointF(pixels.topLeft()) / scale, QSizeF(pixels.size()) / scale);
    {
        QPainter p(&work.qimage());
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setClipRect(clipped);
        setupImageContextForDrawing(p);
        draw(p);
    }
    changedSinceRestore_ = changedSinceRestore_.united(clipped);
    strokeArea_ = strokeArea_.united(clipped);
    markTilesDrawn(pixels, work.pixelSize());
    if (everythingChanged)
        drawingImageView->imageChanged();
    else
        drawingImageView->imageChanged(clipped);
}

void WBDrawingTool::takeSnapshotOfDrawingImage() {
    if (!drawingImageView)
        return;
    const Image& work = drawingImageView->image();
    if (work.isNull()) {
        drawingSnapshot = Image();
        changedSinceRestore_ = QRectF();
        return;
    }
    const QImage& w = work.qimage();
    if (!snapshotIsWorking_ && drawingSnapshot.isNull()) {
        // No snapshot stands for a blank one, so the drawing image differs from
        // it only where drawn since the last restore: start from a blank image
        // (free until written) and copy just that area below.
        drawingSnapshot = BlankImagePool::shared().take(work.size(), work.scale());
        if (drawingSnapshot.pixelSize() != work.pixelSize())
            drawingSnapshot = Image();
    }
    if (drawingSnapshot.isNull() || drawingSnapshot.pixelSize() != work.pixelSize() || snapshotIsWorking_) {
        QImage copy = w.copy();
        copy.setDevicePixelRatio(w.devicePixelRatio());
        drawingSnapshot = Image(std::move(copy));
    } else if (!changedSinceRestore_.isEmpty()) {
        // Only the changed area differs between the two: copy just that.
        const QRect r = pixelRectFor(changedSinceRestore_, work);
        QImage& s = drawingSnapshot.qimage();
        for (int y = r.top(); y <= r.bottom(); ++y)
            std::memcpy(reinterpret_cast<QRgb*>(s.scanLine(y)) + r.left(),
                        reinterpret_cast<const QRgb*>(w.constScanLine(y)) + r.left(), size_t(r.width()) * 4);
    }
    changedSinceRestore_ = QRectF();
}

void WBDrawingTool::markAllChanged() {
    if (!drawingImageView)
        return;
    changedSinceRestore_ = drawingImageView->bounds();
    strokeArea_ = drawingImageView->bounds();
    const Image& work = drawingImageView->image();
    if (!work.isNull())
        markTilesDrawn(QRect(QPoint(0, 0), work.pixelSize()), work.pixelSize());
}

void WBDrawingTool::markTilesDrawn(const QRect& pixels, QSize imageSize) {
    if (pixels.isEmpty())
        return;
    const QSize grid((imageSize.width() + kTile - 1) / kTile, (imageSize.height() + kTile - 1) / kTile);
    if (tileGrid_ != grid) {
        // A new size: tiles of the old one mean nothing, so count everything as drawn.
        const bool hadTiles = !tileGrid_.isEmpty();
        tileGrid_ = grid;
        drawnTiles_.assign(size_t(grid.width()) * size_t(grid.height()), hadTiles ? 1 : 0);
    }
    for (int ty = pixels.top() / kTile; ty <= pixels.bottom() / kTile; ++ty)
        for (int tx = pixels.left() / kTile; tx <= pixels.right() / kTile; ++tx)
            drawnTiles_[size_t(ty) * size_t(grid.width()) + size_t(tx)] = 1;
}

void WBDrawingTool::setupImageContextForDrawing(QPainter& painter) {
    QPen pen(settings ? settings->primaryColor.toQColor() : QColor(Qt::black));
    pen.setWidthF(settings ? double(settings->lineWidth) : 1.0);
    pen.setCapStyle(Qt::RoundCap);
    // Sharp corners up to the usual limit of 10, and a bevel beyond it: a path that turns back on itself
    // (a flat rectangle, a finger going back over its track) ends flat instead of a long spike.
    pen.setJoinStyle(Qt::SvgMiterJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.setBrush(settings ? settings->secondaryColor.toQColor() : QColor(Qt::black));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void WBDrawingTool::compositeDrawingImageView() {
    auto target = targetImageView.lock();
    if (target && drawingImageView) {
        const double scale = Screen::mainScale();
        const QSizeF size = target->bounds().size();
        Image layer = target->image();
        target->setImage(Image()); // hand the pixels over so writing them does not copy
        if (layer.isNull() || layer.pixelSize() != pixelSizeFor(size, scale) || layer.scale() != scale) {
            Image fresh = BlankImagePool::shared().take(size, scale);
            if (!layer.isNull() && !fresh.isNull()) {
                QPainter p(&fresh.qimage());
                p.setRenderHint(QPainter::SmoothPixmapTransform);
                p.drawImage(target->bounds(), layer.qimage());
            }
            layer = std::move(fresh);
        }
        const Image& scratch = drawingImageView->image();
        const double opacity = settings ? settings->strokeOpacity() : 1.0;
        if (!layer.isNull() && !scratch.isNull() && opacity > 0 && !strokeArea_.isEmpty()) {
            QPainter p(&layer.qimage());
            p.setOpacity(opacity);
            const QRect r = pixelRectFor(strokeArea_, layer);
            // Elsewhere the scratch is clear and the merge would change nothing,
            // so only the tiles drawn on are merged: the cost follows the stroke,
            // not the layer.
            const QSize grid((layer.pixelSize().width() + kTile - 1) / kTile,
                             (layer.pixelSize().height() + kTile - 1) / kTile);
            const bool tiled = scratch.pixelSize() == layer.pixelSize() && tileGrid_ == grid;
            auto merge = [&](const QRect& area) {
                p.setClipRect(QRectF(QPointF(area.topLeft()) / scale, QSizeF(area.size()) / scale));
                p.drawImage(target->bounds(), scratch.qimage());
            };
            if (!tiled) {
                merge(r);
            } else {
                for (const QRect& run : drawnRects())
                    if (const QRect area = run.intersected(r); !area.isEmpty())
                        merge(area);
            }
        }
        target->setImage(std::move(layer));
    }
    if (drawingImageView) {
        drawingImageView->removeFromSuperview();
        recycle(std::exchange(drawingImageView->mutableImage(), Image()));
    }
    drawingImageView.reset();
}

void WBDrawingTool::recycle(Image image) const {
    // The tiles tell where the image may hold pixels only if they were counted on its size.
    if (image.isNull() || tileGrid_ != QSize((image.pixelSize().width() + kTile - 1) / kTile,
                                             (image.pixelSize().height() + kTile - 1) / kTile))
        return;
    BlankImagePool::shared().giveBack(std::move(image), drawnRects());
}

std::vector<QRect> WBDrawingTool::drawnRects() const {
    std::vector<QRect> rects;
    const int across = tileGrid_.width();
    for (int ty = 0; ty < tileGrid_.height(); ++ty)
        for (int tx = 0; tx < across;) {
            if (!drawnTiles_[size_t(ty) * size_t(across) + size_t(tx)]) {
                ++tx;
                continue;
            }
            const int first = tx;
            while (tx < across && drawnTiles_[size_t(ty) * size_t(across) + size_t(tx)])
                ++tx;
            rects.emplace_back(first * kTile, ty * kTile, (tx - first) * kTile, kTile);
        }
    return rects;
}
