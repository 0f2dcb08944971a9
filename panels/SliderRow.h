#pragma once
#include <QtWidgets/QWidget>

class PanelSlider;
class QLabel;

// A card with a caption on the left, the value's text on the right and a
// slider below: the panels' rows for width, transparency and size.
class SliderRow : public QWidget {
public:
    SliderRow(const QString& caption, QWidget* parent = nullptr);

    PanelSlider* slider() const { return slider_; }
    QLabel* captionLabel() const { return caption_; }
    QLabel* valueLabel() const { return value_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    QLabel* caption_;
    QLabel* value_;
    PanelSlider* slider_;
};
