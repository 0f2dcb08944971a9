/*
 * Keeps a list of overlay items over the picture, paints them bottom first with the active one
 * framed and given its handle and delete button, and turns mouse, wheel, key and touch input into
 * changes of the active item. Mouse presses and single-finger touches both go through pressAt,
 * moveAt and releaseAt, which start a move or handle drag, apply it once past a small slop and
 * report a tap on an item that was already active. Two-finger pinch and rotation scale and turn
 * the active item from the values recorded when the pinch began. When the watched image view moves
 * or resizes, the view follows it and rescales item centres and scales so items keep their place
 * on the picture.
 */
#include "effects/ui/PXOverlayView.h"

#include "effects/PXImageEditorTheme.h"
#include "platform/Resources.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QWheelEvent>
#include <cmath>

namespace {
// Points the pointer must travel from the press before a press becomes a drag, so a slightly shaky
// click still counts as a tap.
constexpr double kMoveSlop = 3;
}

PXOverlayView::PXOverlayView(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::ClickFocus);
    setMouseTracking(false);
    using Phase = PXTouchGestures::Phase;
    touch_.onFinger = [this](QPointF p, Phase phase) {
        if (phase == Phase::Began)
            pressAt(p);
        else if (phase == Phase::Moved)
            moveAt(p);
        else if (phase == Phase::Ended)
            releaseAt();
        else
            endDrag(); // a second finger: the drag so far stays, the pinch takes over
    };
    // On the pinch's start the active item's scale and angle are recorded; later calls scale from
    // that record, so a factor of 1.5 on a start scale of 0.4 gives 0.6, and never less than
    // minScale.
    touch_.onPinch = [this](double scale, bool began) {
        PXOverlayItem* item = activeItem();
        if (!item)
            return;
        if (began) {
            startScale_ = item->scale;
            startArg_ = item->arg;
            return;
        }
        item->scale = std::max(minScale, startScale_ * scale);
        pinched_ = true;
        update();
    };
    touch_.onRotate = [this](double radians, bool began) {
        PXOverlayItem* item = activeItem();
        // The start angle comes from the pinch's start, so a rotation step with no active item, or
        // at its own start, changes nothing.
        if (!item || began)
            return;
        item->arg = startArg_ + radians;
        pinched_ = true;
        update();
    };
    // Reports one onChanged for a whole two-finger gesture, and only if that gesture changed an
    // item.
    touch_.onEnd = [this] {
        if (pinched_ && onChanged)
            onChanged();
        pinched_ = false;
    };
}

void PXOverlayView::dropCallbacks() {
    onGeometryChanged = nullptr;
    onActiveChanged = nullptr;
    onActiveTapped = nullptr;
    onChanged = nullptr;
}

void PXOverlayView::followImageView(QWidget* editor, QWidget* imageView) {
    editor_ = editor;
    imageView_ = imageView;
    imageView->installEventFilter(this);
    // setGeometry works in parent coordinates, so the frame lines up with the image view when
    // editor is this view's parent.
    setGeometry(QRect(imageView->mapTo(editor, QPoint(0, 0)), imageView->size()));
}

bool PXOverlayView::eventFilter(QObject* watched, QEvent* e) {
    if (watched == imageView_ && editor_ && (e->type() == QEvent::Resize || e->type() == QEvent::Move)) {
        const QRect frame(imageView_->mapTo(editor_, QPoint(0, 0)), imageView_->size());
        if (frame != geometry()) {
            if (width() > 0 && frame.width() > 0) {
                // Items are scaled by the ratio of new to old width: going from 300 to 450 points
                // gives k = 1.5, moving a centre at (100, 50) to (150, 75) and a scale of 0.5 to
                // 0.75. A zero old or new width skips the rescale.
                const double k = double(frame.width()) / width();
                for (PXOverlayItem& item : items_) {
                    item.center *= k;
                    item.scale *= k;
                }
            }
            setGeometry(frame);
            if (onGeometryChanged)
                onGeometryChanged();
        }
    }
    // The event is not consumed; the image view still handles its own resize and move.
    return QWidget::eventFilter(watched, e);
}

void PXOverlayView::setBackdrop(const Image& backdrop, double alpha) {
    backdrop_ = backdrop;
    backdropAlpha_ = alpha;
    update();
}

void PXOverlayView::addItem(const PXOverlayItem& item) {
    items_.push_back(item);
    // Clearing active_ first means setActive always sees a change, repaints and reports the new
    // index.
    active_ = -1;
    setActive(int(items_.size()) - 1);
    if (onChanged)
        onChanged();
}

