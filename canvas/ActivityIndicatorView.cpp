#include "canvas/ActivityIndicatorView.h"

#include <QtGui/QPainter>

ActivityIndicatorView::ActivityIndicatorView() : View(QRectF(0, 0, kSide, kSide)) {
    setUserInteractionEnabled(false);
}

void ActivityIndicatorView::drawContent(QPainter& painter) const {
    // Twelve spokes, fading round the circle.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(kSide / 2, kSide / 2);
    for (int i = 0; i < 12; ++i) {
        QColor grey(128, 128, 128);
        grey.setAlphaF(0.25f + 0.75f * float(i) / 11.0f);
        painter.setPen(QPen(grey, 3, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(0, -9), QPointF(0, -16));
        painter.rotate(30);
    }
    painter.restore();
}
