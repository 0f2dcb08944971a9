#pragma once
#include <QtCore/QString>

// The effects editor's resources: the "PXImageEditor.bundle" folder (tool
// icons, mode and slider images, focus masks, effect icons), the editor's
// backgrounds and switch buttons, and a sample photograph for trying the
// editor and for screenshots.
namespace EffectsArt {
bool generate(const QString& folder);
} // namespace EffectsArt
