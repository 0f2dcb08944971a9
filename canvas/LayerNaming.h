#pragma once
#include <QtCore/QString>

// Process-wide naming of new layers: what kind of layer comes next and how
// many names of each kind were handed out since a canvas last loaded. Names
// are never given back, so a deleted "Text Layer #2" is not reused.
namespace LayerNaming {
enum Kind { Ordinary = 1, PhotoDesign = 2, PremadeDesign = 3, Map = 4 };

void reset();
Kind newLayerKind();
void setNewLayerKind(Kind kind);
// The name for the next layer, given the current drawing tool; advances the
// counter of that kind and returns the kind to Ordinary after an import name.
QString nextName(const QString& drawingTool);
} // namespace LayerNaming
