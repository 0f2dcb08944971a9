/*
 * Shows a Mercator map in world units, where the world is the square 0..1 wrapping east-west, with
 * centre_ and scale_ (widget pixels per world unit) as the view. Painting reuses a kept frame_
 * while it still covers the view; otherwise drawMap redraws it from cached 256-pixel tiles, fills
 * gaps from a cached ancestor and requests missing tiles, which a MapRenderer draws on the global
 * thread pool. tileArrived takes them back on the main thread, caches them and bumps generation_
 * so the frame is redrawn. Drags, the wheel, gestures and a fly-in animation change the view.
 */
#include "maps/ui/MapView.h"

#include "maps/MapRenderer.h"
#include "maps/Mercator.h"
#include "platform/Resources.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThreadPool>
#include <QtCore/QVariantAnimation>
#include <QtGui/QMouseEvent>
#include <QtGui/QNativeGestureEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QGestureEvent>
#include <QtWidgets/QPinchGesture>
#include <cmath>

namespace {
constexpr int kTilePixels = 256;
constexpr int kMaxLevel = 18;
// Upper bound of the cache; tiles leave it in the order they arrived, not by last use.
constexpr int kCacheTiles = 240;
constexpr double kFrameMargin = 192; // widget pixels kept beyond each side of the view
const QColor kWaterBackground(170, 211, 223);
const QColor kImageryBackground(14, 42, 74);
} // namespace

// alive_ is shared with the worker callbacks of requestTile, which check it before touching the
// view.
MapView::MapView(QWidget* parent) : QWidget(parent), alive_(std::make_shared<bool>(true)) {
    setObjectName("mapView");
    setMinimumSize(64, 64);
    setCursor(Qt::OpenHandCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_AcceptTouchEvents);
    grabGesture(Qt::PinchGesture);
    setAccessibleName("Map");
    describe();
}

void MapView::describe() {
    QStringList parts;
    if (annotation_)
        parts << "Pin: " + annotation_->title();
    if (!isComplete())
        parts << "drawing";
    const QString text = parts.join("; ");
    // Only written when the text changes, since paintEvent calls this on every paint.
    if (text != accessibleDescription())
        setAccessibleDescription(text);
}

MapView::~MapView() {
    *alive_ = false; // tiles still being drawn are dropped when they arrive
    // A fly-in still running stops as its parent deletes it, and would report that stop to a
    // view already half destroyed.
    if (animation_) {
        animation_->disconnect(this);
        delete animation_;
    }
}

void MapView::setRenderer(std::shared_ptr<const MapRenderer> renderer) {
    renderer_ = std::move(renderer);
    // Tiles of the old renderer are useless: clearing pending_ lets them be requested again, the
    // new epoch_ makes tileArrived drop the ones still in flight, and the new generation_ makes
    // frameShows reject the kept frame.
    cache_.clear();
    recent_.clear();
    pending_.clear();
    ++epoch_;
    ++generation_;
    update();
}

void MapView::setMapStyle(MapStyle style) {
    if (style == style_)
        return;
    style_ = style;
    update();
}

QPointF MapView::centreCoordinate() const {
    return {Mercator::latitudeOf(centre_.y()), Mercator::longitudeOf(centre_.x())};
}

void MapView::setRegion(double latitude, double longitude, double latSpan, double lonSpan, bool animated) {
    const QRectF r = Mercator::regionRect(latitude, longitude, latSpan, lonSpan);
    // The smaller ratio fits the whole span: an 800×600 view and a span of 0.01×0.005 world units
    // give min(80000, 120000) = 80000 pixels per unit.
    moveTo(Mercator::project(latitude, longitude), std::min(width() / r.width(), height() / r.height()), animated);
}

void MapView::showWorldRect(const QRectF& world, bool animated) {
    const QRectF r = world.normalized();
    if (r.width() <= 0 || r.height() <= 0)
        return;
    moveTo(r.center(), std::min(width() / r.width(), height() / r.height()), animated);
}

