#pragma once
#include <QtCore/QString>

// The font the text stamp writes with: one name for the whole process, set
// by the font panel when the user picks a font and not stored, so every
// launch starts from the default.
namespace TextFont {
// Shipped with every desktop install we target, so the first text looks the
// same everywhere.
inline const QString kDefaultName = QStringLiteral("DejaVu Sans");

QString currentName();
// An empty name puts the default back.
void setCurrentName(const QString& name);
} // namespace TextFont
