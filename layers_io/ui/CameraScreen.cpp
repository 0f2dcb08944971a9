/*
 * Shows a live camera and returns one photo. CameraScreen runs a state machine of Starting, Live,
 * Capturing, then Finished or Failed, driven by the CameraSource callbacks, its buttons, keys and
 * a start timer; CameraPreview paints the latest frame with a notice, a timed banner and a shutter
 * flash over it. finish hands the photo, or a null image on cancel, to onFinished once, and
 * stopCamera lets go of the source only after the current event. CameraDialog::open wraps the
 * screen in a self-deleting dialog and passes the photo to the caller's callback when the dialog
 * finishes.
 */
#include "layers_io/ui/CameraScreen.h"

#include "platform/Screen.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtCore/QVariantAnimation>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {
// A start with neither a started report nor a frame within this time fails with kNoResponse.
constexpr int kStartTimeoutMs = 10000;
// How long a failed-photo banner stays before it is cleared.
constexpr int kBannerMs = 5000;
constexpr int kFlashMs = 220;
constexpr int kShutterSide = 72;
// The cancel button and the empty balancing widget share this width, so the two stretches keep the
// shutter centred.
constexpr int kSideButtonWidth = 96;
constexpr const char* kCancel = "Cancel";

// A camera outline, struck through when the camera cannot be used.
void drawCameraGlyph(QPainter& p, QPointF centre, double width, QColor colour, bool struck) {
    // Every measure is a fraction of width: at width 44 the outline is 30.8 high and the pen 2.64
    // wide, never thinner than 1.5.
    const double h = width * 0.7;
    const QRectF body(centre.x() - width / 2, centre.y() - h / 2 + width * 0.06, width, h - width * 0.06);
    QPainterPath path;
    path.addRoundedRect(body, width * 0.12, width * 0.12);
    QPainterPath hump;
    hump.addRoundedRect(
        QRectF(centre.x() - width * 0.18, body.top() - width * 0.12, width * 0.36, width * 0.2), width * 0.05,
        width * 0.05);
    path = path.united(hump);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour, std::max(1.5, width * 0.06), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.drawEllipse(QPointF(centre.x(), body.center().y()), width * 0.2, width * 0.2);
    // The strike runs from below the body's lower left to above its upper right, past both edges.
    if (struck)
        p.drawLine(QPointF(body.left() - width * 0.08, body.bottom() + width * 0.12),
                   QPointF(body.right() + width * 0.08, body.top() - width * 0.22));
    p.restore();
}
} // namespace

// The live picture, fitted into the widget, and what the screen has to say
// over it (starting, failure, a failed photo).
class CameraPreview : public QWidget {
public:
    explicit CameraPreview(QWidget* parent) : QWidget(parent) {
        setObjectName("cameraPreview");
        // Opaque painting holds because paintEvent fills the whole rectangle before drawing
        // anything else.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMinimumSize(160, 120);
    }

    void setFrame(const QImage& frame) {
        frame_ = frame;
        update();
    }
    void clearFrame() {
        frame_ = QImage();
        update();
    }
    // A centred notice instead of the picture; empty = none.
    void setNotice(const QString& title, const QString& text, bool failure) {
        noticeTitle_ = title;
        noticeText_ = text;
        failure_ = failure;
        update();
    }
    void setBanner(const QString& text) {
        banner_ = text;
        update();
    }
    QString banner() const { return banner_; }
    QString notice() const {
        // Title and text are joined by a newline, or whichever one is set is returned alone.
        return noticeTitle_.isEmpty()  ? noticeText_
               : noticeText_.isEmpty() ? noticeTitle_
                                       : noticeTitle_ + '\n' + noticeText_;
    }
    void flash() {
        // The animation is a child of the preview and deletes itself when it stops; each value
        // repaints a white overlay that starts at alpha 216 (0.85 × 255) and fades to 0 over
        // kFlashMs.
        auto* a = new QVariantAnimation(this);
        a->setStartValue(0.85);
        a->setEndValue(0.0);
        a->setDuration(kFlashMs);
        connect(a, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            flash_ = v.toDouble();
            update();
        });
        a->start(QAbstractAnimation::DeleteWhenStopped);
    }
    // Where the picture lies in the widget.
    QRectF pictureRect() const {
        if (frame_.isNull())
            return {};
        // Example: a 1280 × 720 frame in a 400 × 400 preview becomes 400 × 225, placed 87.5 down.
        const QSizeF s = QSizeF(frame_.size()).scaled(size(), Qt::KeepAspectRatio);
        return QRectF(QPointF((width() - s.width()) / 2, (height() - s.height()) / 2), s);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // Painted bottom up: background, picture, notice, banner, and the flash over all of them.
        QPainter p(this);
        p.fillRect(rect(), QColor(0x0c, 0x0c, 0x0d)); // the bars' colour: the picture seems to float
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setRenderHint(QPainter::Antialiasing);
        if (!frame_.isNull())
            p.drawImage(pictureRect(), frame_);
        if (!noticeTitle_.isEmpty() || !noticeText_.isEmpty())
            paintNotice(p);
        if (!banner_.isEmpty())
            paintBanner(p);
        if (flash_ > 0)
            p.fillRect(rect(), QColor(255, 255, 255, int(flash_ * 255)));
    }

