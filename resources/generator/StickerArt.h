#pragma once
#include <QtCore/QString>

// The sticker catalogue of the effects editor: shapes, symbols and badges as
// die-cut pictures with a white rim, in "PXImageEditor.bundle/PXStickerTool/stickers".
namespace StickerArt {
bool generate(const QString& folder);
// How many stickers the catalogue holds.
int count();
} // namespace StickerArt
