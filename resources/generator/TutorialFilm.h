#pragma once
#include <QtCore/QString>

// The frames of the tutorial film "tutorial.m4v": a pointer walks through the
// editor in five captioned steps (pick a tool, draw, layers, stickers and
// text, save and share), drawn with the editor's own generated icons. The
// build encodes them with ffmpeg.
namespace TutorialFilm {
inline constexpr int kFramesPerSecond = 15;
// Writes frame000.png ... into `folder`; `icons` is the folder of the
// already generated resources the editor mock is drawn with.
bool writeFrames(const QString& folder, const QString& icons);
} // namespace TutorialFilm