private:
    void paintNotice(QPainter& p) {
        const double glyph = failure_ ? 54 : 44;
        // Text lines are at most 420 wide and keep 24 clear on each side in narrower previews.
        const double textWidth = std::min(width() - 48.0, 420.0);
        QFont titleFont = font();
        titleFont.setPixelSize(19);
        titleFont.setWeight(QFont::DemiBold);
        QFont textFont = font();
        textFont.setPixelSize(14);
        const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
        const QRectF titleBox =
            QFontMetricsF(titleFont).boundingRect(QRectF(0, 0, textWidth, 1000), flags, noticeTitle_);
        const QRectF textBox =
            QFontMetricsF(textFont).boundingRect(QRectF(0, 0, textWidth, 1000), flags, noticeText_);
        const double gap = 14;
        // Glyph, gap, title with its 6-point spacing, and text form one stack, which is centred
        // vertically.
        const double total =
            glyph + gap + (noticeTitle_.isEmpty() ? 0 : titleBox.height() + 6) + textBox.height();
        double y = (height() - total) / 2;
        const double left = (width() - textWidth) / 2;
        drawCameraGlyph(p, QPointF(width() / 2.0, y + glyph / 2), glyph,
                        failure_ ? QColor(255, 255, 255, 200) : QColor(255, 255, 255, 120), failure_);
        y += glyph + gap;
        if (!noticeTitle_.isEmpty()) {
            p.setFont(titleFont);
            p.setPen(Qt::white);
            p.drawText(QRectF(left, y, textWidth, titleBox.height()), flags, noticeTitle_);
            y += titleBox.height() + 6;
        }
        p.setFont(textFont);
        p.setPen(QColor(255, 255, 255, failure_ ? 190 : 150));
        p.drawText(QRectF(left, y, textWidth, textBox.height()), flags, noticeText_);
    }

    void paintBanner(QPainter& p) {
        QFont f = font();
        f.setPixelSize(14);
        const double maxWidth = std::min(width() - 32.0, 460.0);
        const int flags = Qt::AlignCenter | Qt::TextWordWrap;
        // The text is measured 32 narrower than the pill may be, leaving room for its 16-point
        // side padding; the pill sits 16 above the bottom edge.
        const QRectF box = QFontMetricsF(f).boundingRect(QRectF(0, 0, maxWidth - 32, 1000), flags, banner_);
        const QRectF pill((width() - box.width() - 32) / 2, height() - box.height() - 22 - 16,
                          box.width() + 32, box.height() + 22);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(176, 32, 38, 225));
        p.drawRoundedRect(pill, 12, 12);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(pill.adjusted(16, 11, -16, -11), flags, banner_);
    }

    QImage frame_;
    QString noticeTitle_;
    QString noticeText_;
    bool failure_ = false;
    QString banner_;
    double flash_ = 0;
};

