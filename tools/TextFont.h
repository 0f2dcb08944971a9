#pragma once
#include <QtCore/QString>
#include <QtGui/QFont>
#include <optional>

// The font the text stamp writes with: one name for the whole process, set
// by the font panel when the user picks a font and not stored, so every
// launch starts from the default.
//
// A name is a font family ("Liberation Serif") or a family and one of its
// styles ("Liberation Serif Bold"), as the font list offers them; names of
// well-known faces ("Helvetica") resolve to the metric-compatible face the
// installer brings ("Liberation Sans") when it is there, and otherwise
// through the system's font substitutions.
namespace TextFont {
inline const QString kDefaultName = QStringLiteral("Helvetica");
// Used when a name matches no installed face: ships with every install.
inline const QString kFallbackFamily = QStringLiteral("DejaVu Sans");
inline const QString kNoFaceLog = QStringLiteral("No installed font matches \"%1\"; text uses \"%2\"");

QString currentName();
// An empty name puts the default back.
void setCurrentName(const QString& name);

// The installed-by-us face that stands in for a well-known name, or empty.
QString standInFor(const QString& name);
// The face a name stands for, or nothing when no installed face matches.
std::optional<QFont> resolve(const QString& name);
// The face to draw a name with: resolved, or else the fallback, saying so in
// the log (once per name).
QFont fontForName(const QString& name);
// The name shown for a family's style: the family alone for its regular
// face, otherwise "family style".
QString nameFor(const QString& family, const QString& style);
} // namespace TextFont
