/*
 * Builds the shared body of choice cards into a vertical layout: addTexts adds the title and
 * message labels, addChoices a button per choice. Object names join the Look's prefix with a role,
 * so style sheets can target each card's parts. Each button hands its own title to the chosen
 * callback; a choice equal to cancelTitle takes the Cancel role and, when cancelGap is positive,
 * space above it.
 */
#include "platform/ui/ChoiceStack.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

void ChoiceStack::addTexts(QVBoxLayout* layout, QWidget* parent, const Look& look, const QString& title,
                           const QString& message) {
    // Title before message, so the title sits above.
    for (const auto& [text, role] : {std::pair{title, "Title"}, std::pair{message, "Message"}}) {
        if (text.isEmpty())
            continue;
        auto* label = new QLabel(text, parent);
        label->setObjectName(look.prefix + role);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
}

bool ChoiceStack::addChoices(QVBoxLayout* layout, QWidget* parent, const Look& look,
                             const QStringList& choices, const QString& cancelTitle,
                             const std::function<void(QString)>& chosen) {
    bool cancellable = false;
    for (const QString& choice : choices) {
        // Every choice equal to cancelTitle is treated this way, duplicates included.
        const bool cancel = choice == cancelTitle;
        if (cancel) {
            cancellable = true;
            if (look.cancelGap > 0)
                layout->addSpacing(look.cancelGap);
        }
        auto* button = new QPushButton(choice, parent);
        button->setObjectName(look.prefix + (cancel ? "Cancel" : "Choice"));
        button->setMinimumHeight(look.buttonHeight);
        button->setCursor(Qt::PointingHandCursor);
        // The button does not become a dialog's default button when it gets focus.
        button->setAutoDefault(false);
        // The lambda holds its own copies of the callback and the title; parent as context ends
        // the connection with it.
        QObject::connect(button, &QPushButton::clicked, parent, [chosen, choice] { chosen(choice); });
        layout->addWidget(button);
    }
    return cancellable;
}
