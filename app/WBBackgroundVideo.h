#pragma once
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtCore/QUrl>
#include <memory>

class QPainter;
class QWidget;

// A short film from the application's resources, muted and looping, behind
// the content of a screen (the screen paints the current frame first). Where
// this build has no video playback, the film is missing or cannot be played,
// the screen keeps its still backdrop.
class WBBackgroundVideo {
public:
    WBBackgroundVideo(QWidget* viewController, const QString& videoName);
    ~WBBackgroundVideo();

    void setUpBackground();
    void loopVideo();
    void play();
    void pause();
    bool hasPlayer() const;
    // A frame is there to paint (the film covers the whole screen then).
    bool hasFrame() const;
    // Draws the current frame over `target`, aspect-filled, when there is one.
    void paintFrame(QPainter& painter, const QRectF& target) const;

    QUrl videoURL;

private:
    struct Player;
    QWidget* viewController_;
    std::unique_ptr<Player> player_;
};
