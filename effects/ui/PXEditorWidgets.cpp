/*
 * Implements the editor's shared widgets: an image view that stretches an image and an optional
 * overlay to its rectangle, menu cells that report clicks through onTap, a sideways-scrolling
 * strip of those cells, a slider on a dark backing that maps 1000 integer steps to a real range, a
 * busy spinner and flat bar buttons. Tools create these as children of the editor and give them
 * callbacks. When a tool ends, cutOffFromTool clears those callbacks and disables input, so a view
 * still on screen during a slide or awaiting deletion cannot call into the tool. removeToolView
 * hides at once, while slideOutAndDelete animates down first; both delete later.
 */
#include "effects/ui/PXEditorWidgets.h"

#include "effects/PXImageEditorTheme.h"

#include <QtCore/QPropertyAnimation>
#include <QtCore/QTimer>
#include <QtCore/QVariantAnimation>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyleOptionSlider>
#include <algorithm>
#include <cmath>

PXImageView::PXImageView(QWidget* parent) : QWidget(parent) {
    // Takes no mouse input, so clicks go to whatever lies under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PXImageView::setImage(const Image& image) {
    image_ = image;
    update();
}

void PXImageView::setOverlay(const Image& overlay, double alpha) {
    overlay_ = overlay;
    overlayAlpha_ = alpha;
    update();
}

void PXImageView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!image_.isNull()) {
        QImage img = image_.qimage();
        // The pixel ratio is reset so drawImage scales the image's full pixel size to the
        // rectangle, whatever ratio the image carried.
        img.setDevicePixelRatio(1);
        p.drawImage(QRectF(rect()), img);
    }
    // An overlay with alpha 0 or below is not drawn at all.
    if (!overlay_.isNull() && overlayAlpha_ > 0) {
        QImage img = overlay_.qimage();
        img.setDevicePixelRatio(1);
        p.setOpacity(overlayAlpha_);
        p.drawImage(QRectF(rect()), img);
    }
}

PXToolbarMenuItem::PXToolbarMenuItem(const QRect& frame, QWidget* parent) : QWidget(parent) {
    setGeometry(frame);
    setCursor(Qt::PointingHandCursor);
}

void PXToolbarMenuItem::setToolInfo(const PXImageToolInfoPtr& info) {
    info_ = info;
    // A null info leaves the title and icon as they were; an info without an icon path gives an
    // empty icon.
    if (!info)
        return;
    setTitle(info->title);
    setIconImage(info->iconImagePath ? info->iconImage() : Image());
}

void PXToolbarMenuItem::setTitle(const QString& title) {
    title_ = title;
    nameForReaders();
    update();
}

void PXToolbarMenuItem::nameForReaders() {
    // The words under the icon name the cell; a cell without words (an alignment, a sticker)
    // goes by its tooltip.
    setAccessibleName(title_.trimmed().isEmpty() ? toolTip() : title_);
}

bool PXToolbarMenuItem::event(QEvent* e) {
    // A cell without a title takes its readers' name from the tooltip, so that name is refreshed
    // whenever the tooltip changes.
    if (e->type() == QEvent::ToolTipChange)
        nameForReaders();
    return QWidget::event(e);
}

void PXToolbarMenuItem::setIconImage(const Image& icon) {
    icon_ = icon;
    update();
}

void PXToolbarMenuItem::setSelected(bool selected) {
    selected_ = selected;
    update();
}

void PXToolbarMenuItem::setUserEnabled(bool enabled) {
    setEnabled(enabled);
    // Re-enabling sets alpha back to 1, replacing any alpha set earlier.
    setAlpha(enabled ? 1 : 0.3);
}

void PXToolbarMenuItem::setAlpha(double a) {
    alpha_ = a;
    update();
}

void PXToolbarMenuItem::flash() {
    auto* anim = new QVariantAnimation(this);
    anim->setStartValue(0.2);
    anim->setEndValue(1.0);
    anim->setDuration(300);
    QObject::connect(anim, &QVariantAnimation::valueChanged, this,
                     [this](const QVariant& v) { setAlpha(v.toDouble()); });
    // Set at once so the cell is already dim before the animation's first value arrives.
    setAlpha(0.2);
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}