void MapView::moveTo(QPointF targetCentre, double targetScale, bool animated) {
    if (animation_)
        animation_->stop();
    if (!animated || !isVisible()) {
        centre_ = targetCentre;
        scale_ = targetScale;
        clampCentre();
        update();
        return;
    }
    if (!animation_) {
        animation_ = new QVariantAnimation(this);
        animation_->setDuration(450);
        animation_->setEasingCurve(QEasingCurve::InOutCubic);
        // Connected once, when the animation is created; each stop, finished or interrupted, tells
        // listeners the drawing state changed, as isMoving() turns false.
        connect(animation_, &QAbstractAnimation::stateChanged, this, [this](QAbstractAnimation::State now) {
            if (now == QAbstractAnimation::Stopped)
                Q_EMIT drawingChanged();
        });
    }
    // The previous fly-in's step handler captured other endpoints; left connected, it would fight
    // the new one on every step.
    disconnect(animation_, &QVariantAnimation::valueChanged, this, nullptr);
    const QPointF fromCentre = centre_;
    // Scale is interpolated in log space so zooming looks even: halfway from 1000 to 4000 is 2000,
    // not 2500.
    const double fromScale = std::log(scale_), toScale = std::log(targetScale);
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    connect(animation_, &QVariantAnimation::valueChanged, this, [=, this](const QVariant& v) {
        const double t = v.toDouble();
        centre_ = fromCentre + (targetCentre - fromCentre) * t;
        scale_ = std::exp(fromScale + (toScale - fromScale) * t);
        clampCentre();
        update();
    });
    animation_->start();
}

void MapView::setAnnotation(std::optional<WBMapAnnotation> annotation) {
    annotation_ = std::move(annotation);
    describe();
    update();
}

int MapView::tileLevelFor(double devicePixelRatio) const {
    const double devicePixels = scale_ * devicePixelRatio;
    // The +0.3 switches to the finer level once its tiles would show at about 0.81 of their size,
    // so tiles appear between roughly 0.81× and 1.62×. Example: scale 1000 at ratio 2 gives
    // log2(2000/256) ≈ 2.97, which plus 0.3 floors to level 3.
    return std::clamp(int(std::floor(std::log2(devicePixels / kTilePixels) + 0.3)), 0, kMaxLevel);
}

QRectF MapView::visibleWorld() const {
    const QSizeF half(width() / scale_ / 2, height() / scale_ / 2);
    return QRectF(centre_ - QPointF(half.width(), half.height()), half * 2);
}

// Keeps the view inside the world. The scale's lower bound max(1, height) keeps halfHeight at most
// 0.5, so the y clamp below always has a valid range, and its upper bound is twice the full
// resolution of level-18 tiles.
void MapView::clampCentre() {
    // never smaller than the world's height; the world wraps east-west, not north-south
    scale_ = std::clamp(scale_, std::max(1.0, double(height())), double(kTilePixels) * (1 << kMaxLevel) * 2);
    const double halfHeight = height() / scale_ / 2;
    centre_.setY(std::clamp(centre_.y(), halfHeight, 1 - halfHeight));
    centre_.setX(centre_.x() - std::floor(centre_.x()));
}

const QImage* MapView::cachedTile(const TileKey& key) const {
    auto it = cache_.constFind(key);
    return it == cache_.constEnd() ? nullptr : &it.value();
}

bool MapView::isComplete() const {
    // missingTiles is not const, but with request false it only counts.
    return renderer_ && const_cast<MapView*>(this)->missingTiles(tileLevel(), false) == 0;
}

int MapView::missingTiles(int z, bool request) {
    if (!renderer_)
        return 1;
    const int n = 1 << z;
    const QRectF w = visibleWorld();
    int missing = 0;
    for (int ty = std::max(0, int(std::floor(w.top() * n)));
         ty <= std::min(n - 1, int(std::floor(w.bottom() * n))); ++ty)
        for (int tx = int(std::floor(w.left() * n)); tx <= int(std::floor(w.right() * n)); ++tx) {
            // Rows are clamped to the world, columns are not: a column left or right of the world
            // wraps, so tx = -1 at n = 4 is column 3.
            const TileKey key{int(style_), z, ((tx % n) + n) % n, ty};
            if (cachedTile(key))
                continue;
            ++missing;
            if (request)
                requestTile(key, 1);
        }
    return missing;
}

bool MapView::isMoving() const {
    return animation_ && animation_->state() == QAbstractAnimation::Running;
}

bool MapView::readyForSnapshot(double scale) {
    clampCentre();
    // Also requests every tile missing at the snapshot's level, so a later call can find them
    // cached.
    return !isMoving() && missingTiles(tileLevelFor(scale), true) == 0;
}

