#include "app/WBBackgroundVideo.h"

#include "platform/Log.h"
#include "platform/Resources.h"

namespace {
const QString kWrongName = "Wrong video name format";
const QString kInvalidVideo = "Invalid Video";
} // namespace

WBBackgroundVideo::WBBackgroundVideo(QWidget* viewController, const QString& videoName)
    : viewController_(viewController) {
    const QStringList parts = videoName.split('.');
    if (parts.size() != 2) {
        Log::write(kWrongName);
        return;
    }
    const QString path = Resources::pathFor(parts[0] + '.' + parts[1]);
    if (path.isEmpty()) {
        Log::write(kInvalidVideo);
        return;
    }
    videoURL = QUrl::fromLocalFile(path);
    // Playback needs the multimedia module, which this build does not carry yet.
    hasPlayer_ = false;
}

WBBackgroundVideo::~WBBackgroundVideo() = default;

void WBBackgroundVideo::setUpBackground() {
    if (!hasPlayer_)
        return;
    play();
}

void WBBackgroundVideo::loopVideo() {
    play();
}

void WBBackgroundVideo::play() {}

void WBBackgroundVideo::pause() {}

void WBBackgroundVideo::paintFrame(QPainter&, const QRectF&) const {}
