/*
 * Keeps one replaceable process-wide dialog service, which defaults to the scripted one so nothing
 * appears without an installed UI, and implements that scripted service. It logs each prompt,
 * alert and notice and answers from first-in-first-out queues. With no queued answer, it holds one
 * pending callback per kind until a test answers it.
 */
#include "platform/Dialogs.h"

namespace {
std::unique_ptr<Dialogs>& slot() {
    static std::unique_ptr<Dialogs> s;
    return s;
}
} // namespace

Dialogs& Dialogs::shared() {
    auto& s = slot();
    if (!s)
        s = std::make_unique<ScriptedDialogs>(); // headless default: nothing is shown
    return *s;
}

void Dialogs::setShared(std::unique_ptr<Dialogs> dialogs) {
    slot() = std::move(dialogs);
}

// The initial text is ignored, and the prompt is logged before any answer is given.
void ScriptedDialogs::promptForText(const QString& title, const QString& message, const QString&,
                                    std::function<void(std::optional<QString>)> done) {
    shown_.push_back({"prompt", title, message, {}});
    // A queued answer is used at once, oldest first. Otherwise the callback waits, replacing any
    // prompt still open.
    if (!promptAnswers_.empty()) {
        auto answer = promptAnswers_.front();
        promptAnswers_.erase(promptAnswers_.begin());
        done(answer);
        return;
    }
    openPrompt_ = std::move(done);
}

bool ScriptedDialogs::answerPrompt(std::optional<QString> answer) {
    if (!openPrompt_)
        return false;
    // The slot is emptied before the callback runs, so a prompt the callback opens is kept rather
    // than wiped. Returns false when nothing was open.
    auto done = std::move(openPrompt_);
    openPrompt_ = nullptr;
    done(std::move(answer));
    return true;
}

void ScriptedDialogs::alert(const QString& title, const QString& message, const QStringList& buttons,
                            std::function<void(QString)> done) {
    shown_.push_back({"alert", title, message, buttons});
    if (!alertAnswers_.empty()) {
        const QString answer = alertAnswers_.front();
        alertAnswers_.erase(alertAnswers_.begin());
        done(answer);
        return;
    }
    openAlert_ = std::move(done);
}

bool ScriptedDialogs::answerAlert(const QString& button) {
    if (!openAlert_)
        return false;
    auto done = std::move(openAlert_);
    openAlert_ = nullptr;
    done(button);
    return true;
}

void ScriptedDialogs::styledAlert(const AlertStyle& style, const QString& title, const QString& message,
                                  const QStringList& buttons, std::function<void(QString)> done) {
    lastStyle_ = style;
    // Logged as an ordinary "alert"; only the style is kept separately.
    alert(title, message, buttons, std::move(done));
}

void ScriptedDialogs::showSuccessHud(const QString& text, double offset) {
    lastHudOffset_ = offset;
    // Going through showHud logs it as a "hud" and makes its text the visible one.
    showHud(text, false);
}

// The busy flag is not recorded.
void ScriptedDialogs::showHud(const QString& text, bool) {
    shown_.push_back({"hud", text, {}, {}});
    hudVisible_ = true;
    hudText_ = text;
}

void ScriptedDialogs::showHudProgress(const QString& text, double done) {
    // Kept apart from the other notices: how many there are depends on the work, not on the flow.
    hudProgress_.emplace_back(text, done);
    hudVisible_ = true;
    hudText_ = text;
}

void ScriptedDialogs::hideHud() {
    // The last text is kept after hiding.
    hudVisible_ = false;
}
