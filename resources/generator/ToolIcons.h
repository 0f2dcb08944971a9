#pragma once
#include <QtCore/QString>

// The toolbar's tool icons: light line art on transparent, 64 x 64, readable
// on the dark toolbar strip. The eraser comes twice: lit while the eraser is
// in use, dimmed otherwise.
namespace ToolIcons {
constexpr int kSize = 64;
bool generate(const QString& folder);
} // namespace ToolIcons
