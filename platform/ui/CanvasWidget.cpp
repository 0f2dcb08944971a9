#include "platform/ui/CanvasWidget.h"

#include <QtCore/QDateTime>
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
    setMouseTracking(false);
    frameTimer_.setSingleShot(true);
    connect(&frameTimer_, &QTimer::timeout, this, [this] { drawPendingFrame(); });
    checker_ = QImage(16, 16, QImage::Format_RGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            checker_.setPixel(x, y, ((x / 8 + y / 8) % 2) ? qRgb(204, 204, 204) : qRgb(255, 255, 255));
}

void CanvasWidget::setRootView(std::shared_ptr<View> root) {
    if (root_)
        root_->setDisplayHook(nullptr);
    root_ = std::move(root);
    if (root_)
        root_->setDisplayHook([this](const QRectF& area) { displayChanged(area); });
    update();
}

QTransform CanvasWidget::rootToWidget() const {
    if (!root_ || root_->bounds().isEmpty())
        return {};
    const QSizeF s = root_->bounds().size();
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
    if (!partial_ || rootArea.isEmpty())
        pending_ = QRegion(rect());
    else // two pixels more for the smoothing of the scaled layers
        pending_ += rootToWidget().mapRect(rootArea).toAlignedRect().adjusted(-2, -2, 2, 2) & rect();
    if (frameTimer_.isActive())
        return;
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
    for (const QRect& r : changed)
        area += qint64(r.width()) * r.height();
    return qint64(box.width()) * box.height() <= 2 * area ? QRegion(box) : changed;
}
} // namespace

void CanvasWidget::drawPendingFrame() {
    if (pending_.isEmpty())
        return;
    update(frameRegion(pending_));
    pending_ = QRegion();
}

void CanvasWidget::paintPendingNow() {
    frameTimer_.stop();
    if (pending_.isEmpty())
        return;
    repaint(frameRegion(pending_));
    pending_ = QRegion();
}

void CanvasWidget::paintEvent(QPaintEvent* event) {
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
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.setTransform(rootToWidget());
            p.fillRect(root_->bounds(), QBrush(checker_));
            root_->renderContentAndSubviews(p);
        }
        p.restore();
    }
}

void CanvasWidget::deliver(Phase phase, QPointF widgetPos, double pressure) {
    if (!responder_ || !root_)
        return;
    const QPointF pos = widgetToRoot(widgetPos);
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
    if (now > panTime_ && !delta.isNull())
        panVelocity_ = delta * (1000.0 / double(now - panTime_));
    panLast_ = pos;
    panTime_ = now;
    gestures_->panBy(delta, panVelocity_, ended);
}

void CanvasWidget::wheelEvent(QWheelEvent* e) {
    if (!gesturing())
        return QWidget::wheelEvent(e);
    const double steps = e->angleDelta().y() / 120.0;
    if (e->modifiers() & Qt::ShiftModifier)
        gestures_->rotateBy(steps * M_PI / 36); // 5 degrees a notch
    else
        gestures_->pinchBy(std::pow(1.1, steps));
    e->accept();
}

void CanvasWidget::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || down_)
        return;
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
    if (panning_) {
        panTo(e->position(), false);
        return;
    }
    if (down_)
        deliver(Phase::Moved, e->position(), 1.0);
}

void CanvasWidget::mouseReleaseEvent(QMouseEvent* e) {
    if (panning_ && e->button() == Qt::LeftButton) {
        panning_ = false;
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
            deliver(Phase::Cancelled, rootToWidget().map(last_), 1.0);
        }
        return QWidget::event(e);
    default:
        return QWidget::event(e);
    }
}

void CanvasWidget::focusOutEvent(QFocusEvent* e) {
    if (down_) {
        down_ = false;
        deliver(Phase::Cancelled, rootToWidget().map(last_), 1.0);
    }
    QWidget::focusOutEvent(e);
}
