#pragma once
#include <QtCore/QString>

// The program's icon for the desktop's menus and file managers: PNGs at the
// usual theme sizes in "<folder>/hicolor/<n>x<n>/apps/<id>.png" and the same
// drawing as "<folder>/hicolor/scalable/apps/<id>.svg".
namespace AppIcon {
bool generate(const QString& folder, const QString& id);
} // namespace AppIcon
