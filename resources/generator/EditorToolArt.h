#pragma once
#include <QtCore/QString>

// The pictures of the size and text tools inside "PXImageEditor.bundle"
// (preset switch, chain, text strip icons, the items' delete button) and the
// application's own "btn_delete.png".
namespace EditorToolArt {
bool generate(const QString& folder);
} // namespace EditorToolArt
