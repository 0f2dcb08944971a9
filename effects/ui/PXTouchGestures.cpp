/*
 * Turns raw touch events into the gesture callbacks the header describes. Each event collects the
 * points still down, sorted by id, and takes one branch: it tracks an active two-finger pair, or
 * starts a pair when a second finger lands, or reports one finger through onFinger when that is
 * set, or else runs the tap and drag slop logic that feeds onDrag. spent_ shuts out every
 * single-finger branch until the sequence ends. At TouchEnd, or when no finger is left down,
 * reset() clears the state and onEnd fires if anything was under way.
 */
#include "effects/ui/PXTouchGestures.h"

#include <QtGui/QTouchEvent>
#include <QtWidgets/QWidget>
#include <algorithm>
#include <cmath>
#include <vector>

PXTouchGestures::PXTouchGestures(QWidget* widget) {
    // Without this attribute Qt delivers no touch events to the widget, and handle() would never
    // see one.
    widget->setAttribute(Qt::WA_AcceptTouchEvents);
}

void PXTouchGestures::reset() {
    pending_ = dragging_ = twoFingers_ = spent_ = fingerDown_ = false;
    idA_ = idB_ = -1;
}

bool PXTouchGestures::handle(QEvent* e) {
    const QEvent::Type type = e->type();
    if (type == QEvent::TouchCancel) {
        // Read before reset(), which clears every flag this depends on.
        const bool active = pending_ || dragging_ || spent_ || fingerDown_;
        if (fingerDown_ && onFinger)
            onFinger(start_, Phase::Cancelled);
        reset();
        if (active && onEnd)
            onEnd();
        e->accept();
        return true;
    }
    if (type != QEvent::TouchBegin && type != QEvent::TouchUpdate && type != QEvent::TouchEnd)
        return false;
    auto* te = static_cast<QTouchEvent*>(e);
    // Accepting here is what stops Qt from making mouse events out of the touch.
    te->accept();

    std::vector<const QEventPoint*> down;
    for (const QEventPoint& p : te->points())
        if (p.state() != QEventPoint::Released)
            down.push_back(&p);
    // Sorting by id keeps the same two fingers as A and B from one event to the next, whatever
    // order Qt lists them in.
    std::sort(down.begin(), down.end(), [](auto* a, auto* b) { return a->id() < b->id(); });
    auto find = [&](int id) -> const QEventPoint* {
        for (auto* p : down)
            if (p->id() == id)
                return p;
        return nullptr;
    };

    if (twoFingers_) {
        const QEventPoint* a = find(idA_);
        const QEventPoint* b = find(idB_);
        if (a && b) {
            const QPointF d0 = b0_ - a0_, d = b->position() - a->position();
            const double len0 = std::hypot(d0.x(), d0.y());
            // Guards the division below: two fingers that landed on the same spot give no base
            // distance.
            if (len0 > 0) {
                // Worked example: the line starts pointing right (0) and now points down the
                // screen (+y), so turn is +π/2, clockwise. If it went from 170° to −170°, the raw
                // −340° is folded to +20°.
                double turn = std::atan2(d.y(), d.x()) - std::atan2(d0.y(), d0.x());
                // the shorter way round: a turn past half a circle is the other way
                if (turn > M_PI)
                    turn -= 2 * M_PI;
                else if (turn < -M_PI)
                    turn += 2 * M_PI;
                // The scale is the current distance over the starting one: fingers 100 points
                // apart that are now 150 apart give 1.5.
                if (onPinch)
                    onPinch(std::hypot(d.x(), d.y()) / len0, false);
                if (onRotate)
                    onRotate(turn, false);
            }
        } else {
            twoFingers_ = false; // one of the pair lifted: the gesture is over
        }
    } else if (down.size() >= 2 && !spent_) {
        // The single finger onFinger was tracking is withdrawn before the pair takes over.
        if (fingerDown_ && onFinger)
            onFinger(down[0]->position(), Phase::Cancelled);
        twoFingers_ = spent_ = true;
        pending_ = dragging_ = fingerDown_ = false;
        idA_ = down[0]->id();
        idB_ = down[1]->id();
        a0_ = down[0]->position();
        b0_ = down[1]->position();
        // Began calls carry the neutral values, scale 1 and turn 0.
        if (onPinch)
            onPinch(1, true);
        if (onRotate)
            onRotate(0, true);
    } else if (onFinger && !spent_ && (down.size() == 1 || fingerDown_)) {
        // When no finger is down, the released point gives the lift position.
        const QPointF p = down.empty() ? te->points().first().position() : down[0]->position();
        if (down.empty()) {
            fingerDown_ = false;
            onFinger(p, Phase::Ended);
        } else if (!fingerDown_) {
            fingerDown_ = true;
            start_ = p;
            onFinger(p, Phase::Began);
        } else {
            onFinger(p, Phase::Moved);
        }
        // Marks the sequence active, so that onEnd fires when it ends.
        dragging_ = true; // so the end is reported
    } else if (down.size() == 1 && !spent_) {
        const QPointF p = down[0]->position();
        if (!pending_ && !dragging_) {
            pending_ = true;
            start_ = p;
        } else if (pending_ && std::hypot(p.x() - start_.x(), p.y() - start_.y()) > kSlop) {
            pending_ = false;
            dragging_ = true;
        }
        if (dragging_ && onDrag)
            onDrag(p);
    } else if (down.empty() && pending_ && !te->points().isEmpty()) {
        // a tap: the finger lifted close to where it landed
        if (onDrag)
            onDrag(te->points().first().position());
    }

    // Either sign ends the sequence, so a lost TouchEnd still resets once every finger is up.
    if (type == QEvent::TouchEnd || down.empty()) {
        const bool active = pending_ || dragging_ || spent_;
        reset();
        if (active && onEnd)
            onEnd();
    }
    return true;
}
