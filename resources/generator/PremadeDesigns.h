#pragma once
#include <QtCore/QString>
#include <QtGui/QImage>

// The premade designs: 238 poster backgrounds, frames and layouts, each as a
// full picture "A<n>.jpg" and a preview "<n>.jpg" for the picker's grid.
namespace PremadeDesigns {
inline constexpr int kCount = 238;
inline constexpr int kSide = 512;
inline constexpr int kPreviewSide = 180;
// Design n (1-based) at kSide x kSide; the same n always gives the same picture.
QImage design(int n);
bool generate(const QString& folder);
} // namespace PremadeDesigns
