#pragma once
#include <QtWidgets/QAbstractButton>

// An on/off switch: a rounded track with a sliding knob, accent-coloured
// when on. Clicks, Space and Return toggle it.
class ToggleSwitch : public QAbstractButton {
public:
    explicit ToggleSwitch(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {51, 31}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};
