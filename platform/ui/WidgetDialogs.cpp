/*
 * Implements the Dialogs calls with Qt widgets: text prompts and plain alerts go through
 * QInputDialog and QMessageBox, action sheets go through a local QDialog subclass, styled alerts
 * go through StyledAlert, and heads-up notices go through a local overlay widget. Each dialog is
 * made on the heap, parented to the window that window() finds, and opened with open(), so the
 * call returns at once and the answer comes later through the done callback. The notice is held in
 * the hud_ guarded pointer: showNotice deletes the one before, showHudProgress updates it in
 * place, and hideHud and the destructor delete it.
 */
#include "platform/ui/WidgetDialogs.h"

#include "platform/ui/ChoiceStack.h"
#include "platform/ui/HostWindow.h"
#include "platform/ui/StyledAlert.h"

#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QInputDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {
// The heads-up notice: dark rounded panel, optional spinner, one line of
// text; it follows its window's size to stay centred.
class HudOverlay : public QWidget {
public:
    enum class Kind { Plain, Busy, Success };

    // Kind becomes two flags here. setProgress can later turn a plain or success notice into a
    // progress ring, and no member ever sets success_ back to true.
    HudOverlay(QWidget* parent, const QString& text, Kind kind, double offset = 0)
        : QWidget(parent), text_(text), busy_(kind == Kind::Busy), success_(kind == Kind::Success),
          offset_(offset) {
        setObjectName("hud");
        setAccessibleName(text);
        // The overlay lies over the window's content, so clicks must fall through to the widgets
        // below it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        QFont f = font();
        f.setPointSizeF(f.pointSizeF() * 1.2);
        setFont(f);
        if (busy_) {
            // While busy, each 80 ms tick turns the arc by 30 degrees, so a full turn takes 12
            // ticks, about a second.
            connect(&spin_, &QTimer::timeout, this, [this] {
                angle_ = (angle_ + 30) % 360;
                update();
            });
            spin_.start(80);
        }
        // Watching the parent is how the notice re-centres when the window is resized; place()
        // runs once now to set the first geometry.
        parent->installEventFilter(this);
        place();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            place();
        // Returning false lets the parent still handle its own resize as usual.
        return false;
    }

    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // a success notice is the near-black grey (white level 0.05) at 0.8
        p.setBrush(success_ ? QColor(13, 13, 13, 204) : QColor(20, 22, 26, 215));
        p.drawRoundedRect(rect(), 12, 12);
        QRect textArea = rect().adjusted(kPadding, kPadding, -kPadding, -kPadding);
        if (success_) {
            // The tick mark takes the same top slot a spinner would, centred on the widget, and
            // pushes the text down by the spinner height plus the gap.
            const QPointF c(width() / 2.0, kPadding + kSpinner / 2.0);
            p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(QPolygonF{c + QPointF(-15, 1), c + QPointF(-5, 11), c + QPointF(16, -11)});
            textArea.setTop(textArea.top() + kSpinner + kGap);
        }
        if (busy_) {
            const QRectF ring(width() / 2.0 - kSpinner / 2.0, kPadding, kSpinner, kSpinner);
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(QColor(255, 255, 255, 70), 4));
            p.drawEllipse(ring);
            p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
            // Angles here are in sixteenths of a degree, with counter-clockwise as positive. The
            // 100-degree spinning arc starts at -angle_, so it moves clockwise each tick. A
            // progress of 0.25 gives a span of -1440, a quarter turn; values above 1 are held to a
            // full ring; exactly 0 draws no arc over the faint track.
            if (done_ < 0)
                p.drawArc(ring, -angle_ * 16, 100 * 16);
            else if (done_ > 0) // how far the work is, clockwise from the top
                p.drawArc(ring, 90 * 16, -int(std::round(std::min(done_, 1.0) * 360 * 16)));
            textArea.setTop(textArea.top() + kSpinner + kGap);
        }
        p.setPen(Qt::white);
        // The text is centred in whatever textArea is left once a mark has pushed its top down.
        p.drawText(textArea, Qt::AlignCenter, text_);
    }

public:
    // From here on the ring shows how far the work is (0..1) instead of spinning.
    void setProgress(const QString& text, double done) {
        // With the timer stopped and done_ set to 0 or more, the spinning branch of paintEvent is
        // never reached again; negative input is raised to 0. place() runs again because the new
        // text may be wider.
        spin_.stop();
        busy_ = true;
        success_ = false;
        done_ = std::max(0.0, done);
        text_ = text;
        setAccessibleName(text);
        place();
        update();
    }

