#pragma once
#include <QtCore/QString>

// The toolbar's other pictures: the resize button off ("resize-mini@3x.png")
// and on ("resize-mini-end@3x.png"), the tiled checkerboard shown behind
// transparent layers, and the toolbar background strip "tab.png".
namespace ToolbarArt {
bool generate(const QString& folder);
} // namespace ToolbarArt
