#pragma once
#include "platform/Dialogs.h"

#include <QtCore/QStringList>
#include <QtWidgets/QWidget>
#include <functional>

// The app's own alert: a card over the dimmed window with a round tinted
// icon, the text, and the choices stacked in the tint colour; "Cancel"
// stands apart below them. It covers its window (clicks outside the card
// do nothing), Escape answers "Cancel" where there is one, and it plays the
// style's sound as it opens. It deletes itself after answering.
class StyledAlert : public QWidget {
    Q_OBJECT

public:
    static inline const QString kCancel = QStringLiteral("Cancel");

    StyledAlert(QWidget* window, const Dialogs::AlertStyle& style, const QString& title,
                const QString& message, const QStringList& buttons, std::function<void(QString)> done);

    QWidget* card() const { return card_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void answer(const QString& button);
    void place();

    QWidget* card_ = nullptr;
    std::function<void(QString)> done_;
    bool cancellable_ = false;
};
