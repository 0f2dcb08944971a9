#pragma once
#include "platform/Dialogs.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

// Dialogs on Qt Widgets. Prompts and alerts open window-modal and return at
// once; the callback runs when the user answers, so the window keeps
// painting meanwhile. A dialog that is destroyed unanswered (its window
// closed under it) calls nothing.
//
// Alerts: the button titled "Cancel" (or else the first) is the one Escape
// and closing the dialog answer with. Without buttons an "OK" button is
// shown. The heads-up notice is a rounded label centred on the window, with
// a turning spinner above the text while busy; it lets clicks through.
class WidgetDialogs : public Dialogs {
public:
    static inline const QString kPromptOk = QStringLiteral("Ok");
    static inline const QString kPromptCancel = QStringLiteral("Cancel");
    static inline const QString kAlertDefaultButton = QStringLiteral("OK");

    // host: the window dialogs belong to; without one, the active window at
    // the time (or the first visible one).
    explicit WidgetDialogs(QWidget* host = nullptr);
    ~WidgetDialogs() override;

    void promptForText(const QString& title, const QString& message, const QString& initialText,
                       std::function<void(std::optional<QString>)> done) override;
    void alert(const QString& title, const QString& message, const QStringList& buttons,
               std::function<void(QString)> done) override;
    void actionSheet(const QString& title, const QString& message, const QStringList& buttons,
                     std::function<void(QString)> done) override;
    void styledAlert(const AlertStyle& style, const QString& title, const QString& message,
                     const QStringList& buttons, std::function<void(QString)> done) override;
    void showHud(const QString& text, bool busy) override;
    void showSuccessHud(const QString& text, double offset) override;
    void showHudProgress(const QString& text, double done) override;
    void hideHud() override;
    bool hudVisible() const override { return hudVisible_; }

    // The notice's widget while one is on screen (for tests and styling).
    QWidget* hudWidget() const { return hud_; }

private:
    QWidget* window() const;
    void showNotice(const QString& text, int kind, double offset); // kind: 0 plain, 1 busy, 2 success

    QPointer<QWidget> host_;
    QPointer<QWidget> hud_;
    bool hudVisible_ = false;
};