void PXOverlayView::setActive(int index) {
    if (index >= int(items_.size()))
        index = -1;
    if (index == active_)
        return;
    // Moves the chosen item to the end of the list, which is painted last: with [A, B, C],
    // setActive(0) gives [B, C, A] and active index 2.
    if (index >= 0 && index != int(items_.size()) - 1) {
        // the active item comes to the front
        PXOverlayItem item = items_[std::size_t(index)];
        items_.erase(items_.begin() + index);
        items_.push_back(item);
        index = int(items_.size()) - 1;
    }
    active_ = index;
    update();
    if (onActiveChanged)
        onActiveChanged(active_);
}

void PXOverlayView::deleteActive() {
    if (active_ < 0)
        return;
    const int gone = active_;
    items_.erase(items_.begin() + gone);
    // active_ is cleared first so setActive treats the picked successor as a change.
    active_ = -1;
    setActive(PXOverlay::nextActiveAfterDelete(gone, int(items_.size())));
    // When no item is left to pick, setActive(-1) returns early because active_ already is -1, so
    // the change to none is reported here.
    if (active_ < 0 && onActiveChanged)
        onActiveChanged(-1);
    update();
    if (onChanged)
        onChanged();
}

QPointF PXOverlayView::handleCenter() const {
    // Corner 2 carries the handle and corner 0 the delete button, matching the frame drawn in
    // paintEvent; with no active item both give the origin.
    return active_ >= 0 ? items_[std::size_t(active_)].corners()[2] : QPointF();
}

QPointF PXOverlayView::deleteCenter() const {
    return active_ >= 0 ? items_[std::size_t(active_)].corners()[0] : QPointF();
}

int PXOverlayView::itemAt(QPointF p) const {
    // Searches from the end, the topmost item, so overlapping items resolve to the one drawn on
    // top.
    for (int i = int(items_.size()) - 1; i >= 0; --i)
        if (items_[std::size_t(i)].contains(p))
            return i;
    return -1;
}

void PXOverlayView::tapAt(QPointF p) {
    const double r = kControlSide / 2;
    // The delete button is checked before the items, so a click on it removes the active item even
    // where another item lies under it.
    if (active_ >= 0 && QLineF(p, deleteCenter()).length() <= r) {
        deleteActive();
        return;
    }
    const int hit = itemAt(p);
    if (hit < 0)
        return;
    const bool wasActive = hit == active_;
    // The callback runs before setActive, while the tapped item is still at its index.
    if (wasActive && onActiveTapped)
        onActiveTapped();
    setActive(hit);
}

void PXOverlayView::beginDrag(QPointF p) {
    drag_ = Drag::None;
    moved_ = false;
    dragStart_ = p;
    // The handle's hit radius is 4 points wider than the delete button's 16; dragStart_ snaps to
    // the handle's centre so the turn is measured from the exact handle position.
    if (active_ >= 0 && QLineF(p, handleCenter()).length() <= kControlSide / 2 + 4) {
        drag_ = Drag::Handle;
        dragStart_ = handleCenter();
    } else if (const int hit = itemAt(p); hit >= 0) {
        // Recorded before setActive changes active_, so releaseAt can tell a tap on an already
        // active item from one that made it active.
        pressedActive_ = hit == active_;
        setActive(hit);
        drag_ = Drag::Move;
    } else {
        // A press on empty space leaves drag_ at None, and the start values below are not set.
        return;
    }
    const PXOverlayItem& item = items_[std::size_t(active_)];
    startCenter_ = item.center;
    startArg_ = item.arg;
    startScale_ = item.scale;
}

void PXOverlayView::dragTo(QPointF p) {
    if (drag_ == Drag::None || active_ < 0)
        return;
    PXOverlayItem& item = items_[std::size_t(active_)];
    if (drag_ == Drag::Move) {
        // Moves by the pointer's offset from the press, not from the last move, so the item keeps
        // its offset from the pointer.
        item.center = startCenter_ + (p - dragStart_);
    } else {
        const auto turn =
            PXOverlay::turnByHandle(dragStart_, p, item.center, startArg_, startScale_, minScale);
        item.arg = turn.arg;
        item.scale = turn.scale;
    }
    moved_ = true;
    update();
}

void PXOverlayView::endDrag() {
    // Only a drag that actually moved reports onChanged; a plain click does not.
    if (drag_ != Drag::None && moved_ && onChanged)
        onChanged();
    drag_ = Drag::None;
}