void PXToolbarMenuItem::paintEvent(QPaintEvent*) {
    const auto& theme = PXImageEditorTheme::theme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The whole cell, background, icon and title, fades with alpha_.
    p.setOpacity(alpha_);
    const double w = width();
    if (selected_) {
        QPainterPath bg;
        bg.addRoundedRect(QRectF(2, 2, w - 4, height() - 4), 8, 8);
        p.fillPath(bg, theme.toolbarSelectedButtonColor);
    }
    // The icon area is square and as wide as the cell less 10 px on each side. A 60 px cell has a
    // 40×40 icon area at (10,5), and its title band runs from y 50 to 65.
    const QRectF iconRect(10, 5, w - 20, w - 20);
    if (!icon_.isNull()) {
        QImage img = icon_.qimage();
        img.setDevicePixelRatio(1);
        // aspect fit, corner radius 5
        QSizeF s = QSizeF(img.size()).scaled(iconRect.size(), Qt::KeepAspectRatio);
        const QRectF r(iconRect.center().x() - s.width() / 2, iconRect.center().y() - s.height() / 2,
                       s.width(), s.height());
        QPainterPath clip;
        clip.addRoundedRect(r, 5, 5);
        p.save();
        p.setClipPath(clip);
        p.drawImage(r, img);
        p.restore();
    }
    QFont f = theme.toolbarTextFont();
    f.setPixelSize(11);
    if (selected_)
        f.setBold(true);
    p.setFont(f);
    p.setPen(theme.toolbarTextColor);
    p.drawText(QRectF(0, iconRect.bottom() + 5, w, 15), Qt::AlignHCenter | Qt::AlignVCenter, title_);
}

void PXToolbarMenuItem::mouseReleaseEvent(QMouseEvent* e) {
    // A tap counts only if the release is still inside the cell, so dragging off cancels it.
    if (rect().contains(e->position().toPoint()) && onTap)
        onTap(this);
}

PXMenuStrip::PXMenuStrip(QWidget* parent) : QScrollArea(parent), content_(new QWidget) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content keeps the width given by setContentWidth, because the scroll area does not
    // stretch it.
    setWidgetResizable(false);
    // the menu's own colour: the bottom of the editor's backdrop, a shade darker
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(20, 21, 27));
    setPalette(pal);
    setAutoFillBackground(true);
    viewport()->setPalette(pal);
    viewport()->setAutoFillBackground(true);
    content_->setPalette(pal);
    content_->setAutoFillBackground(true);
    setWidget(content_);
}

std::vector<PXToolbarMenuItem*> PXMenuStrip::cells() const {
    std::vector<PXToolbarMenuItem*> out;
    // Only direct children of the content count as cells. Sorting by x gives screen order; cells
    // not yet placed share an x and come in no set order.
    for (auto* c : content_->findChildren<PXToolbarMenuItem*>(Qt::FindDirectChildrenOnly))
        out.push_back(c);
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
    return out;
}

void PXMenuStrip::setContentWidth(double width) {
    // The width is rounded up so a fractional layout never cuts off the last cell. The height
    // follows the strip.
    content_->resize(int(std::ceil(width)), height());
}

void PXMenuStrip::paintEvent(QPaintEvent* e) {
    QScrollArea::paintEvent(e);
}

void PXMenuStrip::wheelEvent(QWheelEvent* e) {
    // Whichever axis moved drives the horizontal bar at half the delta, so one 120-unit notch
    // scrolls 60. The event is always accepted, so it never scrolls a parent.
    const int delta = e->angleDelta().x() != 0 ? e->angleDelta().x() : e->angleDelta().y();
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() - delta / 2);
    e->accept();
}

void PXMenuStrip::slideIn(const QRect& frame) {
    // Starts just below the parent's bottom edge at the same x, then slides up to frame over 300
    // ms. With a 700 px parent and a frame top of 600 it starts 100 lower, at y 700. Without a
    // parent it starts one frame height lower.
    setGeometry(
        frame.translated(0, parentWidget() ? parentWidget()->height() - frame.top() : frame.height()));
    content_->resize(content_->width(), frame.height());
    show();
    raise();
    auto* anim = new QPropertyAnimation(this, "pos", this);
    anim->setDuration(300);
    anim->setEndValue(frame.topLeft());
    anim->setEasingCurve(QEasingCurve::OutCubic);
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}

void PXMenuStrip::settle(const QRect& frame) {
    // A running slide is stopped first, since its end point is the old frame and it would keep
    // pulling the strip there.
    for (auto* a : findChildren<QPropertyAnimation*>(Qt::FindDirectChildrenOnly))
        a->stop();
    setGeometry(frame);
    content_->resize(content_->width(), frame.height());
}

void PXMenuStrip::slideOutAndDelete() {
    ::slideOutAndDelete(this);
}

