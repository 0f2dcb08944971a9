#pragma once
#include "platform/Color.h"

#include <QtWidgets/QWidget>

// The preview patch: the chosen colour at an opacity, over the transparency
// checkerboard when it shows one (a fully transparent patch leaves the
// checkerboard alone).
class ColorPatch : public QWidget {
public:
    explicit ColorPatch(QWidget* parent = nullptr);

    Color color() const { return color_; }
    void setColor(const Color& color);
    double opacity() const { return opacity_; }
    void setOpacity(double opacity);
    void setShowsCheckerboard(bool on);
    // Shows a sample stroke in the colour instead of filling the patch.
    void setShowsStroke(bool on);
    // What the patch shows at a point, checkerboard included (tests).
    QColor shownColorAt(QPoint point) const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Color color_;
    double opacity_ = 1.0;
    bool checkerboard_ = false;
    bool stroke_ = false;
};
