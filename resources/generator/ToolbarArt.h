#pragma once
#include <QtCore/QString>

// The toolbar's other pictures: the resize button off ("resize-mini@3x.png")
// and on ("resize-mini-end@3x.png") and the tiled checkerboard shown behind
// transparent layers. The bar background "tab.png", which the effects editor
// shares, is drawn with the effects editor's art.
namespace ToolbarArt {
bool generate(const QString& folder);
} // namespace ToolbarArt
