#pragma once
#include <QtWidgets/QWidget>
#include <functional>

// A horizontal slider with a continuous value (the panels read 37.9 as 37,
// so positions between whole numbers exist). Drag, click, arrow keys
// (Shift for steps of ten), Home/End and the wheel move it.
class PanelSlider : public QWidget {
public:
    explicit PanelSlider(QWidget* parent = nullptr);

    double minimum() const { return min_; }
    double maximum() const { return max_; }
    void setRange(double minimum, double maximum);
    double value() const { return value_; }
    // Clamped to the range; reports nothing (only the user's moves do).
    void setValue(double value);

    // The user moved the slider.
    std::function<void(double)> onValueChanged;

    QSize sizeHint() const override { return {240, 30}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void wheelEvent(QWheelEvent*) override;

private:
    QRectF track() const;
    double valueAt(double x) const;
    void userSet(double value);

    double min_ = 0, max_ = 100, value_ = 0;
    bool dragging_ = false;
};
