/*
 * Thumbnails of layers: draw fits a layer's picture, centred, into a transparent box, and request
 * calls it inline for layers of at most kBackgroundPixels or on the background queue otherwise,
 * posting the result back to the main queue.
 */
#include "layers_io/LayerThumbnail.h"

#include "platform/Queues.h"

#include <QtGui/QPainter>

QImage LayerThumbnail::draw(const Image& layer, QSize box) {
    QImage out(box, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    const QImage& src = layer.qimage();
    if (src.isNull() || box.isEmpty())
        return out;
    const QSizeF fitted = QSizeF(src.size()).scaled(QSizeF(box), Qt::KeepAspectRatio);
    const QRectF target(QPointF((box.width() - fitted.width()) / 2, (box.height() - fitted.height()) / 2),
                        fitted);
    // One smooth reduction: quick enough for the row and free of shimmer.
    QImage scaled =
        src.scaled(fitted.toSize().expandedTo(QSize(1, 1)), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(1);
    QPainter p(&out);
    p.drawImage(target.topLeft(), scaled);
    return out;
}

void LayerThumbnail::request(const Image& layer, QSize box, std::weak_ptr<void> alive,
                             std::function<void(QImage)> done) {
    const qint64 pixels = qint64(layer.qimage().width()) * layer.qimage().height();
    // A 512 × 512 layer, at exactly the limit, is drawn at once; one of 513 × 512 goes to the
    // background.
    if (pixels <= kBackgroundPixels) {
        done(draw(layer, box));
        return;
    }
    // The capture shares the pixels until someone draws into the layer.
    BackgroundQueue::post([layer, box, alive, done = std::move(done)] {
        QImage picture = draw(layer, box);
        MainQueue::post([alive, done, picture = std::move(picture)] {
            // The weak pointer is checked on the main queue, so a picture for an owner that has
            // gone is dropped.
            if (alive.lock())
                done(picture);
        });
    });
}
