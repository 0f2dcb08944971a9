#pragma once
#include <QtWidgets/QWidget>

class ColorWheel;

// The brightness slider linked to one colour wheel: its track runs from
// black to the wheel's hue and saturation at full brightness, and moving it
// sets the wheel's brightness.
class BrightnessSlider : public QWidget {
public:
    explicit BrightnessSlider(ColorWheel* wheel, QWidget* parent = nullptr);

    double value() const { return value_; }
    // Moves the knob and the wheel's brightness with it (no report).
    void setValue(double value);
    // A drag or click at this x, as the user would.
    void dragTo(double x);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    QRectF track() const;
    void userSet(double value);

    ColorWheel* wheel_;
    double value_ = 1.0;
};
