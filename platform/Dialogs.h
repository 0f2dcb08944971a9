#pragma once
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Alerts, text prompts and heads-up notices. The app installs a widget
// implementation; tests install ScriptedDialogs, which records what was shown
// and answers from a script. Answers always arrive through the callback
// (possibly later), never as a return value, so callers work the same with
// both.
class Dialogs {
public:
    // The look of a styled alert: a round icon above the text, buttons in a
    // tint colour, a sound as it opens.
    struct AlertStyle {
        QString iconName;      // a resource image
        QString tint;          // "#RRGGBB"
        bool darkText = false; // black text on the tinted buttons (for light tints)
        QString soundPath;     // a sound file played when it opens; empty for none
    };

    virtual ~Dialogs() = default;
    static Dialogs& shared();
    static void setShared(std::unique_ptr<Dialogs> dialogs);

    // A prompt with one text field; nullopt when cancelled.
    virtual void promptForText(const QString& title, const QString& message, const QString& initialText,
                               std::function<void(std::optional<QString>)> done) = 0;
    // An alert or action sheet; the callback gets the title of the button
    // pressed (the cancel title when dismissed).
    virtual void alert(const QString& title, const QString& message, const QStringList& buttons,
                       std::function<void(QString)> done) = 0;
    // A menu of choices (an action sheet): like an alert, but the buttons are
    // listed one under the other. Without a "Cancel" button it cannot be
    // dismissed without a choice.
    virtual void actionSheet(const QString& title, const QString& message, const QStringList& buttons,
                             std::function<void(QString)> done) {
        alert(title, message, buttons, std::move(done));
    }
    // An alert in the app's own style. Without a styled implementation it is a
    // plain alert.
    virtual void styledAlert(const AlertStyle& style, const QString& title, const QString& message,
                             const QStringList& buttons, std::function<void(QString)> done) {
        (void)style;
        alert(title, message, buttons, std::move(done));
    }
    // A heads-up notice, with a spinner when busy is true, shown until hidden.
    virtual void showHud(const QString& text, bool busy) = 0;
    // A notice that something worked (a tick above the text), `offset` points
    // from the window's centre downwards, shown until hidden.
    virtual void showSuccessHud(const QString& text, double offset) {
        (void)offset;
        showHud(text, false);
    }
    // A heads-up notice of work that can say how far it is (`done` from 0 to 1), shown until
    // hidden; called again, it updates the notice in place.
    virtual void showHudProgress(const QString& text, double done) {
        (void)done;
        showHud(text, true);
    }
    virtual void hideHud() = 0;
    virtual bool hudVisible() const = 0;
};

// Records every dialog and answers prompts and alerts from queued answers.
class ScriptedDialogs : public Dialogs {
public:
    struct Shown {
        QString kind; // "prompt", "alert", "hud"
        QString title;
        QString message;
        QStringList buttons;
    };

    // Next prompt answer (nullopt = cancel). Without a queued answer a prompt
    // stays open until answerPrompt() is called.
    void queuePromptAnswer(std::optional<QString> answer) { promptAnswers_.push_back(std::move(answer)); }
    void queueAlertAnswer(const QString& button) { alertAnswers_.push_back(button); }
    bool answerPrompt(std::optional<QString> answer);
    bool answerAlert(const QString& button);

    void promptForText(const QString& title, const QString& message, const QString& initialText,
                       std::function<void(std::optional<QString>)> done) override;
    void alert(const QString& title, const QString& message, const QStringList& buttons,
               std::function<void(QString)> done) override;
    void styledAlert(const AlertStyle& style, const QString& title, const QString& message,
                     const QStringList& buttons, std::function<void(QString)> done) override;
    void showHud(const QString& text, bool busy) override;
    void showSuccessHud(const QString& text, double offset) override;
    void hideHud() override;
    bool hudVisible() const override { return hudVisible_; }
    QString hudText() const { return hudText_; }
    // The style of the last styled alert and the offset of the last success notice.
    const AlertStyle& lastAlertStyle() const { return lastStyle_; }
    double lastHudOffset() const { return lastHudOffset_; }
    void showHudProgress(const QString& text, double done) override;
    // Every progress notice shown, in order, with how far it said the work was.
    const std::vector<std::pair<QString, double>>& hudProgress() const { return hudProgress_; }

    const std::vector<Shown>& shown() const { return shown_; }

private:
    std::vector<Shown> shown_;
    std::vector<std::optional<QString>> promptAnswers_;
    std::vector<QString> alertAnswers_;
    std::function<void(std::optional<QString>)> openPrompt_;
    std::function<void(QString)> openAlert_;
    bool hudVisible_ = false;
    QString hudText_;
    AlertStyle lastStyle_;
    double lastHudOffset_ = 0;
    std::vector<std::pair<QString, double>> hudProgress_;
};
