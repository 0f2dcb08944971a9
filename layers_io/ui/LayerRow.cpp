/*
 * Implements the layer row. Each setter stores its field, refreshes the screen-reader text through
 * describe() when that text depends on the field, and repaints. All regions come from rect helpers
 * that use the current width, height and the editing and armed flags, so painting and hit-testing
 * always agree. In edit mode a press on the grip starts a drag, reported through onDragMove and
 * onDragEnd in parent coordinates. Any other press is resolved on release, in this order: armed
 * delete, delete control, eye, accessory, then a plain tap. A callback that is not set is skipped.
 */
#include "layers_io/ui/LayerRow.h"

#include "panels/PanelStyle.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

namespace {
const char* const kUntitled = "Untitled layer";
const char* const kDeleteText = "Delete";
const QColor kDanger(231, 76, 60);
constexpr double kPad = 10;
constexpr double kThumb = 44;
} // namespace

LayerRow::LayerRow(QWidget* parent) : QWidget(parent) {
    setObjectName("layerRow");
    setMouseTracking(true);
    setFixedHeight(kHeight);
    setCursor(Qt::PointingHandCursor);
    describe();
}

void LayerRow::setName(const QString& name) {
    name_ = name;
    // The tooltip keeps at most 60 characters. A 100-character name shows its first 60 followed by
    // "…", while name_ and the accessible name keep the full text.
    setToolTip(name.size() > 60 ? name.left(60) + "…" : name);
    describe();
    update();
}

void LayerRow::setThumbnail(const QImage& picture) {
    thumb_ = picture;
    update();
}

void LayerRow::setLayerVisible(bool visible) {
    visible_ = visible;
    describe();
    update();
}

void LayerRow::setLayerTransparency(int percent) {
    transparency_ = percent;
    describe();
    update();
}

void LayerRow::setSelected(bool selected) {
    selected_ = selected;
    describe();
    update();
}

void LayerRow::setEditing(bool editing, bool canDelete) {
    editing_ = editing;
    canDelete_ = canDelete;
    // Leaving edit mode, or losing the right to delete, disarms a pending delete so the red
    // "Delete" button cannot stay up without the control that armed it.
    if (!editing || !canDelete)
        armed_ = false;
    update();
}

void LayerRow::describe() {
    setAccessibleName(name_.isEmpty() ? QString(kUntitled) : name_);
    QStringList state;
    if (selected_)
        state << "selected";
    state << (visible_ ? "visible" : "hidden");
    // A percent of 0 is left out. A selected, visible row at 30 reads "selected, visible, 30%
    // transparent".
    if (transparency_ > 0)
        state << QString("%1% transparent").arg(transparency_);
    setAccessibleDescription(state.join(", "));
}

QRectF LayerRow::deleteControlRect() const {
    // A 24-point circle centred vertically; at the fixed height of 64 its top is at 20.
    return QRectF(kPad, (height() - 24) / 2.0, 24, 24);
}

QRectF LayerRow::thumbRect() const {
    // In edit mode the thumbnail moves right of the delete control, to x = 10 + 24 + 10 = 44;
    // otherwise x is 14. The frame is 4:3, about 58.7 by 44, with its top at 10.
    const double x = editing_ ? deleteControlRect().right() + kPad : kPad + 4;
    return QRectF(x, (height() - kThumb) / 2.0, kThumb * 4 / 3, kThumb);
}

QRectF LayerRow::gripRect() const {
    return QRectF(width() - 40, 0, 40, height());
}

QRectF LayerRow::accessoryRect() const {
    return QRectF(width() - 44, (height() - 36) / 2.0, 36, 36);
}

QRectF LayerRow::eyeRect() const {
    // The eye sits 40 points left of the grip or the accessory. At width 320 that puts it at x 240
    // in edit mode and x 236 otherwise.
    const double right = editing_ ? gripRect().left() : accessoryRect().left();
    return QRectF(right - 40, (height() - 36) / 2.0, 36, 36);
}

QRectF LayerRow::deleteButtonRect() const {
    // Covers the right 92 points, over the eye and the grip or accessory; at height 64 it is 44
    // tall.
    return QRectF(width() - 92, 10, 84, height() - 20);
}

