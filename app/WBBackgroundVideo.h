#pragma once
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtCore/QUrl>

class QPainter;
class QWidget;

// A short film from the application's resources, muted and looping, behind
// the content of a screen. Where this build has no video playback, or the
// film is missing, the screen shows its still backdrop instead.
class WBBackgroundVideo {
public:
    WBBackgroundVideo(QWidget* viewController, const QString& videoName);
    ~WBBackgroundVideo();

    void setUpBackground();
    void loopVideo();
    void play();
    void pause();
    bool hasPlayer() const { return hasPlayer_; }
    // Draws the current frame over `target` (aspect-filled), when there is one.
    void paintFrame(QPainter& painter, const QRectF& target) const;

    QUrl videoURL;

private:
    QWidget* viewController_;
    bool hasPlayer_ = false;
};
