#pragma once
#include <QtCore/QString>

// The app's sounds, synthesised: "right_answer.wav", the bright two-note
// chime of the new-design prompt (16-bit mono PCM).
namespace Sounds {
bool generate(const QString& folder);
}
