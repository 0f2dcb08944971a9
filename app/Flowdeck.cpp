/*
 * A 3D carousel of picture cards. FlowdeckModel keeps the scroll position, motion and per-item
 * transforms in points, and the widget converts pixels with scale_. A 16 ms timer steps the model
 * while the model asks for motion and the widget is visible. Live items sit in items_, keyed by
 * index and filled by the data source, and items that leave the view wait in pool_. Each item is
 * drawn once into a cached card (shadow, picture, optional border), then mapped onto its projected
 * quad in a cached layer. Mouse, wheel and key input becomes model calls, and model callbacks are
 * passed on to the delegate.
 */
#include "app/Flowdeck.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {
// The item container's side; pictureRect shifts the thumbnail frame by half of it, so pictures are
// placed about the container's centre.
constexpr double kItemViewSide = 300;
constexpr double kBorderWidth = 2;
constexpr double kCornerRadius = 5;
constexpr int kFrameMs = 16;            // about 60 frames a second
constexpr double kClickSlop = 6;        // pixels a click may wander before it is a drag
constexpr double kVelocityWindow = 0.1; // seconds of moves that give the release velocity
// A trackpad scroll that stops for this long snaps to the nearest item in settleWheel.
constexpr int kWheelSettleMs = 160;
constexpr double kCardPixelsPerPoint = 2.0; // cards are drawn sharp on high-density screens too
constexpr double kShadowMargin = 16;        // points around a card for its shadow
} // namespace

Flowdeck::Flowdeck(bool pad, QWidget* parent) : QWidget(parent), model_(pad) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setMouseTracking(false);
    clock_.start();
    timer_.setInterval(kFrameMs);
    timer_.setTimerType(Qt::PreciseTimer);
    // Each tick moves the model to the current time and marks the layer for a rebuild.
    connect(&timer_, &QTimer::timeout, this, [this] {
        model_.step(now());
        redraw();
    });
    wheelSettle_.setSingleShot(true);
    wheelSettle_.setInterval(kWheelSettleMs);
    connect(&wheelSettle_, &QTimer::timeout, this, [this] { settleWheel(); });
    // The model asks for placing when its visible set changes, and turns the clock on and off
    // through timerWanted.
    model_.itemsNeedPlacing = [this] { placeItems(); };
    model_.depthOrderChanged = [this] { redraw(); };
    model_.timerWanted = [this](bool on) { timerWanted(on); };
    model_.carouselCurrentItemIndexDidChange = [this] {
        if (delegate_)
            delegate_->carouselCurrentItemIndexDidChange(*this);
    };
    model_.carouselDidScroll = [this] {
        if (delegate_)
            delegate_->carouselDidScroll(*this);
    };
    model_.carouselDidEndScrollingAnimation = [this] {
        if (delegate_)
            delegate_->carouselDidEndScrollingAnimation(*this);
    };
}

Flowdeck::~Flowdeck() {
    model_ = FlowdeckModel(model_.pad()); // no callbacks into a half-destroyed widget
}

double Flowdeck::now() const {
    // Seconds since construction, the one time base every model call receives.
    return clock_.nsecsElapsed() / 1e9;
}

QRectF Flowdeck::thumbnailFrame(bool pad) {
    // Frames in points relative to the container's top-left. For example, the phone frame is 333
    // square, starting 15 points left of the container.
    return pad ? QRectF(-53, 0, 410, 410) : QRectF(-15, 0, 333, 333);
}

void Flowdeck::setDataSource(FlowdeckDataSource* source) {
    source_ = source;
    reloadData();
}

void Flowdeck::setPointScale(double scale) {
    // A scale that is not positive falls back to 1, so the divisions never divide by zero. At
    // scale 2, an 800-pixel-wide widget gives 400 points of bounds.
    scale_ = scale > 0 ? scale : 1.0;
    model_.setBoundsSize(QSizeF(width() / scale_, height() / scale_));
    redraw();
}

void Flowdeck::reloadData() {
    for (auto& [index, item] : items_)
        pool_.push_back(std::move(item));
    items_.clear();
    pool_.clear();
    model_.setNumberOfItems(source_ ? source_->numberOfItemsInCarousel(*this) : 0);
    model_.setBoundsSize(QSizeF(width() / scale_, height() / scale_));
    model_.layOutItemViews(now());
    redraw();
}

void Flowdeck::reloadItemAtIndex(int index) {
    auto it = items_.find(index);
    if (it == items_.end() || !source_)
        return;
    // Clearing the card makes cardFor rebuild it from the picture the source fills in again.
    it->second->card = QPixmap();
    source_->carouselPopulateItem(*this, index, *it->second);
    redraw();
}

