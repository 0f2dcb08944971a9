#include "platform/ui/Presenter.h"

#include "platform/Screen.h"
#include "platform/ui/NavigationContainer.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWidget>
#include <cmath>

namespace {
const char* const kPresenterProperty = "posterlyPresenter";
constexpr double kArrow = 12;  // arrow depth in pixels
constexpr double kRadius = 12; // card corners
constexpr double kMargin = 8;  // distance kept from the screen's edges

// Catches clicks outside a popover; the popover closes on the first one. A press over the
// click-through widget (the canvas) goes on to it after closing, with the moves and the release
// that follow, so the stroke it starts is not lost: the backdrop holds the press until the release
// and goes then.
class Backdrop : public QWidget {
public:
    Backdrop(QWidget* parent, QWidget* clickThrough, std::function<void()> tapped)
        : QWidget(parent), clickThrough_(clickThrough), tapped_(std::move(tapped)) {
        setObjectName("popoverBackdrop");
    }
    // True while a press goes on to the widget below: the backdrop goes by itself afterwards.
    bool forwarding() const { return !target_.isNull(); }

protected:
    void mousePressEvent(QMouseEvent* e) override {
        e->accept();
        if (clickThrough_ && clickThrough_->isVisible() && clickThrough_->isEnabled() &&
            clickThrough_->rect().contains(clickThrough_->mapFromGlobal(mapToGlobal(e->position().toPoint()))))
            target_ = clickThrough_;
        if (auto tapped = std::exchange(tapped_, nullptr))
            tapped();
        forward(e);
    }
    void mouseMoveEvent(QMouseEvent* e) override { forward(e); }
    void mouseReleaseEvent(QMouseEvent* e) override {
        forward(e);
        if (e->buttons() == Qt::NoButton && target_) {
            target_ = nullptr;
            hide();
            deleteLater();
        }
    }

private:
    void forward(QMouseEvent* e) {
        if (!target_)
            return;
        const QPointF local = target_->mapFromGlobal(mapToGlobal(e->position()));
        QMouseEvent copy(e->type(), local, e->scenePosition(), e->globalPosition(), e->button(), e->buttons(),
                         e->modifiers(), e->pointingDevice());
        copy.setTimestamp(e->timestamp());
        QCoreApplication::sendEvent(target_, &copy);
    }

    QPointer<QWidget> clickThrough_;
    QPointer<QWidget> target_;
    std::function<void()> tapped_;
};

// A panel over the whole screen: opaque, the band kept clear above it in the colour of the panel's
// bar (it reads as the bar's own top), the one below in the panel's surface.
class FullScreenFrame : public QWidget {
public:
    explicit FullScreenFrame(QWidget* parent) : QWidget(parent) {
        setObjectName("fullScreenPanel");
        setAttribute(Qt::WA_OpaquePaintEvent);
        layout_ = new QVBoxLayout(this);
        layout_->setContentsMargins(0, 0, 0, 0);
    }
    void setContent(QWidget* w) { layout_->addWidget(w); }
    void setInsets(int top, int bottom) { layout_->setContentsMargins(0, top, 0, bottom); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(28, 31, 36));
        const int top = layout_->contentsMargins().top();
        if (top > 0)
            p.fillRect(QRect(0, 0, width(), top), QColor(38, 42, 49));
    }

private:
    QVBoxLayout* layout_;
};

// The popover card: rounded, with an arrow on the side facing the anchor.
class PopoverCard : public QWidget {
public:
    explicit PopoverCard(QWidget* parent) : QWidget(parent) {
        setObjectName("popoverCard");
        setAttribute(Qt::WA_TranslucentBackground);
        layout_ = new QVBoxLayout(this);
        layout_->setSpacing(0);
    }
    void setContent(QWidget* w) { layout_->addWidget(w); }
    // Arrow tip in card coordinates; arrowUp says the card sits below the anchor.
    void setArrow(double tipX, bool arrowUp) {
        tipX_ = tipX;
        up_ = arrowUp;
        const int a = int(kArrow);
        layout_->setContentsMargins(2, up_ ? a + 2 : 2, 2, up_ ? 2 : a + 2);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(0.5, up_ ? kArrow : 0.5, -0.5, up_ ? -0.5 : -kArrow);
        QPainterPath path;
        path.addRoundedRect(r, kRadius, kRadius);
        QPainterPath arrow;
        const double tip = std::clamp(tipX_, r.left() + kRadius + kArrow, r.right() - kRadius - kArrow);
        if (up_) {
            arrow.moveTo(tip - kArrow, r.top() + 1);
            arrow.lineTo(tip, 0.5);
            arrow.lineTo(tip + kArrow, r.top() + 1);
        } else {
            arrow.moveTo(tip - kArrow, r.bottom() - 1);
            arrow.lineTo(tip, height() - 0.5);
            arrow.lineTo(tip + kArrow, r.bottom() - 1);
        }
        arrow.closeSubpath();
        path = path.united(arrow);
        // A soft shadow, then the card.
        for (int i = 6; i > 0; --i) {
            p.setPen(QPen(QColor(0, 0, 0, 10), i * 2));
            p.drawPath(path);
        }
        p.setPen(QPen(QColor(255, 255, 255, 40), 1));
        p.setBrush(QColor(36, 36, 40));
        p.drawPath(path);
    }

private:
    QVBoxLayout* layout_;
    double tipX_ = 0;
    bool up_ = true;
};
} // namespace