private:
    static constexpr int kPadding = 18, kSpinner = 36, kGap = 12;

    void place() {
        // Flags of 0 measure the whole text with its line breaks, so a notice of several lines
        // gets its full height.
        const QSize textSize = fontMetrics().size(0, text_);
        // With a mark, the width has a floor of the spinner plus padding. Text 60 wide gives
        // max(60, 72) + 36 = 108, while text 200 wide gives 236. The height is the text height
        // plus 36 of padding, plus 48 more for the spinner and gap.
        const bool mark = busy_ || success_;
        // Never narrower than before: a count that gains a digit must not make the notice jump.
        const int w = widest_ =
            std::max(widest_, std::max(textSize.width(), mark ? kSpinner + 2 * kPadding : 0) + 2 * kPadding);
        const int h = textSize.height() + 2 * kPadding + (mark ? kSpinner + kGap : 0);
        const QRect area = parentWidget()->rect();
        // The notice is centred vertically and shifted by offset_, then clamped to stay inside the
        // window. When the window is shorter than the notice, the top is pinned at 0. The x
        // position is not clamped.
        const int y = std::clamp(int(area.center().y() + offset_ - h / 2), 0, std::max(0, area.height() - h));
        setGeometry(area.center().x() - w / 2, y, w, h);
    }

    QString text_;
    bool busy_, success_;
    double offset_;
    int angle_ = 0;
    double done_ = -1; // below 0: spinning, not counting
    // widest_ only grows over one overlay's life; each showNotice makes a new overlay, which
    // starts again from 0.
    int widest_ = 0;
    QTimer spin_;
};
} // namespace

WidgetDialogs::WidgetDialogs(QWidget* host) : host_(host) {}

WidgetDialogs::~WidgetDialogs() {
    // If the window already destroyed the notice as its child, the QPointer gives null here and
    // nothing is deleted twice.
    delete hud_.data();
}

QWidget* WidgetDialogs::window() const {
    return HostWindow::find(host_);
}

void WidgetDialogs::promptForText(const QString& title, const QString& message, const QString& initialText,
                                  std::function<void(std::optional<QString>)> done) {
    // open() shows the dialog window-modal to its parent and returns at once; the answer arrives
    // through finished.
    auto* dialog = new QInputDialog(window());
    dialog->setWindowTitle(title);
    dialog->setLabelText(message);
    dialog->setInputMode(QInputDialog::TextInput);
    dialog->setTextValue(initialText);
    dialog->setOkButtonText(kPromptOk);
    dialog->setCancelButtonText(kPromptCancel);
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, done = std::move(done)](int result) {
        // deleteLater defers destruction to the event loop, so textValue() can still be read on
        // the dialog below.
        dialog->deleteLater();
        if (done)
            done(result == QDialog::Accepted ? std::optional<QString>(dialog->textValue()) : std::nullopt);
    });
    dialog->open();
}

void WidgetDialogs::alert(const QString& title, const QString& message, const QStringList& buttons,
                          std::function<void(QString)> done) {
    auto* box = new QMessageBox(window());
    box->setWindowTitle(title);
    // With no title, the message becomes the main text. With a title, the title is the main text
    // and the message goes under it as informative text.
    box->setText(title.isEmpty() ? message : title);
    if (!title.isEmpty())
        box->setInformativeText(message);
    const QStringList titles = buttons.isEmpty() ? QStringList{kAlertDefaultButton} : buttons;
    // Only the exact title "Cancel" counts; without it, the first button is the escape answer. So
    // {"Yes", "No"} answers "Yes" on Escape, while {"Delete", "Cancel"} answers "Cancel".
    qsizetype cancelIndex = titles.indexOf(kPromptCancel, 0);
    if (cancelIndex < 0)
        cancelIndex = 0;
    QList<QAbstractButton*> made;
    for (qsizetype i = 0; i < titles.size(); ++i)
        made.append(
            box->addButton(titles[i], i == cancelIndex ? QMessageBox::RejectRole : QMessageBox::AcceptRole));
    // made keeps the buttons in title order, so made[i] matches titles[i] whatever order the
    // message box lays them out in.
    box->setEscapeButton(made[cancelIndex]);
    QObject::connect(box, &QDialog::finished, box,
                     [box, made, titles, cancelIndex, done = std::move(done)](int) {
                         box->deleteLater();
                         // The clicked button is mapped back through made to its title. When no
                         // button was clicked, indexOf gives -1 and the escape button's title is
                         // used.
                         const qsizetype i = made.indexOf(box->clickedButton());
                         if (done)
                             done(titles[i >= 0 ? i : cancelIndex]);
                     });
    box->open();
}