void Flowdeck::scrollToItemAtIndex(int index, bool animated) {
    model_.scrollToItemAtIndex(index, animated, now());
    redraw();
}

std::vector<int> Flowdeck::indexesForVisibleItems() const {
    std::vector<int> out;
    for (const auto& [index, item] : items_)
        out.push_back(index);
    return out;
}

const FlowdeckItem* Flowdeck::itemAtIndex(int index) const {
    auto it = items_.find(index);
    return it == items_.end() ? nullptr : it->second.get();
}

void Flowdeck::placeItems() {
    if (!source_)
        return;
    const std::vector<int> wanted = model_.indexesForVisibleItems();
    // Items the model no longer lists move to the pool; erase returns the next iterator, so the
    // loop steps only when nothing was removed.
    for (auto it = items_.begin(); it != items_.end();) {
        if (std::find(wanted.begin(), wanted.end(), it->first) == wanted.end()) {
            pool_.push_back(std::move(it->second));
            it = items_.erase(it);
        } else {
            ++it;
        }
    }
    for (int index : wanted) {
        if (items_.count(index))
            continue;
        std::unique_ptr<FlowdeckItem> item;
        if (!pool_.empty()) {
            item = std::move(pool_.back());
            pool_.pop_back();
            // A pooled card still shows its previous picture, so it is cleared before the source
            // fills the item.
            item->card = QPixmap();
        } else {
            item = std::make_unique<FlowdeckItem>();
        }
        source_->carouselPopulateItem(*this, index, *item);
        items_[index] = std::move(item);
    }
    redraw();
}

// The picture fitted into the thumbnail frame (aspect kept), around the container's centre.
QRectF Flowdeck::pictureRect(const FlowdeckItem& item) const {
    const QRectF view = thumbnailFrame(model_.pad()).translated(-kItemViewSide / 2, -kItemViewSide / 2);
    if (item.image.isNull() || item.image.width() <= 0 || item.image.height() <= 0)
        return view;
    const float iw = float(item.image.width()), ih = float(item.image.height());
    // The larger ratio wins, so the picture fits inside the frame. On a phone the shifted frame is
    // (-165, -150, 333, 333); a 666×333 image gives s = 2, so it becomes 333×166.5 at y = -150 +
    // 83.25 = -66.75.
    const float s = std::max(iw / float(view.width()), ih / float(view.height()));
    return QRectF(view.x() + (view.width() - iw / s) * 0.5f, view.y() + (view.height() - ih / s) * 0.5f,
                  iw / s, ih / s);
}

const QPixmap& Flowdeck::cardFor(FlowdeckItem& item) const {
    if (!item.card.isNull())
        return item.card;
    const QRectF rect = pictureRect(item);
    const double k = kCardPixelsPerPoint;
    // The card adds the shadow margin on every side, at 2 pixels per point; a 333×166.5 picture
    // gives a 730×397 card.
    const QSize size(int(std::ceil((rect.width() + 2 * kShadowMargin) * k)),
                     int(std::ceil((rect.height() + 2 * kShadowMargin) * k)));
    QImage card(size, QImage::Format_ARGB32_Premultiplied);
    card.fill(Qt::transparent);
    QPainter p(&card);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.scale(k, k);
    const QRectF face(kShadowMargin, kShadowMargin, rect.width(), rect.height());
    // A soft shadow below the card: offset (0, 5), about 9 points of blur at 0.3.
    p.setPen(Qt::NoPen);
    // Nine rounded rectangles, from the widest (i = 9) to the narrowest, are stacked. Their alpha
    // grows as they shrink: 1 at i = 9 and 15 at i = 1, so the centre builds up the darkest.
    for (int i = 9; i >= 1; --i) {
        p.setBrush(QColor(0, 0, 0, int(255 * 0.3 / 9 * (10 - i) / 5.0)));
        p.drawRoundedRect(face.translated(0, 5).adjusted(-i * 0.8, -i * 0.5, i * 0.8, i * 0.9),
                          kCornerRadius + i, kCornerRadius + i);
    }
    QPainterPath clip;
    // Unbordered cards keep square corners and no white backing.
    clip.addRoundedRect(face, item.bordered ? kCornerRadius : 0, item.bordered ? kCornerRadius : 0);
    if (item.bordered) {
        p.fillPath(clip, Qt::white);
    }
    p.save();
    p.setClipPath(clip);
    if (!item.image.isNull())
        p.drawImage(face, item.image);
    p.restore();
    if (item.bordered) {
        p.setPen(QPen(Qt::white, kBorderWidth));
        p.setBrush(Qt::NoBrush);
        // The pen is inset by half its width so the whole stroke lies inside the face.
        p.drawRoundedRect(
            face.adjusted(kBorderWidth / 2, kBorderWidth / 2, -kBorderWidth / 2, -kBorderWidth / 2),
            kCornerRadius, kCornerRadius);
    }
    p.end();
    item.card = QPixmap::fromImage(std::move(card));
    return item.card;
}