namespace {
// The round shutter: a white ring around a white disc.
class ShutterButton : public QAbstractButton {
public:
    explicit ShutterButton(QWidget* parent) : QAbstractButton(parent) {
        setObjectName("shutterButton");
        setFixedSize(kShutterSide, kShutterSide);
        setCursor(Qt::PointingHandCursor);
        // The shutter never takes focus, so Space and Return reach the screen's keyPressEvent,
        // which checks the state, instead of clicking the button.
        setFocusPolicy(Qt::NoFocus);
        setToolTip("Take the photo (Space)");
        setAccessibleName("Take Photo");
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(3, 3, -3, -3);
        // A disabled shutter, which is every state but Live, is drawn faint at alpha 90.
        const int alpha = isEnabled() ? 255 : 90;
        p.setPen(QPen(QColor(255, 255, 255, alpha), 4));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(r);
        // The disc darkens while pressed and greys slightly under the mouse.
        QColor disc = isDown() ? QColor(200, 200, 204) : underMouse() ? QColor(238, 238, 240) : Qt::white;
        disc.setAlpha(alpha);
        p.setPen(Qt::NoPen);
        p.setBrush(disc);
        p.drawEllipse(r.adjusted(7, 7, -7, -7));
    }
    // Hover changes the disc colour, so entering and leaving both repaint.
    void enterEvent(QEnterEvent* e) override {
        update();
        QAbstractButton::enterEvent(e);
    }
    void leaveEvent(QEvent* e) override {
        update();
        QAbstractButton::leaveEvent(e);
    }
};
} // namespace

// Builds a top bar with the title and the camera name, the preview taking all spare height, and a
// bottom bar kShutterSide + 32 = 104 high.
CameraScreen::CameraScreen(std::unique_ptr<CameraSource> camera, QWidget* parent)
    : QWidget(parent), camera_(std::move(camera)) {
    setObjectName("cameraScreen");
    setWindowTitle(kTitle);
    setAttribute(Qt::WA_StyledBackground);
    setFocusPolicy(Qt::StrongFocus);

    auto* top = new QWidget(this);
    top->setObjectName("cameraTopBar");
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(16, 10, 16, 8);
    topLayout->setSpacing(1);
    auto* title = new QLabel(kTitle, top);
    title->setObjectName("cameraTitle");
    title->setAlignment(Qt::AlignCenter);
    // The name is empty when there is no camera.
    cameraName_ = new QLabel(camera_ ? camera_->name() : QString(), top);
    cameraName_->setObjectName("cameraName");
    cameraName_->setAlignment(Qt::AlignCenter);
    topLayout->addWidget(title);
    topLayout->addWidget(cameraName_);

    preview_ = new CameraPreview(this);

    auto* bottom = new QWidget(this);
    bottom->setObjectName("cameraBottomBar");
    bottom->setFixedHeight(kShutterSide + 32);
    auto* bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(12, 0, 12, 0);
    cancel_ = new QPushButton(kCancel, bottom);
    cancel_->setObjectName("cameraCancel");
    cancel_->setFlat(true);
    cancel_->setCursor(Qt::PointingHandCursor);
    // Like the shutter, Cancel takes no focus, so Space never presses it.
    cancel_->setFocusPolicy(Qt::NoFocus);
    cancel_->setFixedWidth(kSideButtonWidth);
    // Both buttons go through the same state-checked methods as the keys.
    connect(cancel_, &QPushButton::clicked, this, [this] { cancel(); });
    shutter_ = new ShutterButton(bottom);
    connect(shutter_, &QAbstractButton::clicked, this, [this] { takePhoto(); });
    auto* balance = new QWidget(bottom);
    balance->setFixedWidth(kSideButtonWidth);
    bottomLayout->addWidget(cancel_);
    bottomLayout->addStretch(1);
    bottomLayout->addWidget(shutter_);
    bottomLayout->addStretch(1);
    bottomLayout->addWidget(balance);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(top);
    layout->addWidget(preview_, 1);
    layout->addWidget(bottom);

    // The rules are matched by the object names set above.
    setStyleSheet("#cameraScreen, #cameraBottomBar, #cameraTopBar { background: #0c0c0d; }"
                  "#cameraTitle { color: white; font-size: 16px; font-weight: 600; }"
                  "#cameraName { color: #9a9aa0; font-size: 12px; }"
                  "#cameraCancel { color: white; font-size: 16px; border: none; padding: 8px 4px;"
                  "  text-align: left; }"
                  "#cameraCancel:hover { color: #c8dcff; }"
                  "#cameraCancel:pressed { color: #8fb6f5; }");

    startTimer_ = new QTimer(this);
    startTimer_->setSingleShot(true);
    startTimer_->setInterval(kStartTimeoutMs);
    // Only a screen still Starting fails; a timeout that arrives after a start or a failure does
    // nothing.
    connect(startTimer_, &QTimer::timeout, this, [this] {
        if (state_ == State::Starting)
            failed(kNoResponse);
    });
    bannerTimer_ = new QTimer(this);
    bannerTimer_->setSingleShot(true);
    bannerTimer_->setInterval(kBannerMs);
    connect(bannerTimer_, &QTimer::timeout, this, [this] { preview_->setBanner(QString()); });

    // Starting is set before the camera check, so the failed call below counts as a start failure
    // and shows kStartFailed without a reason.
    setState(State::Starting);
    if (!camera_) {
        failed(QString());
        return;
    }
    // The camera reports on the main thread. A report may come while the
    // screen closes or after it has let go of the camera (which goes a moment
    // later): those reach nobody.
    const QPointer<CameraScreen> self(this);
    // live turns false once the screen is destroyed, which QPointer detects, or once stopCamera
    // has moved camera_ away.
    const auto live = [self] { return self && self->camera_; };
    camera_->onStarted = [self, live] {
        if (live())
            self->started();
    };
    camera_->onFrame = [self, live](const QImage& frame) {
        if (!live())
            return;
        // A first frame counts as a start even if onStarted never came.
        if (self->state_ == State::Starting)
            self->started();
        // Frames that arrive in any other state are not shown.
        if (self->state_ == State::Live || self->state_ == State::Capturing)
            self->preview_->setFrame(frame);
    };
    camera_->onCaptured = [self, live](const QImage& photo) {
        if (live())
            self->captured(photo);
    };
    camera_->onFailed = [self, live](const QString& reason) {
        if (live())
            self->failed(reason);
    };
    camera_->onCaptureFailed = [self, live](const QString& reason) {
        if (live())
            self->captureFailed(reason);
    };
    // The timer starts before the camera, so a start reported during camera_->start() finds it
    // running and stops it.
    startTimer_->start();
    camera_->start();
}

