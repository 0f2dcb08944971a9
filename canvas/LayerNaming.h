#pragma once
#include <QtCore/QString>

// Process-wide naming of new layers: what kind of layer comes next and how
// many of each kind were made since the canvas last loaded.
namespace LayerNaming {
void reset();
QString nextName();
} // namespace LayerNaming