QImage MapView::snapshot(double scale) {
    clampCentre();
    const QSize pixels(int(std::ceil(width() * scale)), int(std::ceil(height() * scale)));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    QPainter p(&image);
    if (!renderer_) {
        p.fillRect(QRectF(QPointF(), QSizeF(size())),
                   style_ == MapStyle::Standard ? kWaterBackground : kImageryBackground);
        return image;
    }
    const QRectF w = visibleWorld();
    // Draws straight into the image without the kept frame; passing the view itself as visible
    // gives every requested tile the higher priority.
    drawMap(p, w, QSizeF(size()), tileLevelFor(scale), w);
    if (annotation_)
        drawAnnotation(p, w);
    return image;
}

void MapView::requestTile(const TileKey& key, int priority) {
    // pending_ keeps one request per tile in flight.
    if (!renderer_ || pending_.contains(key))
        return;
    pending_.insert(key);
    const double side = 1.0 / (1 << key.z);
    const QRectF world(key.x * side, key.y * side, side, side);
    const int pixels = kTilePixels;
    // Copies for the worker: the renderer stays alive while it draws even if setRenderer replaces
    // it, and epoch_ is read now, not when the tile lands.
    const auto renderer = renderer_;
    const auto alive = alive_;
    const quint64 epoch = epoch_;
    const MapStyle style = MapStyle(key.style);
    QThreadPool::globalInstance()->start(
        [=, this] {
            const QImage tile = renderer->render(world, QSize(pixels, pixels), style, false);
            // Queued onto qApp's thread, the main one, where the view's state may be touched;
            // alive is checked first because the view may be gone by then.
            QMetaObject::invokeMethod(qApp, [=, this] {
                if (*alive)
                    tileArrived(key, tile, epoch);
            });
        },
        priority);
}

void MapView::tileArrived(const TileKey& key, const QImage& image, quint64 epoch) {
    // A tile from an earlier renderer is dropped; pending_ was already cleared when the renderer
    // changed.
    if (epoch != epoch_)
        return;
    pending_.remove(key);
    cache_.insert(key, image);
    recent_.push_back(key);
    const double side = 1.0 / (1 << key.z);
    const QRectF tileWorld(key.x * side, key.y * side, side, side);
    // frameWorld_ may reach past 0 or 1 while tile keys are wrapped, so the tile is also tested
    // one world to each side.
    if (key.style == int(frameStyle_) &&
        (tileWorld.intersects(frameWorld_) || tileWorld.translated(1, 0).intersects(frameWorld_) ||
         tileWorld.translated(-1, 0).intersects(frameWorld_)))
        ++generation_; // the kept frame stood in for this tile: draw it again
    // Evicts by arrival order, oldest first; an evicted tile still in view is requested again at
    // the next draw.
    while (int(recent_.size()) > kCacheTiles) {
        cache_.remove(recent_.front());
        recent_.pop_front();
    }
    update();
    describe();
    if (isComplete())
        Q_EMIT completed();
    Q_EMIT drawingChanged();
}

bool MapView::drawFromParent(QPainter& p, const TileKey& key, const QRectF& target) const {
    // Looks at most six levels up for a cached ancestor and stretches the matching part of it.
    for (int up = 1; up <= key.z && up <= 6; ++up) {
        const TileKey parent{key.style, key.z - up, key.x >> up, key.y >> up};
        if (const QImage* img = cachedTile(parent)) {
            const double part = double(kTilePixels) / (1 << up);
            // Example: key z 5, x 13, y 6 with one level up gives parent (4, 6, 3), part 128 and
            // source (128, 0, 128, 128), the parent's upper right quarter.
            const QRectF source((key.x - (parent.x << up)) * part, (key.y - (parent.y << up)) * part, part,
                                part);
            p.drawImage(target, *img, source);
            return true;
        }
    }
    return false;
}

bool MapView::frameShows(const QRectF& visible) const {
    // a hair of slack: the visible rectangle is recomputed from the centre each frame
    const double slack = 0.25 / scale_;
    return !frame_.isNull() && frameScale_ == scale_ && frameStyle_ == style_ &&
           frameGeneration_ == generation_ && frame_.devicePixelRatio() == devicePixelRatioF() &&
           frameWorld_.adjusted(-slack, -slack, slack, slack).contains(visible);
}