void PXOverlayView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!backdrop_.isNull()) {
        QImage img = backdrop_.qimage();
        img.setDevicePixelRatio(1);
        p.setOpacity(backdropAlpha_);
        p.drawImage(QRectF(rect()), img);
        p.setOpacity(1);
    }
    for (const PXOverlayItem& item : items_)
        item.paint(p);
    if (active_ < 0)
        return;
    const auto c = corners(active_);
    QPolygonF frame({c[0], c[1], c[2], c[3]});
    p.setBrush(Qt::NoBrush);
    // The frame is drawn twice, a wide translucent black line under a thin white dashed one, so it
    // shows on light and dark pictures alike.
    p.setPen(QPen(QColor(0, 0, 0, 120), 3));
    p.drawPolygon(frame);
    p.setPen(QPen(Qt::white, 1.2, Qt::DashLine));
    p.drawPolygon(frame);
    // the handle: white with a black rim; the delete button from the resources
    const QPointF h = handleCenter();
    // The handle is 70% of the control side, a radius of 11.2 points, with its rim scaled the same
    // way.
    const double r = kControlSide / 2 * 0.7;
    p.setPen(QPen(Qt::black, 5 * 0.7));
    p.setBrush(Qt::white);
    p.drawEllipse(h, r, r);
    // Loaded once for all overlay views; when the resource is missing, a red circle inset by 4
    // points is drawn in its place.
    static const Image del = Resources::imageNamed(QStringLiteral("btn_delete.png"));
    const QPointF d = deleteCenter();
    const QRectF dr(d.x() - kControlSide / 2, d.y() - kControlSide / 2, kControlSide, kControlSide);
    if (!del.isNull()) {
        QImage img = del.qimage();
        img.setDevicePixelRatio(1);
        p.drawImage(dr, img);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(226, 62, 70));
        p.drawEllipse(dr.adjusted(4, 4, -4, -4));
    }
}

std::vector<QPointF> PXOverlayView::corners(int index) const {
    return items_[std::size_t(index)].corners();
}

bool PXOverlayView::pressAt(QPointF p) {
    setFocus();
    // The same delete test as tapAt, so on a press the button wins over any item underneath.
    if (active_ >= 0 && QLineF(p, deleteCenter()).length() <= kControlSide / 2) {
        deleteActive();
        return true;
    }
    pressedActive_ = false;
    beginDrag(p);
    // False means nothing was hit, which mousePressEvent uses to let the click through.
    return drag_ != Drag::None;
}

void PXOverlayView::moveAt(QPointF p) {
    // Until the pointer leaves a 3-point radius around the press nothing moves; once moved, every
    // later move drags.
    if (drag_ != Drag::None && (moved_ || QLineF(p, dragStart_).length() > kMoveSlop))
        dragTo(p);
}

void PXOverlayView::releaseAt() {
    // A move press released without passing the slop is a tap; wasActive is read before endDrag
    // resets the drag.
    const bool tap = drag_ == Drag::Move && !moved_;
    const bool wasActive = pressedActive_;
    endDrag();
    if (tap && wasActive && onActiveTapped)
        onActiveTapped();
}

void PXOverlayView::mousePressEvent(QMouseEvent* e) {
    // An ignored press propagates to the parent widget, so clicks beside every item reach the
    // tool.
    if (!pressAt(e->position()))
        e->ignore();
}

void PXOverlayView::mouseMoveEvent(QMouseEvent* e) {
    moveAt(e->position());
}

void PXOverlayView::mouseReleaseEvent(QMouseEvent*) {
    releaseAt();
}

bool PXOverlayView::event(QEvent* e) {
    // When touch_ takes the event, the base handling, and with it the mouse handlers, is skipped.
    return touch_.handle(e) || QWidget::event(e);
}

void PXOverlayView::mouseDoubleClickEvent(QMouseEvent* e) {
    if (itemAt(e->position()) == active_ && active_ >= 0 && onActiveTapped)
        onActiveTapped();
}

void PXOverlayView::wheelEvent(QWheelEvent* e) {
    if (active_ < 0) {
        e->ignore();
        return;
    }
    PXOverlayItem& item = items_[std::size_t(active_)];
    // One standard wheel notch is 120 units, so each notch multiplies the scale by 1.1 or, with
    // Shift, turns the item 5 degrees.
    const double steps = e->angleDelta().y() / 120.0;
    if (e->modifiers() & Qt::ShiftModifier)
        item.arg += steps * M_PI / 36; // 5 degrees a step
    else
        item.scale = std::max(minScale, item.scale * std::pow(1.1, steps));
    update();
    if (onChanged)
        onChanged();
}

void PXOverlayView::keyPressEvent(QKeyEvent* e) {
    // The view takes focus on a press, so Delete and Backspace act on the item last worked on.
    if ((e->key() == Qt::Key_Delete || e->key() == Qt::Key_Backspace) && active_ >= 0) {
        deleteActive();
        return;
    }
    QWidget::keyPressEvent(e);
}
