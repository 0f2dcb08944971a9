#pragma once
#include <QtCore/QUrl>
#include <QtGui/QImage>
#include <QtWidgets/QWidget>
#include <memory>

class QLabel;
class QPushButton;
class QSlider;

// The tutorial film over the whole window: the film fitted on black, "Done"
// above it, play/pause and a seek bar with the time below. Space or a click
// on the film pauses and resumes, Escape or "Done" closes. At the end the
// last frame stays with "Play Again". Where the film cannot be played the
// screen says so instead of staying black. It deletes itself when closed.
class TutorialPlayer : public QWidget {
    Q_OBJECT

public:
    static inline const QString kDone = QStringLiteral("Done");
    static inline const QString kPlayAgain = QStringLiteral("Play Again");
    static inline const QString kCannotPlay =
        QStringLiteral("The tutorial can't be played on this computer.");

    // load false: the screen without loading the film (where video playback
    // is turned off, as in tests).
    TutorialPlayer(QWidget* window, QUrl film, bool load = true);
    ~TutorialPlayer() override;

    bool playing() const;
    // The notice shown instead of the film; empty while it plays.
    QString notice() const { return notice_; }
    void togglePlay();
    void closePlayer();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Player;
    void fail(const QString& why);
    void updateControls();
    QRectF filmRect() const;

    std::unique_ptr<Player> player_; // none when the film is not loaded
    QImage frame_;
    QPushButton* done_;
    QPushButton* play_;
    QSlider* seek_;
    QLabel* time_;
    QString notice_;
    bool ended_ = false;
};
