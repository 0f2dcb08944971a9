#pragma once
#include <QtCore/QString>

// The frames of the gallery's welcome film "video.mp4": soft coloured lights
// drifting on circles over a dark stage, one full turn per film so it loops
// without a seam. The build encodes them with ffmpeg.
namespace WelcomeFilm {
inline constexpr int kFrames = 96; // 4 s at 24 frames a second
bool writeFrames(const QString& folder);
} // namespace WelcomeFilm
