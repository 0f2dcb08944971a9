#pragma once
#include <QtCore/QRectF>
#include <QtCore/QSizeF>

// The base frames of the canvas screen for a screen size and idiom: the two
// toolbars, the drawing band between them, and the layer container, which
// reaches beyond the band on every side so content moved in resize mode is
// kept a while before it is cut off.
struct CanvasLayout {
    static constexpr double kToolbarHeight = 44;
    static constexpr double kContainerMarginX = 250;
    static constexpr double kContainerMarginY = 200;

    QRectF screen;
    QRectF topToolbar;
    QRectF bottomToolbar;
    QRectF touchView;
    QRectF layerContainer;

    static CanvasLayout forScreen(QSizeF screenSize);
};
