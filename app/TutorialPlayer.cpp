/*
 * Covers its parent window with a tutorial film and lays a Done button, a play button, a seek
 * slider and a time label along the bottom. With multimedia built in and `load` set, a
 * QMediaPlayer feeds a QVideoSink; each new frame is kept as pending and only turned into an image
 * at paint time. The player's signals all lead to updateControls, which sets visibility, icon,
 * tooltip and time text. Any error goes through fail, which logs it, stores a notice and hides the
 * controls. An event filter on the window keeps the overlay at the window's size, and closePlayer
 * deletes the overlay later.
 */
#include "app/TutorialPlayer.h"

#include "platform/Log.h"

#include <QtCore/QEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSlider>
#include <algorithm>

#ifdef POSTERLY_HAS_MULTIMEDIA
#include <QtMultimedia/QMediaPlayer>
#include <QtMultimedia/QVideoFrame>
#include <QtMultimedia/QVideoSink>
#endif

namespace {
// Pixel sizes: the height of the bottom control bar and the inset of every control from the edges.
constexpr int kBarHeight = 56, kMargin = 16;
// Where "Play Again" stands, as a share of the film's height from its top.
constexpr double kPlayAgainHeight = 0.76;

// Draws a white glyph on a transparent 40-pixel square: two rounded bars for pause, a triangle for
// play. The button shows it at 28 pixels.
QIcon glyph(bool pause) {
    QPixmap pix(40, 40);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    if (pause) {
        p.drawRoundedRect(QRectF(11, 9, 6, 22), 2, 2);
        p.drawRoundedRect(QRectF(23, 9, 6, 22), 2, 2);
    } else {
        QPainterPath tri;
        tri.moveTo(13, 8);
        tri.lineTo(32, 20);
        tri.lineTo(13, 32);
        tri.closeSubpath();
        p.drawPath(tri);
    }
    return QIcon(pix);
}

// Rounds to the nearest second and does not wrap minutes into hours: 61500 ms gives "1:02", 1499
// ms gives "0:01", and 3725000 ms gives "62:05".
QString clock(qint64 ms) {
    const qint64 s = (ms + 500) / 1000;
    return QString("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QChar('0'));
}
} // namespace

// Holds the multimedia objects; in builds without multimedia it is empty, and `player_` stays null
// whenever `load` is false.
struct TutorialPlayer::Player {
#ifdef POSTERLY_HAS_MULTIMEDIA
    QMediaPlayer player; // the film has no sound track
    QVideoSink sink;
    QVideoFrame pending;
#endif
};

TutorialPlayer::TutorialPlayer(QWidget* window, QUrl film, bool load) : QWidget(window) {
    setObjectName("tutorialPlayer");
    setAccessibleName("Tutorial");
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    done_ = new QPushButton(kDone, this);
    done_->setObjectName("tutorialDone");
    done_->setCursor(Qt::PointingHandCursor);
    connect(done_, &QPushButton::clicked, this, &TutorialPlayer::closePlayer);
    play_ = new QPushButton(this);
    play_->setObjectName("tutorialPlay");
    play_->setIconSize(QSize(28, 28));
    play_->setCursor(Qt::PointingHandCursor);
    connect(play_, &QPushButton::clicked, this, &TutorialPlayer::togglePlay);
    seek_ = new QSlider(Qt::Horizontal, this);
    seek_->setObjectName("tutorialSeek");
    seek_->setAccessibleName("Position");
    time_ = new QLabel(clock(0), this);
    time_->setObjectName("tutorialTime");
    // With no focus on the controls, Space and Escape reach this widget's keyPressEvent instead of
    // pressing a button.
    for (QWidget* w :
         {static_cast<QWidget*>(done_), static_cast<QWidget*>(play_), static_cast<QWidget*>(seek_)})
        w->setFocusPolicy(Qt::NoFocus);
    setStyleSheet("#tutorialDone { background: #3a3d44; color: white; border: 1px solid #55595f;"
                  "  border-radius: 16px; padding: 6px 20px; font-size: 15px; font-weight: 600; }"
                  "#tutorialDone:hover { background: #4a4e56; }"
                  "#tutorialPlay { background: transparent; border: none; }"
                  "#tutorialTime { color: #d8dbe0; font-size: 13px; }"
                  "#tutorialSeek::groove:horizontal { height: 4px; background: #55585e;"
                  "  border-radius: 2px; }"
                  "#tutorialSeek::sub-page:horizontal { background: #3d8bfd; border-radius: 2px; }"
                  "#tutorialSeek::handle:horizontal { background: white; width: 14px; height: 14px;"
                  "  margin: -5px 0; border-radius: 7px; }");
    // Resizes of the window reach eventFilter, which sizes the overlay to match.
    window->installEventFilter(this);
    setGeometry(window->rect());
#ifdef POSTERLY_HAS_MULTIMEDIA
    // Without `load` there is no player, so no frames arrive and togglePlay does nothing.
    if (load)
        player_ = std::make_unique<Player>();
    if (Player* p = player_.get()) {
        p->player.setVideoSink(&p->sink);
        connect(&p->sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
            // Made a picture when painted: only the newest frame counts (see WBBackgroundVideo).
            player_->pending = frame;
            // Only the film's area is repainted for a new frame.
            update(filmRect().toAlignedRect());
        });
        connect(&p->player, &QMediaPlayer::durationChanged, this, [this](qint64 d) {
            // The slider counts milliseconds, so its maximum is the film's length.
            seek_->setRange(0, int(d));
            updateControls();
        });
        connect(&p->player, &QMediaPlayer::positionChanged, this, [this](qint64 at) {
            // While the user holds the handle, playback does not pull it away.
            if (!seek_->isSliderDown())
                seek_->setValue(int(at));
            updateControls();
        });
        connect(&p->player, &QMediaPlayer::playbackStateChanged, this, [this] { updateControls(); });
        connect(&p->player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus s) {
            if (s == QMediaPlayer::EndOfMedia) {
                // `ended_` turns the play button into "Play Again" and shows the card over the
                // film.
                ended_ = true;
                updateControls();
            } else if (s == QMediaPlayer::InvalidMedia) {
                fail(player_->player.errorString());
            }
        });
        connect(&p->player, &QMediaPlayer::errorOccurred, this,
                [this](QMediaPlayer::Error, const QString& why) { fail(why); });
        // sliderMoved fires only for user drags, not for the setValue above, so following playback
        // never seeks.
        connect(seek_, &QSlider::sliderMoved, this, [p](int at) { p->player.setPosition(at); });
        p->player.setSource(film);
        p->player.play();
    }