void MapView::composeFrame(const QRectF& visible) {
    // While the map only moves, a frame somewhat larger than the view is kept and shifted, so a
    // drag costs one copy per frame; a frame is drawn again when the view leaves it, a tile
    // arrives or the scale changes. While zooming every frame has a new scale: no margin then.
    const double margin = frameScale_ == scale_ ? kFrameMargin : 0;
    const double dpr = devicePixelRatioF();
    const QSize logical(int(std::ceil(width() + 2 * margin)), int(std::ceil(height() + 2 * margin)));
    const QSize device(int(std::ceil(logical.width() * dpr)), int(std::ceil(logical.height() * dpr)));
    if (frame_.size() != device)
        frame_ = QImage(device, QImage::Format_ARGB32_Premultiplied);
    frame_.setDevicePixelRatio(dpr);
    // The frame starts margin widget pixels above and to the left of the view.
    frameWorld_ = QRectF(visible.topLeft() - QPointF(margin, margin) / scale_, QSizeF(logical) / scale_);
    frameScale_ = scale_;
    frameStyle_ = style_;
    frameGeneration_ = generation_;
    QPainter p(&frame_);
    drawMap(p, frameWorld_, QSizeF(logical), tileLevel(), visible);
}

// Needs renderer_ set, as both callers return early without one. Draws the tiles covering w at
// level z into a canvas of the given logical size, with the background showing where neither a
// tile nor an ancestor is cached, then the place labels on top.
void MapView::drawMap(QPainter& p, const QRectF& w, QSizeF logical, int z, const QRectF& visible) {
    p.fillRect(QRectF(QPointF(), logical), style_ == MapStyle::Standard ? kWaterBackground : kImageryBackground);
    const int n = 1 << z;
    const double side = 1.0 / n;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int ty = std::max(0, int(std::floor(w.top() * n)));
         ty <= std::min(n - 1, int(std::floor(w.bottom() * n))); ++ty)
        for (int tx = int(std::floor(w.left() * n)); tx <= int(std::floor(w.right() * n)); ++tx) {
            const TileKey key{int(style_), z, ((tx % n) + n) % n, ty};
            // Placed by the unwrapped column tx while the key is wrapped, so the copies of a
            // wrapping world sit side by side.
            const QRectF tileWorld(tx * side, ty * side, side, side);
            // a hair of overlap hides the seams of fractional scaling
            const QRectF target =
                QRectF((tileWorld.topLeft() - w.topLeft()) * scale_, tileWorld.size() * scale_)
                    .adjusted(0, 0, 0.5, 0.5);
            if (const QImage* img = cachedTile(key)) {
                p.drawImage(target, *img);
            } else {
                drawFromParent(p, key, target);
                // the tiles in view first, then the margin a drag reaches next
                requestTile(key, tileWorld.intersects(visible) ? 1 : 0);
            }
        }
    if (style_ != MapStyle::Satellite) {
        p.setRenderHint(QPainter::Antialiasing);
        renderer_->drawPlaces(p, w, scale_, 12, style_ == MapStyle::Hybrid);
    }
}

void MapView::paintEvent(QPaintEvent*) {
    clampCentre(); // the size may have changed since the last move
    QPainter p(this);
    if (!renderer_) {
        p.fillRect(rect(), style_ == MapStyle::Standard ? kWaterBackground : kImageryBackground);
        return;
    }
    const QRectF w = visibleWorld();
    if (!frameShows(w))
        composeFrame(w);
    // at whole device pixels: an unscaled copy
    const double dpr = devicePixelRatioF();
    const QPointF offset = (frameWorld_.topLeft() - w.topLeft()) * scale_;
    // Example: an offset of −191.3 at ratio 2 is −382.6 device pixels, rounded to −383, so the
    // frame is drawn at −191.5.
    p.drawImage(QPointF(std::round(offset.x() * dpr) / dpr, std::round(offset.y() * dpr) / dpr), frame_);
    if (annotation_)
        drawAnnotation(p, w);
    describe(); // a move may have brought tiles that were drawn already
}

