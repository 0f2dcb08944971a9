/*
 * Shows a root View scaled to fit the widget and routes pointer input. Views report changed areas
 * in root points through the display hook; displayChanged maps them to widget pixels and collects
 * them in pending_, and a single-shot timer turns them into at most one update per
 * kFrameMilliseconds, which paintEvent draws rectangle by rectangle over a checkerboard. Mouse
 * input goes first to view navigation (pan, turn, colour pick), then to the gesture responder
 * while it is active; otherwise mouse, tablet and touch become Touch values for the responder,
 * with down_ marking the one contact followed. The tool outline follows hover_ and is redrawn only
 * in the rectangles it covers.
 */
#include "platform/ui/CanvasWidget.h"

#include <QtCore/QDateTime>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QNativeGestureEvent>
#include <QtGui/QPainter>
#include <QtGui/QTabletEvent>
#include <QtGui/QTouchEvent>
#include <QtGui/QWheelEvent>
#include <algorithm>
#include <cmath>

CanvasWidget::CanvasWidget(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_AcceptTouchEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true); // for the tool's outline
    // Single shot: displayChanged arms it only when it is idle, so a burst of changes yields one
    // frame.
    frameTimer_.setSingleShot(true);
    connect(&frameTimer_, &QTimer::timeout, this, [this] { drawPendingFrame(); });
    // A 16-pixel tile of 8-pixel squares, alternating light grey and white, used as a brush behind
    // the design.
    checker_ = QImage(16, 16, QImage::Format_RGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            checker_.setPixel(x, y, ((x / 8 + y / 8) % 2) ? qRgb(204, 204, 204) : qRgb(255, 255, 255));
}

void CanvasWidget::setRootView(std::shared_ptr<View> root) {
    // Detaching the old root's hook so it no longer calls into this widget.
    if (root_)
        root_->setDisplayHook(nullptr);
    root_ = std::move(root);
    if (root_)
        root_->setDisplayHook([this](const QRectF& area) { displayChanged(area); });
    update();
}

QTransform CanvasWidget::rootToWidget() const {
    // Without a root or with empty bounds the identity is returned, so widget pixels and root
    // points coincide.
    if (!root_ || root_->bounds().isEmpty())
        return {};
    const QSizeF s = root_->bounds().size();
    // Uniform scale that fits the whole root. Example: root 1000x500 in an 800x600 widget gives k
    // = min(0.8, 1.2) = 0.8, ox = 0, oy = round((600 - 400) / 2) = 100.
    const double k = std::min(width() / s.width(), height() / s.height());
    // Whole pixels at the edge keep the design's pixel grid on the screen's, so thin lines stay sharp.
    const double ox = std::round((width() - s.width() * k) / 2),
                 oy = std::round((height() - s.height() * k) / 2);
    return QTransform(k, 0, 0, k, ox, oy);
}

QPointF CanvasWidget::widgetToRoot(QPointF p) const {
    return rootToWidget().inverted().map(p);
}

void CanvasWidget::displayChanged(const QRectF& rootArea) {
    // Replaces rather than adds: with partial repaint off, or an empty area, the whole widget
    // becomes pending.
    if (!partial_ || rootArea.isEmpty())
        pending_ = QRegion(rect());
    else // two pixels more for the smoothing of the scaled layers
        pending_ += rootToWidget().mapRect(rootArea).toAlignedRect().adjusted(-2, -2, 2, 2) & rect();
    // A frame already scheduled will also draw this change.
    if (frameTimer_.isActive())
        return;
    // Waits only what is left of the frame since the last paint: a paint 10 ms ago gives a 6 ms
    // timer; no paint yet, or one over 16 ms ago, gives 0.
    const qint64 since = sinceFrame_.isValid() ? sinceFrame_.elapsed() : kFrameMilliseconds;
    frameTimer_.start(int(std::max<qint64>(0, kFrameMilliseconds - since)));
}

