/*
 * Dims its parent window with a full-size child holding a centred white card of texts and choices,
 * and a round tinted icon that straddles the card's top edge. The constructor builds, places,
 * shows and focuses it, then plays the optional sound. place re-centres it on each parent resize.
 * Choices and Escape both end in answer, which reports a button at most once.
 */
#include "platform/ui/StyledAlert.h"

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/ui/ChoiceStack.h"

#include <QtCore/QEvent>
#include <QtCore/QUrl>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#ifdef POSTERLY_HAS_MULTIMEDIA
#include <QtMultimedia/QAudioDevice>
#include <QtMultimedia/QMediaDevices>
#include <QtMultimedia/QSoundEffect>
#endif

namespace {
constexpr int kCardWidth = 300, kIconSide = 72;

// The sound goes with the alert; a machine without sound output stays silent.
void playSound(QWidget* owner, const QString& path) {
    if (path.isEmpty())
        return;
#ifdef POSTERLY_HAS_MULTIMEDIA
    // Checked before the effect is created, so with no audio outputs no QSoundEffect exists at
    // all.
    if (QMediaDevices::audioOutputs().isEmpty())
        return;
    auto* effect = new QSoundEffect(owner);
    effect->setSource(QUrl::fromLocalFile(path));
    effect->play();
#else
    (void)owner;
    Log::write("no sound playback in this build: " + path);
#endif
}

// A tinted disc with a 4-pixel white ring, inset 2 pixels, then the image inset 14: a 44-pixel
// square inside the 72-pixel icon. If the image is missing, only the disc remains.
QPixmap roundIcon(const Dialogs::AlertStyle& style) {
    QPixmap pix(kIconSide, kIconSide);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setPen(QPen(Qt::white, 4));
    p.setBrush(QColor(style.tint));
    p.drawEllipse(QRectF(2, 2, kIconSide - 4, kIconSide - 4));
    const QImage icon(Resources::pathFor(style.iconName));
    if (!icon.isNull())
        p.drawImage(QRectF(14, 14, kIconSide - 28, kIconSide - 28), icon);
    return pix;
}
} // namespace

StyledAlert::StyledAlert(QWidget* window, const Dialogs::AlertStyle& style, const QString& title,
                         const QString& message, const QStringList& buttons,
                         std::function<void(QString)> done)
    : QWidget(window), done_(std::move(done)) {
    setObjectName("styledAlert");
    // Screen readers (and the journeys) find the alert by what it says.
    setAccessibleName(title.isEmpty() ? message : title);
    if (!title.isEmpty())
        setAccessibleDescription(message);
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    auto* frame = new QFrame(this);
    frame->setObjectName("styledAlertCard");
    card_ = frame;
    auto* layout = new QVBoxLayout(frame);
    // The top margin clears the icon's lower half: 72/2 + 14 = 50 pixels.
    layout->setContentsMargins(18, kIconSide / 2 + 14, 18, 16);
    layout->setSpacing(8);
    const ChoiceStack::Look look{"alert", 42};
    ChoiceStack::addTexts(layout, frame, look, title, message);
    layout->addSpacing(6);
    // An empty list becomes one OK; the result decides whether Escape answers kCancel.
    cancellable_ =
        ChoiceStack::addChoices(layout, frame, look, buttons.isEmpty() ? QStringList{"OK"} : buttons, kCancel,
                                [this](const QString& b) { answer(b); });
    const QColor tint(style.tint);
    // The text colour follows darkText; hover and pressed use the tint lightened by factor 108 and
    // darkened by factor 112.
    const QString ink = style.darkText ? "#000000" : "#ffffff";
    setStyleSheet(
        QString("#styledAlertCard { background: white; border-radius: 14px; }"
                "#alertTitle { color: black; font-size: 17px; font-weight: 600; }"
                "#alertMessage { color: black; font-size: 15px; }"
                "#alertChoice { background: %1; color: %2; border: none; border-radius: 8px;"
                "  font-size: 15px; font-weight: 600; padding: 6px 18px; }"
                "#alertChoice:hover { background: %3; }"
                "#alertChoice:pressed { background: %4; }"
                "#alertCancel { background: #eceef1; color: #2b2e33; border: none; border-radius: 8px;"
                "  font-size: 15px; padding: 6px 18px; }"
                "#alertCancel:hover { background: #e0e3e8; }")
            .arg(tint.name(), ink, tint.lighter(108).name(), tint.darker(112).name()));
    auto* icon = new QLabel(this);
    icon->setObjectName("alertIcon");
    icon->setPixmap(roundIcon(style));
    icon->setFixedSize(kIconSide, kIconSide);
    // This filter drives place on resize; answer removes it before the alert goes.
    window->installEventFilter(this);
    place();
    show();
    raise();
    setFocus();
    playSound(this, style.soundPath);
}

// Example: a 400x600 parent and a 200-pixel-high card give a card width of min(300, 376) = 300 and
// a card at (50, 300/2 + 18 = 218). The icon then goes to (164, 182), centred on the card's top
// edge.
void StyledAlert::place() {
    setGeometry(parentWidget()->rect());
    card_->setFixedWidth(std::min(kCardWidth, width() - 24));
    card_->adjustSize();
    const QSize size = card_->size();
    const QPoint topLeft((width() - size.width()) / 2, (height() - size.height()) / 2 + kIconSide / 4);
    card_->move(topLeft);
    if (auto* icon = findChild<QLabel*>("alertIcon", Qt::FindDirectChildrenOnly)) {
        icon->move(width() / 2 - kIconSide / 2, topLeft.y() - kIconSide / 2);
        icon->raise();
    }
}

bool StyledAlert::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return false;
}

// Escape is swallowed even when it is not cancellable, so it never reaches the window below.
void StyledAlert::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        if (cancellable_)
            answer(kCancel);
        return;
    }
    QWidget::keyPressEvent(event);
}

void StyledAlert::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), QColor(0, 0, 0, 110));
}

// exchange empties done_, so a second answer calls nothing. The alert is hidden and queued for
// deletion before the callback runs.
void StyledAlert::answer(const QString& button) {
    auto done = std::exchange(done_, nullptr);
    parentWidget()->removeEventFilter(this);
    hide();
    deleteLater();
    if (done)
        done(button);
}