QRectF LayerRow::textRect() const {
    const double left = thumbRect().right() + 12;
    // The name stops before the delete button while armed, and before the eye otherwise. The width
    // is clamped at 0, so a very narrow row gets an empty text area instead of a negative one.
    const double right = armed_ ? deleteButtonRect().left() - 8 : eyeRect().left() - 6;
    return QRectF(left, 0, std::max(0.0, right - left), height());
}

QString LayerRow::shownName() const {
    QFont f = PanelStyle::bodyFont();
    const QString text = name_.isEmpty() ? QString(kUntitled) : name_;
    // Names may hold line breaks; the row shows one line.
    QString oneLine = text;
    oneLine.replace('\n', ' ');
    // Only the first 2000 characters are measured. The result depends on textRect, so it changes
    // when the row is armed or enters edit mode.
    return QFontMetrics(f).elidedText(oneLine.left(2000), Qt::ElideRight, int(textRect().width()));
}

void LayerRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    PanelStyle::paintRow(p, rect(), pressed_);
    if (selected_) {
        // A selected row gets a tint and a 4-point accent bar on its left edge; the hover tint is
        // used only when the row is not selected.
        p.fillRect(rect(), QColor(61, 139, 253, 60));
        p.fillRect(QRectF(0, 0, 4, height()), PanelStyle::kAccent);
    } else if (hover_) {
        p.fillRect(rect(), QColor(255, 255, 255, 12));
    }
    if (editing_ && canDelete_) {
        const QRectF d = deleteControlRect();
        p.setPen(Qt::NoPen);
        p.setBrush(kDanger);
        p.drawEllipse(d);
        p.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap));
        // The bar inside the circle is vertical while armed and horizontal otherwise.
        if (armed_)
            p.drawLine(QPointF(d.center().x(), d.top() + 6), QPointF(d.center().x(), d.bottom() - 6));
        else
            p.drawLine(QPointF(d.left() + 6, d.center().y()), QPointF(d.right() - 6, d.center().y()));
    }
    // Thumbnail over checks, with a hairline frame.
    const QRectF t = thumbRect();
    p.save();
    QPainterPath clip;
    clip.addRoundedRect(t, 5, 5);
    p.setClipPath(clip);
    PanelStyle::paintCheckerboard(p, t);
    if (!thumb_.isNull()) {
        // A visible layer gets 1 − percent × 0.008: 0% gives 1.0, 50% gives 0.6 and 100% gives
        // 0.2, so the picture never vanishes. A hidden layer is drawn at 0.35 whatever its
        // transparency.
        p.setOpacity(visible_ ? 1.0 - transparency_ / 100.0 * 0.8 : 0.35);
        p.drawImage(t, thumb_);
    }
    // Restoring drops the clip and the opacity, so the frame is drawn at full strength and its
    // stroke is not cut by the clip.
    p.restore();
    p.setPen(QPen(selected_ ? PanelStyle::kAccent : PanelStyle::kSeparator, selected_ ? 2 : 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(t, 5, 5);
    // Name.
    p.setFont(PanelStyle::bodyFont());
    // The name is grey when the layer is untitled or hidden.
    p.setPen(name_.isEmpty() || !visible_ ? PanelStyle::kSecondaryText : PanelStyle::kText);
    p.drawText(textRect(), Qt::AlignVCenter | Qt::AlignLeft, shownName());
    if (armed_) {
        const QRectF b = deleteButtonRect();
        p.setPen(Qt::NoPen);
        p.setBrush(kDanger);
        p.drawRoundedRect(b, 8, 8);
        p.setPen(Qt::white);
        QFont f = PanelStyle::bodyFont();
        f.setWeight(QFont::DemiBold);
        p.setFont(f);
        p.drawText(b, Qt::AlignCenter, kDeleteText);
        // While armed the delete button covers the right side, so the eye, grip and accessory are
        // not drawn.
        return;
    }
    // Visibility eye: open when shown, closed and struck through when hidden.
    const QRectF e = eyeRect().adjusted(7, 10, -7, -10);
    p.setPen(QPen(visible_ ? PanelStyle::kText : PanelStyle::kSecondaryText, 1.8));
    QPainterPath eye;
    eye.moveTo(e.left(), e.center().y());
    eye.quadTo(e.center().x(), e.top() - 4, e.right(), e.center().y());
    eye.quadTo(e.center().x(), e.bottom() + 4, e.left(), e.center().y());
    p.drawPath(eye);
    if (visible_) {
        p.setBrush(PanelStyle::kText);
        p.drawEllipse(e.center(), 3, 3);
    } else {
        // The hidden stroke runs from lower left to upper right and reaches 3 points past the
        // eye's box.
        p.drawLine(QPointF(e.left() + 2, e.bottom() + 3), QPointF(e.right() - 2, e.top() - 3));
    }
    p.setBrush(Qt::NoBrush);
    if (editing_) {
        // Grip: three lines.
        const QRectF g = gripRect();
        p.setPen(QPen(PanelStyle::kSecondaryText, 2, Qt::SolidLine, Qt::RoundCap));
        // Three lines at −6, 0 and +6 points from the grip's centre.
        for (int k = -1; k <= 1; ++k)
            p.drawLine(QPointF(g.left() + 12, g.center().y() + k * 6),
                       QPointF(g.right() - 12, g.center().y() + k * 6));
    } else {
        // Settings: an "i" in a ring.
        const QRectF a = accessoryRect().adjusted(7, 7, -7, -7);
        p.setPen(QPen(PanelStyle::kAccent, 1.8));
        p.drawEllipse(a);
        p.setBrush(PanelStyle::kAccent);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(a.center().x(), a.top() + 6.5), 1.6, 1.6);
        p.drawRoundedRect(QRectF(a.center().x() - 1.4, a.top() + 10, 2.8, a.height() - 15), 1, 1);
    }
}