namespace {
// The changes of one frame as the area to repaint. The painter draws scaled images quickly only
// through a rectangular clip, and the changes of a move mostly overlap those of the move before
// (a rectangle made of a few strips): one rectangle around them all when it adds little.
QRegion frameRegion(const QRegion& changed) {
    if (changed.rectCount() <= 1)
        return changed;
    const QRect box = changed.boundingRect();
    qint64 area = 0;
    // The rectangles of a QRegion do not overlap, so this sum is the region's exact area.
    for (const QRect& r : changed)
        area += qint64(r.width()) * r.height();
    // Example: two overlapping 100x10 strips forming a 100x20 box have area 2000, box 2000 <=
    // 4000, so the box is used; two 10x10 squares at opposite corners of a 100x100 box have area
    // 200, box 10000 > 400, so the region stays.
    return qint64(box.width()) * box.height() <= 2 * area ? QRegion(box) : changed;
}
} // namespace

void CanvasWidget::drawPendingFrame() {
    if (pending_.isEmpty())
        return;
    // Clearing after scheduling lets changes reported from now on start a new frame.
    update(frameRegion(pending_));
    pending_ = QRegion();
}

void CanvasWidget::paintPendingNow() {
    // The timer is stopped because whatever it would draw is painted synchronously here.
    frameTimer_.stop();
    if (pending_.isEmpty())
        return;
    repaint(frameRegion(pending_));
    pending_ = QRegion();
}

void CanvasWidget::paintEvent(QPaintEvent* event) {
    // Marks the frame start that displayChanged measures its wait from.
    sinceFrame_.restart();
    QPainter p(this);
    // Rectangle by rectangle: views draw only what lies in the clip (the layer stack asks the
    // painter for it), and a rectangular clip keeps the painter on its fast paths.
    const QRect design = root_ ? rootToWidget().mapRect(root_->bounds()).toAlignedRect() : QRect();
    for (const QRect& r : event->region()) {
        p.save();
        p.setClipRect(r);
        // The margin around the design; the design itself is covered by the checkerboard.
        if (!design.contains(r))
            for (const QRect& m : QRegion(r) - design)
                p.fillRect(m, QColor(40, 40, 40));
        if (root_) {
            // Narrowed to the design, so the checkerboard and the views stay inside it.
            p.setClipRect(r.intersected(design));
            p.setRenderHint(QPainter::SmoothPixmapTransform, smooth_);
            p.setTransform(rootToWidget());
            p.fillRect(root_->bounds(), QBrush(checker_));
            root_->renderContentAndSubviews(p);
        }
        p.restore();
    }
    // The outline shows only while hovering, with navigation set, no navigation drag and no
    // gesture mode.
    if (hover_ && navigation_ && navigating_ == Navigating::None && !gesturing()) {
        const QPainterPath outline = navigation_->toolOutline();
        if (!outline.isEmpty()) {
            const double k = rootToWidget().m11();
            // The outline's root units are scaled by k but not rotated, and placed at the
            // pointer's widget position.
            QTransform t = QTransform::fromScale(k, k) * QTransform::fromTranslate(hover_->x(), hover_->y());
            const QPainterPath shown = t.map(outline);
            p.setRenderHint(QPainter::Antialiasing);
            // outlineArea_ is in root points; when empty the whole root bounds are used.
            p.setClipRect(rootToWidget().mapRect(outlineArea_.isEmpty() ? root_->bounds() : outlineArea_));
            // Dark under light, so it shows on any colour.
            p.strokePath(shown, QPen(QColor(0, 0, 0, 150), 3));
            p.strokePath(shown, QPen(QColor(255, 255, 255, 230), 1.2));
        }
    }
}

QRect CanvasWidget::outlineRect(QPointF at) const {
    if (!navigation_)
        return {};
    const QPainterPath outline = navigation_->toolOutline();
    if (outline.isEmpty())
        return {};
    const double k = rootToWidget().m11();
    const QRectF r = QTransform::fromScale(k, k).mapRect(outline.boundingRect()).translated(at);
    // Same scale and placement as in paintEvent; the 3-pixel margin covers the wide dark stroke
    // drawn along the path.
    return r.toAlignedRect().adjusted(-3, -3, 3, 3);
}

void CanvasWidget::moveOutline(std::optional<QPointF> to) {
    hover_ = to;
    const QRect now = to ? outlineRect(*to) : QRect();
    // hover_ is stored first, so an unchanged rectangle still leaves the position current for the
    // next paint.
    if (now == outlineDrawn_)
        return;
    // Both the old and the new rectangle are repainted, so the old outline is erased.
    update(QRegion(outlineDrawn_) + now);
    outlineDrawn_ = now;
}