void cutOffFromTool(QWidget* view) {
    // The view and all its descendants are cut. The callbacks cleared are cell taps, slider
    // onChange and button clicked connections.
    if (!view)
        return;
    view->setEnabled(false);
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto cut = [](QWidget* w) {
        // Cells and buttons are found by qobject_cast. PXSliderStrip declares no Q_OBJECT, so it
        // is found with dynamic_cast.
        if (auto* cell = qobject_cast<PXToolbarMenuItem*>(w))
            cell->onTap = nullptr;
        else if (auto* strip = dynamic_cast<PXSliderStrip*>(w))
            strip->onChange = nullptr;
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            QObject::disconnect(button, &QAbstractButton::clicked, nullptr, nullptr);
    };
    cut(view);
    for (QWidget* w : view->findChildren<QWidget*>())
        cut(w);
}

void removeToolView(QWidget* view) {
    if (!view)
        return;
    cutOffFromTool(view);
    view->hide();
    // Deleted later rather than at once, because the caller may be running inside one of this
    // view's own callbacks.
    view->deleteLater();
}

void slideOutAndDelete(QWidget* panel) {
    cutOffFromTool(panel);
    // The animation is the panel's child, so it goes with the panel. The panel moves to its
    // parent's bottom edge, or one own height down when it has no parent.
    auto* anim = new QPropertyAnimation(panel, "pos", panel);
    anim->setDuration(300);
    anim->setEndValue(
        QPoint(panel->x(), panel->parentWidget() ? panel->parentWidget()->height() : panel->y() + panel->height()));
    QObject::connect(anim, &QAbstractAnimation::finished, panel, &QObject::deleteLater);
    anim->start(QAbstractAnimation::DeleteWhenStopped);
    QTimer::singleShot(400, panel, [panel] { panel->deleteLater(); }); // gone even if the slide is cut short
}

namespace {

// A slider drawn as a thin bright track with a round white knob (or the
// given thumb picture).
class StripSlider : public QSlider {
public:
    explicit StripSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {}
    Image thumb;

protected:
    // Drawn in horizontal terms. A vertical slider turns the painter, so len runs along the track
    // and h across it.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const bool vertical = orientation() == Qt::Vertical;
        if (vertical) { // drawn as the horizontal slider turned by -90 degrees
            p.translate(0, height());
            p.rotate(-90);
        }
        const double len = vertical ? height() : width(), h = vertical ? width() : height();
        // The knob is the cross size less 2, capped at 28, and the track runs between the knob
        // centres at each end. At 300×30 the knob is 28, the track spans 14 to 286, and value 500
        // of 0..1000 puts the knob at 150.
        const double knob = std::min(h - 2, 28.0);
        const double left = knob / 2, right = len - knob / 2;
        // An empty range puts the knob at the left end.
        const double t = maximum() > minimum() ? double(value() - minimum()) / (maximum() - minimum()) : 0;
        const double x = left + t * (right - left);
        p.setPen(QPen(QColor(255, 255, 255, 90), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(left, h / 2), QPointF(right, h / 2));
        p.setPen(QPen(QColor(255, 160, 100), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(left, h / 2), QPointF(x, h / 2));
        const QRectF k(x - knob / 2, h / 2 - knob / 2, knob, knob);
        if (!thumb.isNull()) {
            QImage img = thumb.qimage();
            img.setDevicePixelRatio(1);
            p.drawImage(k, img);
        } else {
            p.setPen(QPen(QColor(0, 0, 0, 50), 1));
            p.setBrush(Qt::white);
            p.drawEllipse(k.adjusted(2, 2, -2, -2));
        }
    }
    // A click jumps the knob to the pointer instead of paging. setSliderDown brackets the drag, so
    // sliderReleased is emitted on release, which PXSliderStrip relies on when not continuous.
    void mousePressEvent(QMouseEvent* e) override {
        setSliderDown(true);
        jumpTo(e);
    }
    void mouseMoveEvent(QMouseEvent* e) override { jumpTo(e); }
    void mouseReleaseEvent(QMouseEvent* e) override {
        jumpTo(e);
        setSliderDown(false);
    }

private:
    // The inverse of the painted position: the pointer, less the knob's half width, over the track
    // length, clamped to 0..1; vertical sliders measure up from the bottom. In the 300×30 example,
    // x 150 gives t 0.5 and position 500. The max with 1 keeps a tiny slider from dividing by
    // zero.
    void jumpTo(QMouseEvent* e) {
        const bool vertical = orientation() == Qt::Vertical;
        const double len = vertical ? height() : width(), h = vertical ? width() : height();
        const double pos = vertical ? height() - e->position().y() : e->position().x();
        const double knob = std::min(h - 2, 28.0);
        const double t = std::clamp((pos - knob / 2) / std::max(1.0, len - knob), 0.0, 1.0);
        setSliderPosition(minimum() + int(std::lround(t * (maximum() - minimum()))));
    }
};

} // namespace

PXSliderStrip::PXSliderStrip(QWidget* parent, const QRectF& sliderFrame, const QSizeF& stripSize,
                             double radius, bool vertical)
    : QWidget(parent), radius_(radius) {
    auto* s = new StripSlider(this);
    slider_ = s;
    // The inner slider counts 0..1000 whatever the range; setValue and value map between the two.
    slider_->setRange(0, 1000);
    // In the vertical case the strip's width and height swap, and the slider frame turns the same
    // way. Its x becomes its y, and its distance from the strip's right end becomes its distance
    // from the top.
    if (vertical) { // the strip turned by -90 degrees
        resize(int(stripSize.height()), int(stripSize.width()));
        slider_->setOrientation(Qt::Vertical);
        slider_->setGeometry(QRect(int(sliderFrame.y()), int(stripSize.width() - sliderFrame.right()),
                                   int(sliderFrame.height()), int(sliderFrame.width())));
    } else {
        resize(stripSize.toSize());
        slider_->setGeometry(sliderFrame.toRect());
    }
    // Both connections stay in place; continuous decides which one reports, so it can be changed
    // after construction.
    QObject::connect(slider_, &QSlider::valueChanged, this, [this](int) {
        if (continuous && onChange)
            onChange(value());
    });
    QObject::connect(slider_, &QSlider::sliderReleased, this, [this] {
        if (!continuous && onChange)
            onChange(value());
    });
    setAttribute(Qt::WA_TranslucentBackground);
}

void PXSliderStrip::setRange(double min, double max) {
    min_ = min;
    max_ = max;
}

void PXSliderStrip::setValue(double v) {
    const double t = max_ > min_ ? (v - min_) / (max_ - min_) : 0;
    // Signals are blocked, so setting a value from code never calls onChange. For range 0..1, v
    // 0.2 sets step 200; out-of-range values clamp to an end.
    QSignalBlocker block(slider_);
    slider_->setValue(int(std::lround(std::clamp(t, 0.0, 1.0) * 1000)));
}

double PXSliderStrip::value() const {
    // Maps the step back, so step 200 in 0..1 gives 0.2. An empty range gives min.
    return min_ + (max_ - min_) * slider_->value() / 1000.0;
}

void PXSliderStrip::setThumbImage(const Image& image) {
    // slider_ is the StripSlider made in the constructor, which makes this cast hold.
    static_cast<StripSlider*>(slider_)->thumb = image;
    slider_->update();
}

void PXSliderStrip::centreOn(QPointF c) {
    move(int(std::lround(c.x() - width() / 2.0)), int(std::lround(c.y() - height() / 2.0)));
}

void PXSliderStrip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath bg;
    bg.addRoundedRect(QRectF(rect()), radius_, radius_);
    p.fillPath(bg, QColor(0, 0, 0, 77));
}

