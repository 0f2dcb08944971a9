/*
 * Draws the spinner as twelve grey spokes of rising opacity and turns it by stepping a phase and
 * asking for a redraw, rather than by turning the view.
 */
#include "canvas/ActivityIndicatorView.h"

#include <QtGui/QPainter>

ActivityIndicatorView::ActivityIndicatorView() : View(QRectF(0, 0, kSide, kSide)) {
    setUserInteractionEnabled(false);
}

void ActivityIndicatorView::advance() {
    // The phase wraps from 11 back to 0, so it stays a valid spoke index.
    phase_ = (phase_ + 1) % kSpokes;
    setNeedsDisplay();
}

void ActivityIndicatorView::drawContent(QPainter& painter) const {
    // Twelve spokes, fading round the circle up to the bright one.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(kSide / 2, kSide / 2);
    painter.rotate(phase_ * 360.0 / kSpokes);
    for (int i = 0; i < kSpokes; ++i) {
        QColor grey(128, 128, 128);
        // Opacity rises from 0.25 for spoke 0 to 1.0 for spoke 11 (0.25 + 0.75 × 11/11).
        grey.setAlphaF(0.25f + 0.75f * float(i) / float(kSpokes - 1));
        painter.setPen(QPen(grey, 3, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(0, -9), QPointF(0, -16));
        painter.rotate(360.0 / kSpokes);
    }
    painter.restore();
}