CameraScreen::~CameraScreen() {
    stopCamera();
}

void CameraScreen::stopCamera() {
    // Can be called repeatedly: after the first call camera_ is null and later calls return at
    // once.
    if (!camera_)
        return;
    startTimer_->stop();
    // The camera may be the one reporting right now (a photo, a failure), so
    // it is switched off once that report is over, never inside it.
    std::shared_ptr<CameraSource> leaving(std::move(camera_));
    // The lambda holds the last shared owner, so the source is destroyed once the event loop has
    // run and deleted the lambda; without an application object it is destroyed on leaving this
    // function.
    if (QCoreApplication::instance())
        QTimer::singleShot(0, QCoreApplication::instance(), [leaving] {});
}

void CameraScreen::setStartTimeout(int milliseconds) {
    startTimer_->setInterval(milliseconds);
    // An active timer is restarted so the new interval counts from now; an idle one keeps it for
    // its next start.
    if (startTimer_->isActive())
        startTimer_->start();
}

QAbstractButton* CameraScreen::shutterButton() const {
    return shutter_;
}

QString CameraScreen::message() const {
    const QString notice = preview_->notice();
    const QString banner = preview_->banner();
    if (notice.isEmpty())
        return banner;
    // The notice comes first, then the banner, each on its own line.
    return banner.isEmpty() ? notice : notice + '\n' + banner;
}

void CameraScreen::setState(State s) {
    state_ = s;
    // Only Live enables the shutter, so a press while starting, capturing or after the end does
    // nothing.
    shutter_->setEnabled(s == State::Live);
    switch (s) {
    case State::Starting:
        preview_->setNotice(QString(), kStarting, false);
        break;
    case State::Live:
    case State::Capturing:
        preview_->setNotice(QString(), QString(), false);
        break;
    case State::Failed:
    // Failed and Finished keep whatever notice the caller sets.
    case State::Finished:
        break;
    }
}

void CameraScreen::started() {
    // Repeated starts, from onStarted and from a first frame, are ignored.
    if (state_ != State::Starting)
        return;
    startTimer_->stop();
    setState(State::Live);
}

void CameraScreen::failed(const QString& reason) {
    // Only the first failure counts; later ones, and any after finishing, are ignored.
    if (state_ == State::Finished || state_ == State::Failed)
        return;
    const bool wasRunning = state_ == State::Live || state_ == State::Capturing;
    setState(State::Failed);
    preview_->clearFrame();
    preview_->setBanner(QString());
    // Example: failing while Live with the reason "Unplugged" shows kStopped, a newline and
    // "Unplugged"; an empty reason leaves the base text, and kNoResponse replaces it.
    QString text = wasRunning ? kStopped : kStartFailed;
    if (!reason.isEmpty() && reason != kNoResponse)
        text += '\n' + reason;
    else if (reason == kNoResponse)
        text = kNoResponse;
    preview_->setNotice(kStartFailedTitle, text, true);
    // The camera is of no more use; letting go of it frees the device.
    stopCamera();
}