#else
    (void)film;
    // Without multimedia, a request to load ends straight away in the failure notice.
    if (load)
        fail("no video playback in this build");
#endif
    updateControls();
    show();
    raise();
    setFocus();
}

TutorialPlayer::~TutorialPlayer() {
#ifdef POSTERLY_HAS_MULTIMEDIA
    if (!player_)
        return;
    // Disconnecting first means the state changes that stop raises do not call updateControls on a
    // widget being destroyed.
    QObject::disconnect(&player_->player, nullptr, this, nullptr);
    QObject::disconnect(&player_->sink, nullptr, this, nullptr);
    player_->player.stop();
    // Detaches the sink, which is destroyed before the player because it is declared after it.
    player_->player.setVideoSink(nullptr);
#endif
}

bool TutorialPlayer::playing() const {
#ifdef POSTERLY_HAS_MULTIMEDIA
    return player_ && player_->player.playbackState() == QMediaPlayer::PlayingState;
#else
    return false;
#endif
}

void TutorialPlayer::togglePlay() {
#ifdef POSTERLY_HAS_MULTIMEDIA
    // Does nothing without a player, or once a notice is shown.
    if (!player_ || !notice_.isEmpty())
        return;
    // After the end, play restarts from position 0.
    if (ended_) {
        ended_ = false;
        player_->player.setPosition(0);
        player_->player.play();
    } else if (playing()) {
        player_->player.pause();
    } else {
        player_->player.play();
    }
    updateControls();
#endif
}

void TutorialPlayer::closePlayer() {
    // The window stops feeding resizes to the overlay before it goes.
    if (parentWidget())
        parentWidget()->removeEventFilter(this);
    hide();
    deleteLater();
}

void TutorialPlayer::fail(const QString& why) {
    Log::write("tutorial: " + why);
    // A non-empty notice is the failure state that updateControls, togglePlay and paintEvent all
    // check.
    notice_ = kCannotPlay;
#ifdef POSTERLY_HAS_MULTIMEDIA
    if (player_)
        player_->pending = QVideoFrame();
#endif
    // With no frame, the area behind the notice paints black and filmRect falls back to the whole
    // widget.
    frame_ = QImage();
    updateControls();
    update();
}