Presenter::Presenter(QWidget* host) : QObject(host), host_(host) {
    host_->setProperty(kPresenterProperty, QVariant::fromValue<QObject*>(this));
    host_->installEventFilter(this);
    screenRect_ = QRectF(host_->rect());
}

Presenter::~Presenter() = default;

void Presenter::setScreenGeometry(QRectF screenRectInHost, double pointScale) {
    screenRect_ = screenRectInHost;
    pointScale_ = pointScale > 0 ? pointScale : 1;
    layoutFrame();
}

void Presenter::setSafeArea(QMarginsF points) {
    safeArea_ = points;
    layoutFrame();
}

void Presenter::present(QWidget* panel, const Options& options) {
    dismiss();
    if (!panel)
        return;
    const Style style = options.style == Style::Automatic
                            ? (Screen::isPad() ? Style::Popover : Style::FullScreen)
                            : options.style;
    popover_ = style == Style::Popover;
    anchor_ = options.anchor;
    anchorRect_ = options.anchorRect;
    preferred_ = options.preferredSize;
    root_ = panel;
    QWidget* content = panel;
    if (options.navigationBar) {
        nav_ = new NavigationContainer(panel);
        content = nav_;
        if (!popover_)
            nav_->setDoneButton([this] { dismiss(); });
    }
    if (popover_) {
        backdrop_ = new Backdrop(host_, clickThrough_, [this] { dismiss(); });
        backdrop_->setGeometry(host_->rect());
        backdrop_->show();
        auto* card = new PopoverCard(host_);
        card->setContent(content);
        frame_ = card;
    } else {
        auto* full = new FullScreenFrame(host_);
        full->setContent(content);
        frame_ = full;
    }
    frame_->setProperty(kPresenterProperty, QVariant::fromValue<QObject*>(this));
    layoutFrame();
    frame_->show();
    frame_->raise();
    panel->setFocus();
}

void Presenter::dismiss() {
    if (!frame_)
        return;
    QWidget* frame = frame_;
    frame_ = nullptr;
    root_ = nullptr;
    nav_ = nullptr;
    frame->hide(); // the panels see their hide events now
    frame->deleteLater();
    if (backdrop_) {
        if (!static_cast<Backdrop*>(backdrop_.data())->forwarding()) {
            backdrop_->hide();
            backdrop_->deleteLater();
        }
        backdrop_ = nullptr;
    }
    if (onDismissed)
        onDismissed();
}

bool Presenter::isPresenting() const {
    return !frame_.isNull();
}

QWidget* Presenter::panel() const {
    return root_;
}

Presenter* Presenter::of(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (auto* p = qobject_cast<Presenter*>(w->property(kPresenterProperty).value<QObject*>()))
            return p;
    return nullptr;
}

void Presenter::dismissPanel(const QWidget* panel) {
    if (Presenter* p = of(panel))
        p->dismiss();
}

bool Presenter::eventFilter(QObject* watched, QEvent* event) {
    if (watched == host_ && event->type() == QEvent::Resize) {
        if (backdrop_)
            backdrop_->setGeometry(host_->rect());
        layoutFrame();
    }
    return QObject::eventFilter(watched, event);
}

QRectF Presenter::anchorInHost() const {
    if (anchor_ && anchor_->isVisible())
        return QRectF(host_->mapFromGlobal(anchor_->mapToGlobal(QPoint(0, 0))), QSizeF(anchor_->size()));
    if (!anchorRect_.isEmpty())
        return anchorRect_;
    // No anchor: point at the middle of the screen's top edge.
    return QRectF(screenRect_.center().x() - 1, screenRect_.top(), 2, 2);
}

void Presenter::layoutFrame() {
    if (!frame_)
        return;
    const QRectF screen = screenRect_.isEmpty() ? QRectF(host_->rect()) : screenRect_;
    if (!popover_) {
        frame_->setGeometry(screen.toAlignedRect());
        static_cast<FullScreenFrame*>(frame_.data())
            ->setInsets(int(std::round(safeArea_.top() * pointScale_)),
                        int(std::round(safeArea_.bottom() * pointScale_)));
        return;
    }
    auto* card = static_cast<PopoverCard*>(frame_.data());
    const QRectF anchor = anchorInHost();
    const QRectF bounds = screen.adjusted(kMargin, kMargin, -kMargin, -kMargin);
    // Below the anchor when it sits in the upper half, above it otherwise.
    const bool below = anchor.center().y() < screen.center().y();
    const double room = below ? bounds.bottom() - anchor.bottom() : anchor.top() - bounds.top();
    // A panel keeps its own size whatever the zoom of the device screen around it, as a desktop
    // program's popovers do: its rows, type and colour wheel are laid out in pixels, so a card
    // shrunk with a zoomed-out screen cut them off and one grown with it left them off-centre.
    const double w = std::min(preferred_.width(), bounds.width());
    const double h = std::min(preferred_.height() + kArrow, std::max(room, 120.0));
    double x = anchor.center().x() - w / 2;
    x = std::clamp(x, bounds.left(), std::max(bounds.left(), bounds.right() - w));
    const double y = below ? anchor.bottom() : anchor.top() - h;
    const QRect g = QRectF(x, y, w, h).toAlignedRect();
    card->setGeometry(g);
    card->setArrow(anchor.center().x() - g.x(), below);
}
