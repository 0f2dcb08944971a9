/*
 * Covers a host widget with a dimming overlay and places the presented panel inside a frame on it.
 * On tablets the frame has the panel's preferred size and sits below or above the anchor control;
 * on phones it fills the screen area. The constructor runs willAppear, shows the panel, then runs
 * didAppear. dismiss runs willDisappear, hides the overlay, schedules deletion and then calls
 * onClosed. An event filter on the host keeps the overlay covering it and places the frame again
 * after each host resize.
 */
#include "panels/PanelPopover.h"

#include "panels/PanelNavigationController.h"
#include "panels/PanelScreen.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

namespace {
constexpr int kArrowGap = 10;
constexpr int kMargin = 8;
constexpr int kCorner = 14;

// Clips the panel to rounded corners inside the popover.
class RoundedFrame : public QWidget {
public:
    RoundedFrame(QWidget* parent, bool rounded) : QWidget(parent), rounded_(rounded) {}

protected:
    // The mask depends on the size, so it is rebuilt on every resize; frames on phones stay
    // square.
    void resizeEvent(QResizeEvent*) override {
        if (!rounded_)
            return;
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), kCorner, kCorner);
        setMask(QRegion(path.toFillPolygon().toPolygon()));
    }

private:
    bool rounded_;
};
} // namespace

PanelPopover::PanelPopover(QWidget* presented, QWidget* host, QRect anchor, bool pad, QRect screenArea)
    : QWidget(host), presented_(presented), anchor_(anchor), pad_(pad), screenArea_(screenArea) {
    setObjectName("panelPopover");
    // Deletion is left to dismiss, which uses deleteLater, rather than to a close.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFocusPolicy(Qt::StrongFocus);
    frame_ = new RoundedFrame(this, pad);
    frame_->setObjectName("panelPopoverFrame");
    auto* layout = new QVBoxLayout(frame_);
    layout->setContentsMargins(0, 0, 0, 0);
    presented->setParent(frame_);
    layout->addWidget(presented);
    // The panel's own Done, Cancel and picks reach dismiss, so they close the same way as a click
    // outside.
    PanelPresentation::setDismissHandler(presented, [this] { dismiss(); });
    setGeometry(host->rect());
    host->installEventFilter(this);
    place();
    // willAppear runs before anything is shown, so the panel can set itself up; didAppear runs
    // only after it is visible and focused.
    PanelPresentation::willAppear(presented);
    show();
    raise();
    presented->show();
    if (PanelScreen* top = PanelPresentation::topPanel(presented))
        top->setFocus();
    PanelPresentation::didAppear(presented);
}

PanelPopover::~PanelPopover() {
    if (parentWidget())
        parentWidget()->removeEventFilter(this);
}

QRect PanelPopover::panelFrame() const {
    return frame_->geometry();
}

void PanelPopover::place() {
    if (!presented_)
        return;
    if (!pad_) {
        // An empty screen area makes the frame fill the whole overlay.
        frame_->setGeometry(screenArea_.isEmpty() ? rect() : screenArea_);
        return;
    }
    // The preferred size is clipped to the overlay less an 8-point margin on each side.
    const QSize size = PanelPresentation::preferredContentSize(presented_)
                           .toSize()
                           .boundedTo(QSize(width() - 2 * kMargin, height() - 2 * kMargin));
    QPoint topLeft;
    if (anchor_.isEmpty()) {
        topLeft = rect().center() - QPoint(size.width() / 2, size.height() / 2);
    } else {
        // Below the control when there is room, otherwise above it.
        topLeft = QPoint(anchor_.center().x() - size.width() / 2, anchor_.bottom() + kArrowGap);
        // Example: in a 700-high overlay, an anchor whose bottom is 500 and a 340-high frame would
        // reach 510+340 = 850, which is over 692, so the frame moves above the anchor, ending 10
        // above its top.
        if (topLeft.y() + size.height() > height() - kMargin)
            topLeft.setY(anchor_.top() - kArrowGap - size.height());
    }
    // The clamps keep the frame inside the margins. The max keeps the upper bound at or above the
    // lower one when the frame is as large as the space.
    topLeft.setX(std::clamp(topLeft.x(), kMargin, std::max(kMargin, width() - kMargin - size.width())));
    topLeft.setY(std::clamp(topLeft.y(), kMargin, std::max(kMargin, height() - kMargin - size.height())));
    frame_->setGeometry(QRect(topLeft, size));
}

void PanelPopover::dismiss() {
    if (closing_)
        return;
    // Setting closing_ first makes repeat calls, including ones from the reports below, return at
    // once.
    closing_ = true;
    if (presented_)
        PanelPresentation::willDisappear(presented_);
    hide();
    if (parentWidget())
        parentWidget()->setFocus();
    // The callback is moved into a local, which leaves the member empty, so it is called once and
    // stays callable whatever it does to this popover.
    auto closed = std::move(onClosed);
    deleteLater();
    if (closed)
        closed();
}

void PanelPopover::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!pad_) {
        // Phones get a darker dim and no shadow or arrow.
        p.fillRect(rect(), QColor(0, 0, 0, 150));
        return;
    }
    p.fillRect(rect(), QColor(0, 0, 0, 50));
    // A soft shadow and the arrow pointing at the control.
    const QRectF f = frame_->geometry();
    // Eight faint rings, each one point wider and shifted 3 points down, add up to a soft shadow
    // below the frame.
    for (int i = 1; i <= 8; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 10));
        p.drawRoundedRect(f.adjusted(-i, -i + 3, i, i + 3), kCorner + i, kCorner + i);
    }
    if (!anchor_.isEmpty()) {
        // The arrow stays at least 24 points inside the frame's edges so it does not sit on a
        // rounded corner.
        const double x = std::clamp(double(anchor_.center().x()), f.left() + 24, f.right() - 24);
        QPainterPath arrow;
        // A frame below the anchor gets the arrow on its top edge pointing up; otherwise the arrow
        // is on its bottom edge pointing down.
        if (f.top() > anchor_.bottom()) {
            arrow.moveTo(x - 11, f.top() + 1);
            arrow.lineTo(x, f.top() - kArrowGap + 1);
            arrow.lineTo(x + 11, f.top() + 1);
        } else {
            arrow.moveTo(x - 11, f.bottom() - 1);
            arrow.lineTo(x, f.bottom() + kArrowGap - 1);
            arrow.lineTo(x + 11, f.bottom() - 1);
        }
        p.setBrush(QColor(38, 42, 49));
        p.drawPath(arrow);
    }
}

void PanelPopover::mousePressEvent(QMouseEvent* e) {
    // Only presses that reach the overlay itself land here; a press outside the frame closes the
    // popover.
    if (!frame_->geometry().contains(e->position().toPoint()))
        dismiss();
}

void PanelPopover::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        dismiss();
        return;
    }
    QWidget::keyPressEvent(e);
}

bool PanelPopover::eventFilter(QObject* watched, QEvent* event) {
    // Only resizes of the host matter; every event still goes on to the base class.
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        place();
    }
    return QWidget::eventFilter(watched, event);
}
