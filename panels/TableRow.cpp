/*
 * A fully painted table row. Each setter stores its field and repaints. paintEvent places the
 * accessory, then the swatch, then the detail text from the right edge inward, and the title takes
 * what is left from the icon onward. Press and release remember whether the press began on the
 * detail button, so a release fires only the action matching where the press started. Return,
 * Enter and Space tap the row (with Shift, the accessory), and Up and Down move focus.
 */
#include "panels/TableRow.h"

#include "panels/PanelStyle.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <algorithm>

TableRow::TableRow(QWidget* parent) : QWidget(parent), textColor_(PanelStyle::kText) {
    // Strong focus lets the row take focus by click or by Tab, which the keyboard handling and the
    // focus ring rely on.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

void TableRow::setText(const QString& t) {
    text_ = t;
    update();
}
void TableRow::setDetailText(const QString& t) {
    detail_ = t;
    update();
}
void TableRow::setIcon(const QPixmap& icon) {
    icon_ = icon;
    update();
}
void TableRow::setAccessory(Accessory a) {
    accessory_ = a;
    update();
}
void TableRow::setSwatch(std::optional<Color> c) {
    swatch_ = c;
    update();
}
void TableRow::setTextColor(const QColor& c) {
    textColor_ = c;
    update();
}

void TableRow::tap() {
    if (onTap)
        onTap();
}

void TableRow::tapAccessory() {
    // Does nothing unless the accessory is the detail button, even through Shift+Enter.
    if (accessory_ == Accessory::DetailButton && onAccessoryTap)
        onAccessoryTap();
}

QRectF TableRow::accessoryRect() const {
    // A 44-wide strip at the right edge, the full height of the row.
    return QRectF(width() - 44, 0, 44, height());
}

void TableRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Row shading appears only for a press on the body; the detail button draws its own pressed
    // fill.
    PanelStyle::paintRow(p, rect(), pressed_ && !pressedOnAccessory_);
    if (hover_ && !pressed_)
        p.fillRect(rect(), QColor(255, 255, 255, 8));
    // x is the text's left edge; an icon is 26x26, centred vertically, so text starts at 16 + 26 +
    // 14 = 56.
    double x = 16;
    if (!icon_.isNull()) {
        const QRectF iconRect(x, (height() - 26) / 2.0, 26, 26);
        p.drawPixmap(iconRect.toRect(), icon_);
        x = iconRect.right() + 14;
    }
    // right is the text's right edge, and each accessory pulls it further left.
    double right = width() - 14;
    if (accessory_ == Accessory::Chevron) {
        p.setPen(QPen(PanelStyle::kSecondaryText, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The chevron's point sits 20 from the right edge, and text stops 34 from it.
        const QPointF c(width() - 20, height() / 2.0);
        QPainterPath chevron;
        chevron.moveTo(c + QPointF(-4, -6));
        chevron.lineTo(c + QPointF(2, 0));
        chevron.lineTo(c + QPointF(-4, 6));
        p.drawPath(chevron);
        right = width() - 34;
    } else if (accessory_ == Accessory::DetailButton) {
        // A circle of radius 10 centred in the accessory strip, which puts it 22 from the right
        // edge.
        const QPointF c = accessoryRect().center();
        p.setPen(QPen(PanelStyle::kAccent, 1.6));
        p.setBrush(pressed_ && pressedOnAccessory_ ? QColor(61, 139, 253, 60) : QColor(Qt::transparent));
        p.drawEllipse(c, 10, 10);
        QFont f = PanelStyle::bodyFont();
        f.setPixelSize(13);
        f.setBold(true);
        f.setItalic(true);
        p.setFont(f);
        p.drawText(QRectF(c.x() - 10, c.y() - 10, 20, 20), Qt::AlignCenter, "i");
        right = width() - 46;
    }
    if (swatch_) {
        // A 30x26 swatch placed just left of right; at width 320 with a chevron it spans 256 to
        // 286, and the text then ends at 246.
        const QRectF sw(right - 30, (height() - 26) / 2.0, 30, 26);
        QPainterPath path;
        path.addRoundedRect(sw, 7, 7);
        p.save();
        // The clip keeps the checkerboard and the colour inside the rounded corners, and the
        // checkerboard shows through translucent colours.
        p.setClipPath(path);
        PanelStyle::paintCheckerboard(p, sw);
        p.fillRect(sw, swatch_->toQColor());
        // Restoring drops the clip before the outline is stroked, so the stroke is not cut in
        // half.
        p.restore();
        p.setPen(QPen(QColor(255, 255, 255, 90), 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        right = sw.left() - 10;
    }
    p.setFont(PanelStyle::bodyFont());
    if (!detail_.isEmpty()) {
        // The detail keeps clear of the title: it is shortened where both do not fit side by side.
        const QFontMetricsF metrics(p.font());
        // The space left after the title's full width and a 12-pixel gap; a negative result is
        // treated as 0.
        const double room = right - x - metrics.horizontalAdvance(text_) - 12;
        const QString shown = metrics.elidedText(detail_, Qt::ElideRight, std::max(0.0, room));
        p.setPen(PanelStyle::kSecondaryText);
        // The detail is drawn first, right-aligned in the same rectangle as the title.
        p.drawText(QRectF(x, 0, right - x, height()), Qt::AlignRight | Qt::AlignVCenter, shown);
    }
    // Disabled rows show their title in the secondary colour.
    p.setPen(isEnabled() ? textColor_ : PanelStyle::kSecondaryText);
    p.drawText(QRectF(x, 0, right - x, height()), Qt::AlignLeft | Qt::AlignVCenter, text_);
    if (hasFocus()) {
        p.setPen(QPen(PanelStyle::kAccent, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 6, 6);
    }
}

void TableRow::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    pressed_ = true;
    // A press counts as on the accessory only when the row has a detail button and the press lands
    // in its strip.
    pressedOnAccessory_ = accessory_ == Accessory::DetailButton && accessoryRect().contains(e->position());
    update();
}

void TableRow::mouseReleaseEvent(QMouseEvent* e) {
    // A release with no recorded left press is ignored.
    if (!pressed_ || e->button() != Qt::LeftButton)
        return;
    pressed_ = false;
    update();
    // A release outside the row cancels; pressed_ is already cleared, so the highlight goes away.
    if (!rect().contains(e->position().toPoint()))
        return;
    // Press and release both on the button fire the accessory, a press on the button released
    // elsewhere fires nothing, and a press on the body taps the row wherever in the row it is
    // released.
    if (pressedOnAccessory_ && accessoryRect().contains(e->position()))
        tapAccessory();
    else if (!pressedOnAccessory_)
        tap();
}

void TableRow::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space) {
        if (e->modifiers() & Qt::ShiftModifier)
            tapAccessory();
        else
            tap();
        return;
    }
    if (e->key() == Qt::Key_Down) {
        // Down and Up walk the window's focus chain forward and back.
        focusNextChild();
        return;
    }
    if (e->key() == Qt::Key_Up) {
        focusPreviousChild();
        return;
    }
    // Other keys go to the base class.
    QWidget::keyPressEvent(e);
}

void TableRow::enterEvent(QEnterEvent*) {
    hover_ = true;
    update();
}

void TableRow::leaveEvent(QEvent*) {
    hover_ = false;
    update();
}