QPolygonF Flowdeck::quadForItem(int index) const {
    auto it = items_.find(index);
    if (it == items_.end())
        return {};
    const QRectF r = pictureRect(*it->second);
    // The picture's corners pass through the item's 3D transform at its current offset, are
    // shifted by the item centre in points, then scaled to pixels. An item that is not live gives
    // an empty polygon.
    const Transform3D t = model_.itemTransformForOffset(model_.offsetForItemAtIndex(index));
    const QPointF centre = model_.itemCentre();
    QPolygonF quad;
    for (const QPointF corner : {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()})
        quad << (t.project(corner) + centre) * scale_;
    return quad;
}

int Flowdeck::indexOfItemAtPoint(QPointF p) const {
    std::vector<int> order = model_.depthSorted(indexesForVisibleItems());
    // Walking the back-to-front order in reverse means the frontmost card under the point wins; -1
    // means no card is hit.
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (quadForItem(*it).containsPoint(p, Qt::OddEvenFill))
            return *it;
    return -1;
}

void Flowdeck::redraw() {
    // Only marks the layer; paintEvent rebuilds it once, however many redraws came first.
    layerDirty_ = true;
    update();
}

void Flowdeck::paintEvent(QPaintEvent*) {
    // The gallery repaints under the cards at every frame of its film; the cards are drawn again
    // only when they moved or changed.
    const double dpr = devicePixelRatioF();
    const QSize size((QSizeF(this->size()) * dpr).toSize());
    // The layer is also rebuilt when the widget size or pixel ratio changed, since the old image
    // no longer matches.
    if (layerDirty_ || layer_.size() != size || layer_.devicePixelRatio() != dpr) {
        layer_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
        layer_.setDevicePixelRatio(dpr);
        layer_.fill(Qt::transparent);
        QPainter p(&layer_);
        paintCards(p);
        layerDirty_ = false;
    }
    QPainter(this).drawImage(0, 0, layer_);
}

void Flowdeck::paintCards(QPainter& p) {
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    // Back to front, so nearer cards cover farther ones.
    for (int index : model_.depthSorted(indexesForVisibleItems())) {
        FlowdeckItem& item = *items_.at(index);
        const QPixmap& card = cardFor(item);
        const QPolygonF quad = quadForItem(index);
        const double k = kCardPixelsPerPoint;
        const QRectF r = pictureRect(item);
        // The picture's face inside the card, past the shadow margin. Mapping it onto the quad and
        // drawing the whole card at the origin carries the shadow along with the same transform.
        const QRectF source(kShadowMargin * k, kShadowMargin * k, r.width() * k, r.height() * k);
        QTransform toQuad;
        const QPolygonF corners{source.topLeft(), source.topRight(), source.bottomRight(),
                                source.bottomLeft()};
        // Items with no quad, or corners that cannot be mapped, are skipped.
        if (quad.size() != 4 || !QTransform::quadToQuad(corners, quad, toQuad))
            continue;
        p.setTransform(toQuad);
        p.setOpacity(model_.itemAlpha(model_.offsetForItemAtIndex(index)));
        p.drawPixmap(0, 0, card);
    }
}

void Flowdeck::resizeEvent(QResizeEvent*) {
    layerDirty_ = true;
    model_.setBoundsSize(QSizeF(width() / scale_, height() / scale_));
    // No redraw call here: the layer is marked dirty, and Qt repaints a resized widget.
    model_.layOutItemViews(now());
}

void Flowdeck::showEvent(QShowEvent*) {
    timerWanted(true); // placed on screen: the motion clock runs
}

void Flowdeck::hideEvent(QHideEvent*) {
    timer_.stop();
}

void Flowdeck::timerWanted(bool on) {
    // A start request while hidden is dropped; showEvent starts the clock again once the widget is
    // on screen.
    if (on && isVisible() && !timer_.isActive())
        timer_.start();
    else if (!on)
        timer_.stop();
}

void Flowdeck::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    if (delegate_)
        delegate_->carouselTouchBegan(*this);
    model_.touchBegan();
    pressed_ = true;
    dragStarted_ = false;
    pressPos_ = e->position();
    recent_.clear();
    // recent_ holds (time, x) samples, from which the release velocity is taken.
    recent_.push_back({now(), e->position().x()});
}

