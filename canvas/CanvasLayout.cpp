#include "canvas/CanvasLayout.h"

CanvasLayout CanvasLayout::forScreen(QSizeF s) {
    CanvasLayout l;
    l.screen = QRectF(QPointF(0, 0), s);
    l.topToolbar = QRectF(0, 0, s.width(), kToolbarHeight);
    l.bottomToolbar = QRectF(0, s.height() - kToolbarHeight, s.width(), kToolbarHeight);
    l.touchView = QRectF(0, kToolbarHeight, s.width(), s.height() - 2 * kToolbarHeight);
    l.layerContainer =
        QRectF(-kContainerMarginX, kToolbarHeight - kContainerMarginY, s.width() + 2 * kContainerMarginX,
               s.height() - 2 * kToolbarHeight + 2 * kContainerMarginY);
    return l;
}