namespace {
// A card of stacked choices; "Cancel" stands apart at the bottom.
class ActionSheet : public QDialog {
public:
    ActionSheet(QWidget* parent, const QString& title, const QString& message, const QStringList& buttons,
                std::function<void(QString)> done)
        : QDialog(parent), done_(std::move(done)) {
        setObjectName("actionSheet");
        setWindowTitle(title.isEmpty() ? message : title);
        // accept() closes the sheet, and with this flag Qt then deletes it, so nothing else owns
        // the sheet once it is open.
        setAttribute(Qt::WA_DeleteOnClose);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(14, 16, 14, 14);
        layout->setSpacing(8);
        const ChoiceStack::Look look{"sheet", 40, 6};
        ChoiceStack::addTexts(layout, this, look, title, message);
        layout->addSpacing(4);
        // addChoices wires each choice button to answer(), and its result decides whether reject()
        // may answer "Cancel".
        cancellable_ = ChoiceStack::addChoices(layout, this, look, buttons, WidgetDialogs::kPromptCancel,
                                               [this](const QString& b) { answer(b); });
        setStyleSheet("#actionSheet { background: #f2f2f4; }"
                      "#sheetTitle { font-size: 15px; font-weight: 600; color: #3a3a3c; }"
                      "#sheetMessage { color: #5a5a5e; }"
                      "QPushButton { background: white; border: 1px solid #d6d6da; border-radius: 10px;"
                      "  font-size: 15px; color: #1f6fd6; padding: 6px 18px; }"
                      "QPushButton:hover { background: #eaf2fd; }"
                      "QPushButton:pressed { background: #d8e7fb; }"
                      "#sheetCancel { font-weight: 600; }");
        setMinimumWidth(320);
    }

    // Without a cancellable choice, Escape and the close button do nothing, and the sheet stays
    // open until a choice is clicked.
    void reject() override {
        // Escape and the close button mean "Cancel" where there is one.
        if (cancellable_)
            answer(WidgetDialogs::kPromptCancel);
    }

private:
    void answer(const QString& b) {
        // The callback is taken out before the dialog closes, so a second call to answer finds
        // done_ empty and calls nothing.
        auto done = std::exchange(done_, nullptr);
        QDialog::accept();
        if (done)
            done(b);
    }

    std::function<void(QString)> done_;
    bool cancellable_ = false;
};
} // namespace

void WidgetDialogs::actionSheet(const QString& title, const QString& message, const QStringList& buttons,
                                std::function<void(QString)> done) {
    auto* sheet = new ActionSheet(window(), title, message, buttons, std::move(done));
    sheet->open();
}

void WidgetDialogs::styledAlert(const AlertStyle& style, const QString& title, const QString& message,
                                const QStringList& buttons, std::function<void(QString)> done) {
    QWidget* w = window();
    // With no window to cover, the styled alert falls back to the plain message box with the same
    // buttons and callback.
    if (!w) {
        alert(title, message, buttons, std::move(done));
        return;
    }
    // Nothing keeps this pointer: StyledAlert deletes itself once it has answered.
    new StyledAlert(w, style, title, message, buttons, std::move(done));
}

void WidgetDialogs::showHud(const QString& text, bool busy) {
    // The numbers are HudOverlay::Kind values in their declared order: 0 Plain, 1 Busy, 2 Success.
    showNotice(text, busy ? 1 : 0, 0);
}

void WidgetDialogs::showSuccessHud(const QString& text, double offset) {
    showNotice(text, 2, offset);
}

void WidgetDialogs::showNotice(const QString& text, int kind, double offset) {
    delete hud_.data();
    // hudVisible_ records that a notice was asked for, whether or not a window was found to show
    // it on.
    hudVisible_ = true;
    if (QWidget* w = window()) {
        hud_ = new HudOverlay(w, text, HudOverlay::Kind(kind), offset);
        hud_->show();
        // raise() puts the notice above any sibling widgets added to the window earlier.
        hud_->raise();
    }
}

void WidgetDialogs::showHudProgress(const QString& text, double done) {
    // The notice already up is updated in place: no flicker, the same size.
    auto* hud = dynamic_cast<HudOverlay*>(hud_.data());
    if (!hud) {
        showHud(text, true);
        hud = dynamic_cast<HudOverlay*>(hud_.data());
    }
    if (hud)
        hud->setProgress(text, done);
}

void WidgetDialogs::hideHud() {
    delete hud_.data();
    hudVisible_ = false;
}
