#pragma once
#include <QtCore/QString>

// The map screen's pictures: "hud_error.png" (the failed-search notice's
// mark) and "map-pin.png" (the searched place).
namespace MapArt {
bool generate(const QString& folder);
} // namespace MapArt
