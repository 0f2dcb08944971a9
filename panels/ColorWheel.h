#pragma once
#include "panels/ColorWheelMath.h"
#include "platform/Color.h"

#include <QtGui/QImage>
#include <QtWidgets/QWidget>
#include <functional>

// The colour wheel: hue around the disc, saturation along the radius, shown
// at the brightness of its linked slider. The selection is kept as exact
// hue, saturation and brightness, so a colour set on it reads back as set.
class ColorWheel : public QWidget {
public:
    explicit ColorWheel(QWidget* parent = nullptr);

    Color selectedColor() const;
    // Reports nothing; only the user's picks call onSelectionChanged.
    void setSelectedColor(const Color& color);
    double brightness() const { return hsb_.brightness; }
    void setBrightness(double brightness);
    ColorWheelMath::HSB hsb() const { return hsb_; }
    // Whether the widget clips itself to the disc; off, the corners show the
    // background colour.
    void setCropToCircle(bool crop);
    bool cropToCircle() const { return crop_; }
    void setBackgroundColor(const QColor& color);

    // The user changed the selection (on the disc, with the keys, or through
    // the linked slider).
    std::function<void()> onSelectionChanged;
    // Set by the linked slider so the two stay in step.
    std::function<void()> onBrightnessShown;

    // Picks the colour under a point of the widget, as a click does.
    void pickAt(QPointF point);
    // The brightness slider's moves.
    void userSetBrightness(double brightness);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    void renderDisc();
    QSizeF discSize() const;

    ColorWheelMath::HSB hsb_;
    double alpha_ = 1.0;
    bool crop_ = true;
    QColor background_ = Qt::transparent;
    QImage disc_;
    double discBrightness_ = -1;
};