void CameraScreen::takePhoto() {
    if (state_ != State::Live || !camera_)
        return;
    // A banner left from an earlier failed photo is dropped before the new attempt.
    bannerTimer_->stop();
    preview_->setBanner(QString());
    // Capturing disables the shutter, so a second press waits until captured or captureFailed.
    setState(State::Capturing);
    preview_->flash();
    camera_->capture();
}

void CameraScreen::captureFailed(const QString& reason) {
    // Reports in Starting, Failed or Finished are ignored; one in Live still shows the banner.
    if (state_ != State::Capturing && state_ != State::Live)
        return;
    setState(State::Live);
    preview_->setBanner(reason.isEmpty() ? QString(kCaptureFailed) : QString(kCaptureFailed) + ' ' + reason);
    bannerTimer_->start();
}

void CameraScreen::captured(const QImage& photo) {
    if (state_ != State::Capturing)
        return; // a photo nobody asked for (or asked for before a failure)
    // A null photo is handled as a failed capture, which returns to Live with a banner.
    if (photo.isNull()) {
        captureFailed(QString());
        return;
    }
    finish(photo);
}

void CameraScreen::cancel() {
    // Cancelling hands over a null image; a cancel after finishing does nothing.
    if (state_ != State::Finished)
        finish(QImage());
}

void CameraScreen::finish(const QImage& photo) {
    // Finished is set first, so reports still arriving are ignored and the shutter is disabled.
    setState(State::Finished);
    stopCamera();
    // onFinished is moved out and cleared before the call, so it runs at most once even if the
    // call ends the screen again.
    if (auto done = std::move(onFinished)) {
        onFinished = nullptr;
        done(photo);
    }
}

void CameraScreen::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Space, Return and Enter go through takePhoto, which ignores them outside Live.
        takePhoto();
        return;
    case Qt::Key_Escape:
        cancel();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

namespace {
class CameraHolder : public QDialog {
public:
    explicit CameraHolder(QWidget* parent) : QDialog(parent) {}
    // Escape and closing the window both reach reject; going through cancel makes them end in
    // finish, which stops the camera.
    void reject() override {
        if (screen && isVisible())
            screen->cancel(); // answers with a null photo, then closes
        else
            QDialog::reject();
    }
    void keyPressEvent(QKeyEvent* event) override {
        // Space and Return are the shutter here, not the dialog's default button.
        const int key = event->key();
        if (screen && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
            screen->takePhoto();
            return;
        }
        QDialog::keyPressEvent(event);
    }

    QPointer<CameraScreen> screen;
    // Set by onFinished and handed out once the dialog has finished.
    QImage photo;
};

QSize holderSize() {
    const QSizeF screen = Screen::size();
    // Phones show the camera over the whole screen; tablets as a panel.
    if (!Screen::isPad())
        return screen.toSize();
    // Example: a 1024 × 768 tablet gives 870.4 × 652.8, capped to 760 × 620.
    return QSize(int(std::min(screen.width() * 0.85, 760.0)), int(std::min(screen.height() * 0.85, 620.0)));
}
} // namespace

CameraScreen* CameraDialog::open(std::unique_ptr<CameraSource> camera, QWidget* parent,
                                 std::function<void(QImage)> done) {
    auto* dialog = new CameraHolder(parent);
    dialog->setObjectName("cameraDialog");
    dialog->setWindowTitle(CameraScreen::kTitle);
    // The dialog, and the screen inside it, are deleted after closing, which is why screen is held
    // as a QPointer.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* screen = new CameraScreen(std::move(camera), dialog);
    dialog->screen = screen;
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(screen);
    dialog->resize(holderSize());
    // The photo is stored before accept, so the finished handler below can pass it on.
    screen->onFinished = [dialog](QImage photo) {
        dialog->photo = std::move(photo);
        dialog->QDialog::accept();
    };
    // Every way the dialog ends reaches this handler: the camera is stopped if it still runs, and
    // the photo, null unless one was taken, goes to done.
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, done = std::move(done)](int) {
        if (dialog->screen)
            dialog->screen->stopCamera();
        // exchange leaves the dialog holding no photo.
        const QImage photo = std::exchange(dialog->photo, QImage());
        if (done)
            done(photo);
    });
    // open shows the dialog window-modal and returns at once; the result arrives only through
    // done.
    dialog->open();
    screen->setFocus();
    return screen;
}
