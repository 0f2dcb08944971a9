/*
 * A process-wide cache of scaled preview images, keyed by file name, size and scale. request
 * answers from images_ or adds its callback to waiting_, and only the first waiter for a key posts
 * a decode to the background queue. The result comes back on the main queue, where it is stored
 * and handed to every queued callback. clear drops both maps and replaces generation_, so decodes
 * started before it find their weak pointer expired and discard their result.
 */
#include "panels/PreviewCache.h"

#include "platform/Queues.h"
#include "platform/Resources.h"

#include <QtGui/QImageReader>
#include <QtGui/QPainter>
#include <cmath>

PreviewCache& PreviewCache::shared() {
    // A function-local static, built on first use.
    static PreviewCache cache;
    return cache;
}

QString PreviewCache::key(const QString& fileName, double points, double scale) {
    // ("a.png", 90, 2) gives "a.png@90x2".
    return QString("%1@%2x%3").arg(fileName).arg(points).arg(scale);
}

QImage PreviewCache::cached(const QString& fileName, double points, double scale) const {
    return images_.value(key(fileName, points, scale));
}

bool PreviewCache::request(const QString& fileName, double points, double scale, Ready ready) {
    const QString k = key(fileName, points, scale);
    if (auto it = images_.constFind(k); it != images_.constEnd()) {
        // A null callback is allowed; a request made only to fill the cache passes one.
        if (ready)
            ready(*it);
        return true;
    }
    auto& queue = waiting_[k];
    // Later requesters of a pending key only join the queue and get false.
    const bool first = queue.empty();
    queue.push_back(std::move(ready));
    if (!first)
        return false;
    ++decodes_;
    // The path is resolved on the calling thread before posting.
    const QString path = Resources::pathFor(fileName);
    std::weak_ptr<int> generation = generation_;
    BackgroundQueue::post([this, k, path, points, scale, generation] {
        // Runs on the background thread and touches no members.
        QImage image = decode(path, points, scale);
        MainQueue::post([this, k, generation, image = std::move(image)] {
            if (generation.expired())
                return; // cleared meanwhile
            images_.insert(k, image);
            // take removes the key before callbacks run, so a callback that asks for the same
            // preview gets a cache hit instead of joining a queue that is being emptied.
            const std::vector<Ready> callbacks = waiting_.take(k);
            for (const Ready& r : callbacks)
                if (r)
                    r(image);
        });
    });
    return false;
}

void PreviewCache::clear() {
    images_.clear();
    waiting_.clear();
    decodes_ = 0;
    // The new token makes every earlier weak copy expire.
    generation_ = std::make_shared<int>(0);
}

QImage PreviewCache::decode(const QString& path, double points, double scale) {
    // A resource that was not found yields a null image, which is still cached and delivered.
    if (path.isEmpty())
        return {};
    QImageReader reader(path, "png");
    QImage source = reader.read();
    if (source.isNull())
        return {};
    // 90 points at scale 2 gives a 180-pixel square, and never less than 1.
    const int side = std::max(1, int(std::lround(points * scale)));
    QImage out(side, side, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    {
        // The painter is scoped so it finishes before out is changed and returned.
        QPainter p(&out);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // A 400x200 source fitted into 180 becomes 180x90, placed 45 from the top.
        const QSizeF fitted = QSizeF(source.size()).scaled(QSizeF(side, side), Qt::KeepAspectRatio);
        const QRectF target(QPointF((side - fitted.width()) / 2, (side - fitted.height()) / 2), fitted);
        p.drawImage(target, source);
    }
    // With this ratio, drawing the image into a 90-point rectangle uses all 180 pixels.
    out.setDevicePixelRatio(scale);
    return out;
}
