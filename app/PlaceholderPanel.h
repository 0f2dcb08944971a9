#pragma once
#include <QtWidgets/QWidget>

// Stands in for a screen that this build does not have yet.
class PlaceholderPanel : public QWidget {
public:
    explicit PlaceholderPanel(const QString& title, QWidget* parent = nullptr);
};
