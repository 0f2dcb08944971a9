#pragma once
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <vector>

// The base layout of the canvas screen for each screen size and idiom, in
// one place: the two toolbars, the drawing band between them, the layer
// container (which reaches beyond the band on every side, so content moved in
// resize mode is kept a while before it is cut off), the title and every
// toolbar button. The load adjusts it for tall phones and large tablets.
//
// It depends on nothing but Qt Core, so the resource generator draws the
// first-run guides from the very same table.
struct CanvasLayout {
    static constexpr double kToolbarHeight = 44;
    static constexpr double kContainerMarginX = 250;
    static constexpr double kContainerMarginY = 200;

    enum class Bar { Top, Bottom };
    // One control of a toolbar: its outlet name, what a person calls it, the
    // bar it sits in and its frame in that bar's coordinates.
    struct Item {
        QString name;
        QString label;
        Bar bar = Bar::Top;
        QRectF frame;
    };

    QSizeF screenSize;
    bool pad = true;
    QRectF screen;
    QRectF topToolbar;
    QRectF bottomToolbar;
    QRectF touchView;
    QRectF layerContainer;
    QRectF titleButton; // in the top toolbar's coordinates
    std::vector<Item> items;

    static CanvasLayout forScreen(QSizeF screenSize, bool pad);
    // The item of that outlet name, or null (the layout has no such button).
    const Item* item(const QString& name) const;
};
