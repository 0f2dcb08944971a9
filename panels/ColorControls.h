#pragma once
#include "platform/Color.h"

#include <QtCore/QRectF>
#include <functional>

class BrightnessSlider;
class ColorWheel;
class QLineEdit;
class QWidget;

// The colour wheel, its linked brightness slider and a hex field, as the
// colour-editing panels use them. The hex field reads "#RRGGBB" (or "#RGB")
// with the settings' hex reader and moves the wheel; the wheel's changes
// show in the field.
class ColorControls {
public:
    explicit ColorControls(QWidget* parent);

    ColorWheel* colorPicker = nullptr;
    BrightnessSlider* brightnessSlider = nullptr;
    QLineEdit* hexField = nullptr;

    // The wheel's selected colour <- colour; the slider follows the wheel.
    void setColor(const Color& color);
    Color color() const;
    void place(const QRectF& wheel, const QRectF& slider, const QRectF& hexField);

    // The user changed the colour (wheel, slider or hex field).
    std::function<void()> onSelectionChanged;

private:
    void showHex();
};