void Flowdeck::mouseMoveEvent(QMouseEvent* e) {
    if (!pressed_)
        return;
    const QPointF d = e->position() - pressPos_;
    if (!dragStarted_) {
        // A drag starts only when it is at least as horizontal as vertical.
        if (std::hypot(d.x(), d.y()) < kClickSlop || std::fabs(d.x()) < std::fabs(d.y()))
            return;
        dragStarted_ = true;
        model_.dragBegan(d.x() / scale_, now());
    }
    const double t = now();
    recent_.push_back({t, e->position().x()});
    // Samples older than 0.1 s are dropped, but two are always kept. Moving 60 pixels in 0.05 s at
    // scale 2 gives 600 points a second.
    while (recent_.size() > 2 && t - recent_.front().first > kVelocityWindow)
        recent_.erase(recent_.begin());
    const double span = recent_.back().first - recent_.front().first;
    const double velocity = span > 0 ? (recent_.back().second - recent_.front().second) / span / scale_ : 0;
    model_.dragChanged(d.x() / scale_, velocity, t);
    redraw();
}

void Flowdeck::mouseReleaseEvent(QMouseEvent* e) {
    if (!pressed_ || e->button() != Qt::LeftButton)
        return;
    pressed_ = false;
    if (dragStarted_) {
        // A pause before letting go means no flick.
        if (!recent_.empty() && now() - recent_.back().first > kVelocityWindow)
            model_.dragChanged(model_.dragging() ? (e->position().x() - pressPos_.x()) / scale_ : 0, 0,
                               now());
        model_.dragEnded(now());
        redraw();
        return;
    }
    const int index = indexOfItemAtPoint(e->position());
    if (index < 0) {
        // A click on empty space is still passed to the model, as index -1.
        model_.tapOnItem(-1, now());
        return;
    }
    select(index);
}

void Flowdeck::select(int index) {
    // A delegate veto stops the model from hearing of the tap too.
    if (delegate_ && !delegate_->carouselShouldSelectItemAtIndex(*this, index))
        return;
    model_.tapOnItem(index, now());
    if (delegate_)
        delegate_->carouselDidSelectItemAtIndex(*this, index);
}

void Flowdeck::wheelEvent(QWheelEvent* e) {
    model_.touchBegan();
    const QPoint pixels = e->pixelDelta();
    if (!pixels.isNull()) {
        // A trackpad: the content follows the fingers, then settles on an item.
        const double dx = std::abs(pixels.x()) >= std::abs(pixels.y()) ? pixels.x() : pixels.y();
        model_.setScrollOffset(
            model_.scrollOffset() - dx / scale_ * model_.offsetMultiplier / model_.itemWidth, now());
        // Restarting the single-shot timer on each event means the snap comes 160 ms after the
        // last event.
        wheelSettle_.start();
    } else {
        // A wheel: one notch, one item.
        const QPoint angle = e->angleDelta();
        // Angle deltas build up in units of 120 per notch, and the remainder is kept, so a wheel
        // sending 40 moves one item every third event; positive values step back.
        wheelPixels_ += std::abs(angle.x()) > std::abs(angle.y()) ? angle.x() : angle.y();
        while (std::fabs(wheelPixels_) >= 120) {
            const int step = wheelPixels_ > 0 ? -1 : 1;
            wheelPixels_ += step * 120;
            const int target = model_.clampedIndex(model_.currentItemIndex() + step);
            model_.scrollToItemAtIndex(target, true, now());
        }
    }
    redraw();
    e->accept();
}

void Flowdeck::settleWheel() {
    // The snap happens only when no drag, scroll animation or deceleration is running.
    if (!model_.dragging() && !model_.scrolling() && !model_.decelerating())
        model_.scrollToItemAtIndex(model_.currentItemIndex(), true, now());
}

void Flowdeck::keyPressEvent(QKeyEvent* e) {
    const int current = model_.currentItemIndex();
    // Arrow keys step from the index being scrolled to, so repeated presses keep going during an
    // animation.
    const int target = model_.targetItemIndex();
    switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        model_.scrollToItemAtIndex(model_.clampedIndex(target - 1), true, now());
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        model_.scrollToItemAtIndex(model_.clampedIndex(target + 1), true, now());
        break;
    case Qt::Key_Home:
        model_.scrollToItemAtIndex(0, true, now());
        break;
    case Qt::Key_End:
        model_.scrollToItemAtIndex(model_.clampedIndex(model_.numberOfItems() - 1), true, now());
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Selects only when there is a current item.
        if (current >= 0)
            select(current);
        break;
    default:
        // Other keys go to the base class, and the layer is not marked.
        QWidget::keyPressEvent(e);
        return;
    }
    redraw();
}
