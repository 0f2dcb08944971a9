#pragma once
#include <QtCore/QTimer>
#include <QtCore/QVariantAnimation>
#include <QtWidgets/QWidget>

// The small "400 % · 37°" label over the canvas while the view changes; it
// fades out when the view has been left alone a moment.
class ViewIndicator : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHoldMilliseconds = 1200;
    static constexpr int kFadeMilliseconds = 450;

    explicit ViewIndicator(QWidget* parent);
    // Shows the zoom and turn and starts the wait before fading again.
    void showView(double percent, double degrees);
    // Any other short reading ("Width 40").
    void showText(const QString& text);
    QString text() const { return text_; }
    // Places it centred at the top of `area` (widget pixels of the parent).
    void placeIn(const QRect& area);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    double opacity_ = 0;
    QTimer hold_;
    QVariantAnimation fade_;
};
