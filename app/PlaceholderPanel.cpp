/*
 * Builds a titled widget that holds only a centred, word-wrapped notice, and records a preferred
 * size of 300 by 160 in its preferredContentSize property.
 */
#include "app/PlaceholderPanel.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace {
const char* const kComingText = "Coming in a later version.";
}

PlaceholderPanel::PlaceholderPanel(const QString& title, QWidget* parent) : QWidget(parent) {
    setWindowTitle(title);
    setObjectName("placeholderPanel");
    setProperty("preferredContentSize", QSizeF(300, 160));
    auto* l = new QVBoxLayout(this);
    auto* text = new QLabel(kComingText, this);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    l->addWidget(text);
}