void LayerRow::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    const QPointF pos = e->position();
    // A grip press starts a drag without setting pressed_, so its release ends the drag instead of
    // counting as a tap. raise() keeps the row above its siblings while it moves.
    if (editing_ && gripRect().contains(pos)) {
        dragging_ = true;
        raise();
        return;
    }
    pressed_ = true;
    update();
}

void LayerRow::mouseMoveEvent(QMouseEvent* e) {
    if (dragging_ && onDragMove)
        onDragMove(mapToParent(e->position()).y());
}

void LayerRow::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    const QPointF pos = e->position();
    if (dragging_) {
        dragging_ = false;
        if (onDragEnd)
            onDragEnd(mapToParent(pos).y());
        return;
    }
    // A release counts only when the press started on this row and the pointer is still inside it;
    // dragging off the row cancels the tap.
    const bool wasPressed = std::exchange(pressed_, false);
    update();
    if (!wasPressed || !rect().contains(pos.toPoint()))
        return;
    // While armed, every click is used up here: the button deletes, and anything else disarms.
    if (armed_) {
        if (deleteButtonRect().contains(pos)) {
            armed_ = false;
            if (onDelete)
                onDelete();
        } else {
            armed_ = false; // a click elsewhere takes the offer back
            update();
        }
        return;
    }
    // The hit area grows by 6 points on each side and by 12 above and below, giving a 36 by 48
    // target around the 24-point circle.
    if (editing_ && canDelete_ && deleteControlRect().adjusted(-6, -12, 6, 12).contains(pos)) {
        armed_ = true;
        update();
        return;
    }
    if (eyeRect().contains(pos)) {
        if (onVisibilityTap)
            onVisibilityTap();
        return;
    }
    // In edit mode the accessory area lies under the grip, which a press has already turned into a
    // drag.
    if (!editing_ && accessoryRect().contains(pos)) {
        if (onAccessoryTap)
            onAccessoryTap();
        return;
    }
    if (onTap)
        onTap();
}

void LayerRow::enterEvent(QEnterEvent*) {
    hover_ = true;
    update();
}

void LayerRow::leaveEvent(QEvent*) {
    hover_ = false;
    update();
}