void CanvasWidget::leaveEvent(QEvent* e) {
    moveOutline(std::nullopt);
    QWidget::leaveEvent(e);
}

void CanvasWidget::deliver(Phase phase, QPointF widgetPos, double pressure) {
    if (!responder_ || !root_)
        return;
    const QPointF pos = widgetToRoot(widgetPos);
    // A Began touch has its previous position equal to its own; later phases use the last
    // delivered root position.
    const QPointF prev = phase == Phase::Began ? pos : last_;
    last_ = pos;
    const TouchSet touches{Touch(pos, prev, pressure)};
    switch (phase) {
    case Phase::Began:
        responder_->touchesBegan(touches);
        break;
    case Phase::Moved:
        responder_->touchesMoved(touches);
        break;
    case Phase::Ended:
        responder_->touchesEnded(touches);
        break;
    case Phase::Cancelled:
        responder_->touchesCancelled(touches);
        break;
    }
}

void CanvasWidget::panTo(QPointF widgetPos, bool ended) {
    const QPointF pos = widgetToRoot(widgetPos);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const QPointF delta = pos - panLast_;
    // Root points per second: a delta of (5, 0) over 20 ms gives (250, 0). The same millisecond or
    // no movement keeps the previous velocity.
    if (now > panTime_ && !delta.isNull())
        panVelocity_ = delta * (1000.0 / double(now - panTime_));
    panLast_ = pos;
    panTime_ = now;
    gestures_->panBy(delta, panVelocity_, ended);
}

void CanvasWidget::setSmoothScaling(bool on) {
    if (smooth_ == on)
        return;
    smooth_ = on;
    update();
}

void CanvasWidget::wheelEvent(QWheelEvent* e) {
    // Outside gesture mode and with no contact down, the wheel navigates the view.
    if (!gesturing() && navigation_ && !down_) {
        const double k = rootToWidget().m11();
        if (k <= 0)
            return;
        if (e->modifiers() & Qt::ControlModifier) {
            const QPoint d = e->angleDelta();
            // One notch is 120: a step of 1 zooms by 1.25, -1 by 0.8. The horizontal delta is used
            // only when the vertical one is zero.
            const double steps = (d.y() != 0 ? d.y() : d.x()) / 120.0;
            navigation_->viewZoomBy(std::pow(1.25, steps), widgetToRoot(e->position()));
        } else {
            // Touchpads report pixels; a mouse wheel notches of 120, a notch scrolling 48 pixels.
            QPointF d = !e->pixelDelta().isNull() ? QPointF(e->pixelDelta()) : QPointF(e->angleDelta()) * 0.4;
            if ((e->modifiers() & Qt::ShiftModifier) && d.x() == 0)
                d = QPointF(d.y(), 0);
            // Dividing by k turns widget pixels into root points.
            navigation_->viewPanBy(d / k);
        }
        e->accept();
        return;
    }
    if (!gesturing())
        return QWidget::wheelEvent(e);
    // In gesture mode each notch pinches by 1.1, or with Shift rotates by pi/36 radians.
    const double steps = e->angleDelta().y() / 120.0;
    if (e->modifiers() & Qt::ShiftModifier)
        gestures_->rotateBy(steps * M_PI / 36); // 5 degrees a notch
    else
        gestures_->pinchBy(std::pow(1.1, steps));
    e->accept();
}

