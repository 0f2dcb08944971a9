#pragma once
#include <QtCore/QString>

// The editor toolbar's command icons ("icon-undo.png", ...), drawn in the same
// line style as the tool icons.
namespace EditorIcons {
bool generate(const QString& folder);
}
