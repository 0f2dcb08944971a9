/*
 * Paints a checkable button as a rounded track, accent-coloured when checked, with a white knob
 * over a faint shadow, plus an accent outline while it has keyboard focus.
 */
#include "layers_io/ui/ToggleSwitch.h"

#include "panels/PanelStyle.h"

#include <QtGui/QPainter>

ToggleSwitch::ToggleSwitch(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const double r = track.height() / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(isChecked() ? PanelStyle::kAccent : PanelStyle::kTrack);
    p.drawRoundedRect(track, r, r);
    const double knob = track.height() - 4;
    // At the 51x31 size hint the track is 49x29 from 1,1, so the knob is 25 wide and sits at x 3
    // when off or x 23 when on.
    const double x = isChecked() ? track.right() - 2 - knob : track.left() + 2;
    p.setBrush(QColor(0, 0, 0, 50));
    p.drawEllipse(QRectF(x, track.top() + 3, knob, knob));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
    if (hasFocus()) {
        p.setPen(QPen(PanelStyle::kAccent.lighter(140), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(track, r, r);
    }
}