bool CanvasWidget::startNavigation(QMouseEvent* e) {
    if (!navigation_ || gesturing() || down_ || navigating_ != Navigating::None)
        return false;
    // Both Shift and Alt must be held; Alt alone falls through to the colour pick.
    const Qt::KeyboardModifiers turn = Qt::ShiftModifier | Qt::AltModifier;
    const bool left = e->button() == Qt::LeftButton;
    // Checked in order: middle button or Space+left pans, Shift+Alt+left turns, Alt+left or an
    // armed eyedropper picks; anything else is left to the caller.
    if (e->button() == Qt::MiddleButton || (left && spaceHeld_)) {
        navigating_ = Navigating::Panning;
    } else if (left && (e->modifiers() & turn) == turn) {
        navigating_ = Navigating::Turning;
    } else if (left && ((e->modifiers() & Qt::AltModifier) || navigation_->viewEyedropperArmed())) {
        navigating_ = Navigating::Picking;
        navigation_->viewPickColour(widgetToRoot(e->position()), e->modifiers() & Qt::ShiftModifier);
    } else {
        return false;
    }
    navigationStart_ = e->position();
    // turned_ latches once the pointer has moved more than 3 pixels from this press point.
    turned_ = false;
    navigationButton_ = e->button();
    navigationLast_ = e->position();
    updateNavigationCursor();
    return true;
}

void CanvasWidget::updateNavigationCursor() {
    if (navigating_ == Navigating::Panning)
        setCursor(Qt::ClosedHandCursor);
    else if (navigating_ == Navigating::Turning)
        setCursor(Qt::SizeAllCursor);
    else if (spaceHeld_ && navigation_ && !gesturing())
        setCursor(Qt::OpenHandCursor);
    else
        unsetCursor();
}

void CanvasWidget::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Space && navigation_) {
        // Auto-repeats change nothing but are still accepted, so Space does not reach the base
        // class.
        if (!e->isAutoRepeat()) {
            spaceHeld_ = true;
            updateNavigationCursor();
        }
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

void CanvasWidget::keyReleaseEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Space && navigation_) {
        if (!e->isAutoRepeat()) {
            spaceHeld_ = false;
            updateNavigationCursor();
        }
        e->accept();
        return;
    }
    QWidget::keyReleaseEvent(e);
}

void CanvasWidget::mousePressEvent(QMouseEvent* e) {
    if (startNavigation(e))
        return;
    // Only the left button starts a touch, and only when no contact or navigation is in progress.
    if (e->button() != Qt::LeftButton || down_ || navigating_ != Navigating::None)
        return;
    // In gesture mode a left drag pans the gesture instead of touching; the velocity starts from
    // zero.
    if (gesturing()) {
        panning_ = true;
        panLast_ = widgetToRoot(e->position());
        panTime_ = QDateTime::currentMSecsSinceEpoch();
        panVelocity_ = QPointF();
        return;
    }
    down_ = true;
    deliver(Phase::Began, e->position(), 1.0);
}

void CanvasWidget::mouseMoveEvent(QMouseEvent* e) {
    moveOutline(e->position());
    if (navigating_ != Navigating::None) {
        const double k = rootToWidget().m11();
        if (navigating_ == Navigating::Panning && k > 0) {
            // Pointer pixels divided by k become root points.
            navigation_->viewPanBy((e->position() - navigationLast_) / k);
        } else if (navigating_ == Navigating::Turning) {
            const QPointF c = rootToWidget().map(navigation_->viewCentre());
            const QPointF a = navigationLast_ - c, b = e->position() - c;
            const QPointF moved = e->position() - navigationStart_;
            turned_ = turned_ || std::hypot(moved.x(), moved.y()) > 3;
            // Points within 4 pixels of the centre are skipped, since tiny vectors swing through
            // large angles.
            if (turned_ && std::hypot(a.x(), a.y()) > 4 && std::hypot(b.x(), b.y()) > 4) {
                // atan2(cross, dot) is the signed angle from a to b: a = (10, 0), b = (0, 10)
                // gives cross 100, dot 0, so pi/2, which is 90 degrees.
                const double turn = std::atan2(a.x() * b.y() - a.y() * b.x(), a.x() * b.x() + a.y() * b.y());
                navigation_->viewRotateBy(turn * 180 / M_PI, navigation_->viewCentre());
            }
        }
        navigationLast_ = e->position();
        return;
    }
    if (panning_) {
        panTo(e->position(), false);
        return;
    }
    if (down_)
        deliver(Phase::Moved, e->position(), 1.0);
}

