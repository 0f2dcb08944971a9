#include "app/WBBackgroundVideo.h"

#include "platform/Log.h"
#include "platform/Resources.h"

#include <QtCore/QPointer>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QWidget>

#ifdef POSTERLY_HAS_MULTIMEDIA
#include <QtMultimedia/QMediaPlayer>
#include <QtMultimedia/QVideoFrame>
#include <QtMultimedia/QVideoSink>
#endif

namespace {
const QString kWrongName = "Wrong video name format";
const QString kInvalidVideo = "Invalid Video";
} // namespace

struct WBBackgroundVideo::Player {
#ifdef POSTERLY_HAS_MULTIMEDIA
    QMediaPlayer player; // no audio output: the film is muted
    QVideoSink sink;
    QVideoFrame pending; // the newest frame, not yet a picture
#endif
    QImage frame;
    bool failed = false;
};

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
#ifdef POSTERLY_HAS_MULTIMEDIA
    player_ = std::make_unique<Player>();
    player_->player.setSource(videoURL);
#endif
}

WBBackgroundVideo::~WBBackgroundVideo() {
#ifdef POSTERLY_HAS_MULTIMEDIA
    if (player_) {
        QObject::disconnect(&player_->player, nullptr, nullptr, nullptr);
        QObject::disconnect(&player_->sink, nullptr, nullptr, nullptr);
        player_->player.stop();
        player_->player.setVideoSink(nullptr);
    }
#endif
}

bool WBBackgroundVideo::hasPlayer() const {
    return player_ && !player_->failed;
}

bool WBBackgroundVideo::hasFrame() const {
    if (!hasPlayer())
        return false;
#ifdef POSTERLY_HAS_MULTIMEDIA
    if (player_->pending.isValid())
        return true;
#endif
    return !player_->frame.isNull();
}

void WBBackgroundVideo::setUpBackground() {
    if (!player_)
        return;
#ifdef POSTERLY_HAS_MULTIMEDIA
    Player* p = player_.get();
    QPointer<QWidget> screen = viewController_;
    p->player.setVideoSink(&p->sink);
    // Frames come from the decoder's thread, queued. Each handler's context is
    // the object of the Player that emits it, so a frame or status still in the
    // queue when the gallery drops this film (it makes a new one each time it
    // appears) dies with the Player instead of reaching a freed one.
    // Only the newest frame is kept, and it is turned into a picture when the
    // screen paints: on a slow or busy machine frames arrive faster than they
    // can be drawn, and converting each one would keep the event loop from
    // everything else (clicks, keys, the accessibility bus).
    QObject::connect(&p->sink, &QVideoSink::videoFrameChanged, &p->sink, [p, screen](const QVideoFrame& frame) {
        p->pending = frame;
        if (screen)
            screen->update();
    });
    // At the end the film starts over (no pause, no advance).
    QObject::connect(&p->player, &QMediaPlayer::mediaStatusChanged, &p->player, [p](QMediaPlayer::MediaStatus s) {
        if (s == QMediaPlayer::EndOfMedia) {
            p->player.setPosition(0);
            p->player.play();
        }
    });
    QObject::connect(&p->player, &QMediaPlayer::errorOccurred, &p->player,
                     [p, screen](QMediaPlayer::Error, const QString& why) {
                         Log::write(why);
                         p->failed = true;
                         p->pending = QVideoFrame();
                         p->frame = QImage();
                         if (screen)
                             screen->update();
                     });
#endif
    play();
}

void WBBackgroundVideo::loopVideo() {
#ifdef POSTERLY_HAS_MULTIMEDIA
    if (player_) {
        player_->player.setPosition(0);
        player_->player.play();
    }
#endif
}

void WBBackgroundVideo::play() {
#ifdef POSTERLY_HAS_MULTIMEDIA
    if (player_)
        player_->player.play();
#endif
}

void WBBackgroundVideo::pause() {
#ifdef POSTERLY_HAS_MULTIMEDIA
    if (player_)
        player_->player.pause();
#endif
}

void WBBackgroundVideo::paintFrame(QPainter& painter, const QRectF& target) const {
    if (!player_ || player_->failed)
        return;
#ifdef POSTERLY_HAS_MULTIMEDIA
    if (player_->pending.isValid()) {
        player_->frame = player_->pending.toImage();
        player_->pending = QVideoFrame();
    }
#endif
    if (player_->frame.isNull())
        return;
    const QImage& f = player_->frame;
    // Aspect fill: the film covers the whole screen, cropped at the sides or top and bottom.
    const QSizeF fill = QSizeF(f.size()).scaled(target.size(), Qt::KeepAspectRatioByExpanding);
    const QRectF at(target.x() + (target.width() - fill.width()) / 2,
                    target.y() + (target.height() - fill.height()) / 2, fill.width(), fill.height());
    painter.save();
    painter.setClipRect(target);
    painter.drawImage(at, f);
    painter.restore();
}
