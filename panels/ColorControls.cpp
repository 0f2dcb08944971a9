/*
 * Builds a colour wheel, its brightness slider and a hex field as children of the given parent. It
 * wires them so that an edit in any one shows in the others and is reported once through
 * onSelectionChanged. setColor loads a colour without reporting it, and place only sets the three
 * geometries.
 */
#include "panels/ColorControls.h"

#include "panels/BrightnessSlider.h"
#include "panels/ColorWheel.h"
#include "panels/PanelStyle.h"

#include <QtWidgets/QLineEdit>

ColorControls::ColorControls(QWidget* parent) {
    colorPicker = new ColorWheel(parent);
    colorPicker->setObjectName("colorPicker");
    colorPicker->setBrightness(1.0);
    colorPicker->setCropToCircle(false);
    colorPicker->setBackgroundColor(Qt::transparent);
    // The slider hooks the wheel's brightness callback in its own constructor, so the wheel has to
    // exist first.
    brightnessSlider = new BrightnessSlider(colorPicker, parent);
    brightnessSlider->setObjectName("brightnessSlider");
    hexField = new QLineEdit(parent);
    hexField->setObjectName("hexField");
    hexField->setAlignment(Qt::AlignCenter);
    // Seven characters fit "#RRGGBB".
    hexField->setMaxLength(7);
    hexField->setToolTip("Colour as #RRGGBB");
    hexField->setStyleSheet("QLineEdit { background: rgba(20, 22, 26, 170); color: white;"
                            " border: 1px solid rgba(255, 255, 255, 60); border-radius: 14px;"
                            " padding: 3px 10px; font-size: 15px; font-family: monospace; }"
                            "QLineEdit:focus { border: 1px solid #3d8bfd; }");
    colorPicker->onSelectionChanged = [this] {
        brightnessSlider->update();
        // The field is left alone while it has focus, so the wheel's changes don't overwrite text
        // the user is typing.
        if (!hexField->hasFocus())
            showHex();
        if (onSelectionChanged)
            onSelectionChanged();
    };
    QObject::connect(hexField, &QLineEdit::editingFinished, hexField, [this] {
        Color c;
        // The wheel's current alpha is passed in, so typing a hex colour changes only red, green
        // and blue.
        if (ColorWheelMath::parseHex(hexField->text(), colorPicker->selectedColor().alpha, c)) {
            colorPicker->setSelectedColor(c);
            brightnessSlider->update();
            if (onSelectionChanged)
                onSelectionChanged();
        }
        showHex(); // a bad entry shows the colour that stays
    });
}

void ColorControls::setColor(const Color& color) {
    colorPicker->setSelectedColor(color);
    brightnessSlider->setValue(colorPicker->brightness());
    showHex();
}

Color ColorControls::color() const {
    return colorPicker->selectedColor();
}

void ColorControls::place(const QRectF& wheel, const QRectF& slider, const QRectF& hex) {
    colorPicker->setGeometry(wheel.toRect());
    brightnessSlider->setGeometry(slider.toRect());
    hexField->setGeometry(hex.toRect());
}

void ColorControls::showHex() {
    hexField->setText(ColorWheelMath::hexString(colorPicker->selectedColor()));
}
