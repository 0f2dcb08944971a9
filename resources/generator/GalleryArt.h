#pragma once
#include <QtCore/QString>

// The gallery's pictures: the new-design card "Blueprint.png", the title bar
// strips "tabHome.png", "tabHomeX.png" and "tabHomePRO.png", the buttons
// "guide-button.png", "video-button.png", "menuIcon.png" and "infoIcon.png",
// and the still backdrops behind the carousel.
namespace GalleryArt {
bool generate(const QString& folder);
} // namespace GalleryArt