void CanvasWidget::mouseReleaseEvent(QMouseEvent* e) {
    if (navigating_ != Navigating::None) {
        // Releases of other buttons leave the navigation running.
        if (e->button() == navigationButton_) {
            // A Shift+Alt press that never turned picks a colour at the release point, with true
            // as the second argument.
            if (navigating_ == Navigating::Turning && !turned_)
                navigation_->viewPickColour(widgetToRoot(e->position()), true);
            navigating_ = Navigating::None;
            updateNavigationCursor();
        }
        return;
    }
    if (panning_ && e->button() == Qt::LeftButton) {
        panning_ = false;
        // The last move is sent with ended set, so the responder gets the release velocity.
        if (gestures_)
            panTo(e->position(), true);
        return;
    }
    if (e->button() != Qt::LeftButton || !down_)
        return;
    down_ = false;
    deliver(Phase::Ended, e->position(), 1.0);
}

void CanvasWidget::tabletEvent(QTabletEvent* e) {
    // A pressure of zero or less is taken as full pressure, 1.0.
    const double pressure = e->pressure() > 0 ? e->pressure() : 1.0;
    switch (e->type()) {
    case QEvent::TabletPress:
        if (!down_) {
            down_ = true;
            deliver(Phase::Began, e->position(), pressure);
        }
        break;
    case QEvent::TabletMove:
        if (down_)
            deliver(Phase::Moved, e->position(), pressure);
        break;
    case QEvent::TabletRelease:
        if (down_) {
            down_ = false;
            deliver(Phase::Ended, e->position(), pressure);
        }
        break;
    default:
        break;
    }
    e->accept(); // no synthesized mouse events for the same contact
}

bool CanvasWidget::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
        auto* te = static_cast<QTouchEvent*>(e);
        if (te->points().isEmpty())
            return true;
        // Only the first point of the event is followed.
        const QEventPoint& pt = te->points().first();
        const double pressure = pt.pressure() > 0 ? pt.pressure() : 1.0;
        if (e->type() == QEvent::TouchBegin && !down_) {
            down_ = true;
            deliver(Phase::Began, pt.position(), pressure);
        } else if (e->type() == QEvent::TouchUpdate && down_) {
            deliver(Phase::Moved, pt.position(), pressure);
        } else if (e->type() == QEvent::TouchEnd && down_) {
            down_ = false;
            deliver(Phase::Ended, pt.position(), pressure);
        }
        e->accept();
        return true;
    }
    case QEvent::NativeGesture: {
        auto* g = static_cast<QNativeGestureEvent*>(e);
        if (!gesturing() && navigation_) {
            const QPointF at = widgetToRoot(g->position());
            // Outside gesture mode: the zoom value is a change, so 1 + value is the factor (0.1
            // zooms by 1.1); rotation passes through as given, and the pan delta is divided by k.
            if (g->gestureType() == Qt::ZoomNativeGesture)
                navigation_->viewZoomBy(1.0 + g->value(), at);
            else if (g->gestureType() == Qt::RotateNativeGesture)
                navigation_->viewRotateBy(g->value(), at);
            else if (g->gestureType() == Qt::PanNativeGesture && rootToWidget().m11() > 0)
                navigation_->viewPanBy(g->delta() / rootToWidget().m11());
            e->accept();
            return true;
        }
        if (!gesturing())
            return QWidget::event(e);
        if (g->gestureType() == Qt::ZoomNativeGesture)
            gestures_->pinchBy(1.0 + g->value());
        else if (g->gestureType() == Qt::RotateNativeGesture)
            gestures_->rotateBy(g->value() * M_PI / 180);
        e->accept();
        return true;
    }
    case QEvent::TouchCancel:
    case QEvent::UngrabMouse:
        if (down_) {
            down_ = false;
            // last_ is in root points; it is mapped to widget pixels because deliver maps back to
            // root points.
            deliver(Phase::Cancelled, rootToWidget().map(last_), 1.0);
        }
        return QWidget::event(e);
    default:
        return QWidget::event(e);
    }
}

void CanvasWidget::focusOutEvent(QFocusEvent* e) {
    // Losing focus may swallow the releases, so Space, navigation and any contact are ended here.
    spaceHeld_ = false;
    navigating_ = Navigating::None;
    updateNavigationCursor();
    if (down_) {
        down_ = false;
        deliver(Phase::Cancelled, rootToWidget().map(last_), 1.0);
    }
    QWidget::focusOutEvent(e);
}