void MapView::drawAnnotation(QPainter& p, const QRectF& w) const {
    const QPointF world = Mercator::project(annotation_->latitude(), annotation_->longitude());
    QPointF at = (world - w.topLeft()) * scale_;
    // Example: a pin at x 0.95 with the centre at 0.05 rounds their difference of 0.9 to 1 and
    // moves the pin one world width left, next to the centre.
    at.setX(at.x() - std::round((world.x() - centre_.x())) * scale_); // the nearer copy of a wrapped world
    const Image pin = Resources::imageNamed("map-pin.png");
    // The pin's bottom centre sits on the point, and the title bubble sits 4 pixels above the pin.
    const QSizeF pinSize(28, 42);
    const QRectF pinRect(at.x() - pinSize.width() / 2, at.y() - pinSize.height(), pinSize.width(),
                         pinSize.height());
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!pin.isNull())
        p.drawImage(pinRect, pin.qimage());
    else {
        p.setBrush(QColor(220, 50, 40));
        p.setPen(QPen(Qt::white, 2));
        p.drawEllipse(at, 8, 8);
    }
    if (!annotation_->title().isEmpty()) {
        QFont f = font();
        f.setPixelSize(13);
        f.setWeight(QFont::DemiBold);
        p.setFont(f);
        const QFontMetricsF fm(f);
        const QString text = fm.elidedText(annotation_->title(), Qt::ElideRight, width() * 0.7);
        const QSizeF box(fm.horizontalAdvance(text) + 20, fm.height() + 10);
        const QRectF bubble(at.x() - box.width() / 2, pinRect.top() - box.height() - 4, box.width(),
                            box.height());
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 60));
        p.drawRoundedRect(bubble.translated(0, 1.5), 9, 9);
        p.setBrush(QColor(255, 255, 255, 240));
        p.drawRoundedRect(bubble, 9, 9);
        p.setPen(QColor(30, 30, 36));
        p.drawText(bubble, Qt::AlignCenter, text);
    }
}

void MapView::zoomAround(QPointF widgetPoint, double factor) {
    if (animation_)
        animation_->stop();
    const QPointF before = visibleWorld().topLeft() + widgetPoint / scale_;
    scale_ *= factor;
    // Clamped before measuring again so that after uses the scale actually kept; clamped once more
    // because the shift can push the view past the world's edge.
    clampCentre();
    const QPointF after = visibleWorld().topLeft() + widgetPoint / scale_;
    centre_ += before - after; // the point under the pointer stays put
    clampCentre();
    update();
}

void MapView::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    // A drag cancels a running fly-in, whose step handler would otherwise overwrite the view.
    if (animation_)
        animation_->stop();
    dragging_ = true;
    dragFrom_ = e->position();
    setCursor(Qt::ClosedHandCursor);
}

void MapView::mouseMoveEvent(QMouseEvent* e) {
    if (!dragging_)
        return;
    // Dividing by the scale turns widget pixels into world units, so the map follows the pointer.
    centre_ -= (e->position() - dragFrom_) / scale_;
    dragFrom_ = e->position();
    clampCentre();
    update();
}

void MapView::mouseReleaseEvent(QMouseEvent*) {
    dragging_ = false;
    setCursor(Qt::OpenHandCursor);
}

void MapView::wheelEvent(QWheelEvent* e) {
    if (!e->pixelDelta().isNull() && !(e->modifiers() & Qt::ControlModifier) && e->angleDelta().y() == 0) {
        // two-finger trackpad scrolling pans
        centre_ -= QPointF(e->pixelDelta()) / scale_;
        clampCentre();
        update();
        return;
    }
    // A standard wheel notch of 120 zooms by 2^(120/480) ≈ 1.19, and four notches double the
    // scale.
    zoomAround(e->position(), std::pow(2.0, e->angleDelta().y() / 480.0));
}

bool MapView::event(QEvent* e) {
    if (e->type() == QEvent::NativeGesture) {
        auto* g = static_cast<QNativeGestureEvent*>(e);
        if (g->gestureType() == Qt::ZoomNativeGesture) {
            zoomAround(mapFromGlobal(g->globalPosition()), 1 + g->value());
            return true;
        }
    } else if (e->type() == QEvent::Gesture) {
        auto* g = static_cast<QGestureEvent*>(e);
        if (auto* pinch = static_cast<QPinchGesture*>(g->gesture(Qt::PinchGesture))) {
            zoomAround(mapFromGlobal(pinch->centerPoint()), pinch->scaleFactor());
            return true;
        }
    }
    return QWidget::event(e);
}

void MapView::resizeEvent(QResizeEvent*) {
    clampCentre();
}
