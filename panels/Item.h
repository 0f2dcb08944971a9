#pragma once
#include <QtCore/QString>

// A grid entry of the pickers: a title (may stay empty), the file the entry
// stands for, and the image shown for it.
struct Item {
    QString title;
    QString link;
    QString image;
    bool operator==(const Item&) const = default;
};
