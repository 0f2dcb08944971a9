#pragma once
#include <QtCore/QString>

// One entry of a picture grid: a title, the full picture's file name (link)
// and the thumbnail's file name (image).
struct Item {
    QString title;
    QString link;
    QString image;
};
