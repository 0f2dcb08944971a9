#pragma once
#include <QtCore/QString>

// The settings panels' pictures: the tiled panel backgrounds
// "Background1.jpg" (phones) and "Background1-iPad.jpg" (tablets) and the
// table row "row.png".
namespace PanelArt {
bool generate(const QString& folder);
} // namespace PanelArt