void TutorialPlayer::updateControls() {
    const bool can = notice_.isEmpty();
    play_->setVisible(can);
    seek_->setVisible(can);
    time_->setVisible(can);
    play_->setIcon(glyph(playing()));
    // The end of the film takes precedence over the playing state when choosing the tooltip.
    play_->setToolTip(ended_ ? kPlayAgain : playing() ? "Pause" : "Play");
    play_->setAccessibleName(play_->toolTip());
    setAccessibleDescription(notice_);
    // Built from the slider, so it follows a drag in progress: "1:05 / 3:20".
    time_->setText(QString("%1 / %2").arg(clock(seek_->value()), clock(seek_->maximum())));
    update();
}

QRectF TutorialPlayer::filmRect() const {
    const QRectF area(0, 0, width(), height());
    if (frame_.isNull())
        return area;
    // Letterboxes the frame: a 1920×1080 frame in a 1000×800 widget becomes 1000×562.5, with its
    // top at 400 − 281.25 = 118.75.
    QSizeF fit = QSizeF(frame_.size()).scaled(area.size(), Qt::KeepAspectRatio);
    return QRectF(area.center().x() - fit.width() / 2, area.center().y() - fit.height() / 2, fit.width(),
                  fit.height());
}

bool TutorialPlayer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // The window still handles every event itself.
    return false;
}

void TutorialPlayer::resizeEvent(QResizeEvent*) {
    done_->adjustSize();
    done_->move(kMargin, kMargin);
    const int y = height() - kBarHeight;
    // The 40-pixel button sits centred in the 56-pixel bar, 8 pixels below the bar's top.
    play_->setGeometry(kMargin, y + (kBarHeight - 40) / 2, 40, 40);
    time_->adjustSize();
    const int timeWidth = std::max(time_->width(), 90);
    time_->setGeometry(width() - kMargin - timeWidth, y, timeWidth, kBarHeight);
    time_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The slider fills the space between the play button (margin + 40 + 12) and the time label,
    // with a 12-pixel gap. At width 800 with a 90-pixel label, it is 800 − 32 − 52 − 90 − 12 = 614
    // wide.
    seek_->setGeometry(kMargin + 52, y + (kBarHeight - 24) / 2, width() - 2 * kMargin - 52 - timeWidth - 12,
                       24);
}

void TutorialPlayer::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        closePlayer();
        return;
    }
    if (event->key() == Qt::Key_Space) {
        togglePlay();
        return;
    }
    QWidget::keyPressEvent(event);
}

// A click anywhere outside the controls plays or pauses.
void TutorialPlayer::mousePressEvent(QMouseEvent*) {
    togglePlay();
}

void TutorialPlayer::paintEvent(QPaintEvent*) {
#ifdef POSTERLY_HAS_MULTIMEDIA
    // Only the newest frame is converted, once per paint.
    if (player_ && player_->pending.isValid()) {
        frame_ = player_->pending.toImage();
        player_->pending = QVideoFrame();
    }
#endif
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    if (!frame_.isNull())
        p.drawImage(filmRect(), frame_);
    // The controls' backing, fading up from the bottom edge.
    QLinearGradient shade(0, height() - kBarHeight - 30, 0, height());
    shade.setColorAt(0, QColor(0, 0, 0, 0));
    shade.setColorAt(1, QColor(0, 0, 0, 170));
    // The shade covers the bar and 30 pixels above it.
    p.fillRect(QRect(0, height() - kBarHeight - 30, width(), kBarHeight + 30), shade);
    // The card shows for a failure notice or for the end of the film.
    if (!notice_.isEmpty() || ended_) {
        QFont f = font();
        f.setPixelSize(17);
        f.setWeight(QFont::DemiBold);
        p.setFont(f);
        const QString text = notice_.isEmpty() ? kPlayAgain : notice_;
        // Adds 24 pixels of padding on each side of the text.
        const int w = QFontMetrics(f).horizontalAdvance(text) + 48;
        // "Play Again" stands in the film's lower quarter, clear of the closing card's heading and
        // line in the middle, and above the controls; a notice stays in the middle.
        double middle = height() / 2.0;
        if (notice_.isEmpty()) {
            const QRectF film = filmRect();
            // The card is capped so it stays clear of the controls: with a film filling an
            // 800-pixel-high widget, min(608, 710) puts its centre at 608.
            middle = std::min(film.top() + film.height() * kPlayAgainHeight, height() - kBarHeight - 26.0 - 8);
        }
        // A card 52 pixels high with a corner radius of 26 gives a pill shape centred on `middle`.
        const QRectF card(width() / 2.0 - w / 2.0, middle - 26, w, 52);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(20, 22, 26, 215));
        p.drawRoundedRect(card, 26, 26);
        p.setPen(Qt::white);
        p.drawText(card, Qt::AlignCenter, text);
    }
}
