#pragma once
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

class QVBoxLayout;
class QWidget;

// The body the app's alert cards and action sheets share: a title and a
// message, centred and wrapped, then the choices stacked as full-width
// buttons. Object names carry the card's prefix ("alertTitle",
// "sheetChoice", "sheetCancel", ...) so each card styles its own.
namespace ChoiceStack {
struct Look {
    QString prefix; // "alert", "sheet"
    int buttonHeight = 40;
    int cancelGap = 0; // extra space that sets the cancel choice apart
};

// Adds the title and the message (each only when not empty).
void addTexts(QVBoxLayout* layout, QWidget* parent, const Look& look, const QString& title,
              const QString& message);

// Adds a button per choice; a click hands its title to `chosen`. Answers
// whether one of them is `cancelTitle`.
bool addChoices(QVBoxLayout* layout, QWidget* parent, const Look& look, const QStringList& choices,
                const QString& cancelTitle, const std::function<void(QString)>& chosen);
} // namespace ChoiceStack