PXBusyIndicator::PXBusyIndicator(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(80, 80);
    // The spinner advances every 80 ms for as long as the widget exists.
    startTimer(80);
}

void PXBusyIndicator::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath bg;
    bg.addRoundedRect(QRectF(rect()), 5, 5);
    p.fillPath(bg, QColor(0, 0, 0, 153));
    p.translate(width() / 2.0, height() / 2.0);
    // Twelve spokes sit 30 degrees apart. The spoke at step_ is fully white and each older one
    // loses 18 of alpha, so the oldest has 255 − 11×18 = 57.
    for (int i = 0; i < 12; ++i) {
        const int age = (step_ - i + 12) % 12;
        p.setPen(QPen(QColor(255, 255, 255, 255 - age * 18), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(0, -12), QPointF(0, -22));
        p.rotate(30);
    }
}

void PXBusyIndicator::timerEvent(QTimerEvent*) {
    step_ = (step_ + 1) % 12;
    update();
}

PXBarButton::PXBarButton(const QString& text, bool bold, QWidget* parent)
    : QAbstractButton(parent), bold_(bold) {
    setText(text);
    setCursor(Qt::PointingHandCursor);
    resize(sizeHint());
}

QSize PXBarButton::sizeHint() const {
    QFont f = font();
    // The width is the text at 17 px in the button's weight plus 12 px on each side. The height is
    // fixed at 36.
    f.setPixelSize(17);
    f.setBold(bold_);
    return QSize(QFontMetrics(f).horizontalAdvance(text()) + 24, 36);
}

void PXBarButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QFont f = font();
    f.setPixelSize(17);
    f.setBold(bold_);
    p.setFont(f);
    // A pressed button and a disabled button are each drawn in a fainter white.
    p.setPen(isDown() ? QColor(255, 255, 255, 120) : (isEnabled() ? Qt::white : QColor(255, 255, 255, 90)));
    p.drawText(rect(), Qt::AlignCenter, text());
}
