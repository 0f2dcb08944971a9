#pragma once
#include <QtCore/QString>

// The brush patterns: "brush%d.png" (1..213) in their own colours with their
// picker previews "prew_brush%d.png", and the one-colour silhouettes
// "color_brush%d.png" (1..166) that the brush recolours from their alpha.
namespace BrushPatterns {
constexpr int kPlainCount = 213;
constexpr int kColourableCount = 166;
constexpr int kSize = 128;

bool generate(const QString& folder);
} // namespace BrushPatterns
