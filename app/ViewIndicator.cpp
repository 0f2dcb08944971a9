/*
 * Shows a short reading as a rounded pill centred near the top of an area, then fades it out.
 * showView and showText set the text, restore full opacity and restart the single-shot hold timer.
 * The timer's timeout starts the fade, whose values drive opacity_ and repaints, and whose end
 * hides the widget. placeIn sets the font and geometry.
 */
#include "app/ViewIndicator.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <cmath>

ViewIndicator::ViewIndicator(QWidget* parent) : QWidget(parent) {
    setObjectName("viewIndicator");
    // Mouse events pass through to whatever lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    hold_.setSingleShot(true);
    hold_.setInterval(kHoldMilliseconds);
    connect(&hold_, &QTimer::timeout, this, [this] { fade_.start(); });
    fade_.setDuration(kFadeMilliseconds);
    fade_.setStartValue(1.0);
    fade_.setEndValue(0.0);
    fade_.setEasingCurve(QEasingCurve::InQuad);
    connect(&fade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        opacity_ = v.toDouble();
        update();
    });
    connect(&fade_, &QVariantAnimation::finished, this, [this] { hide(); });
}

void ViewIndicator::showView(double percent, double degrees) {
    // Whole numbers, and any zoom of 100 or more, drop the decimal: 99.98 gives "100 %", 37.46
    // gives "37.5 %".
    const QString zoom = percent >= 100 || std::abs(percent - std::round(percent)) < 0.05
                             ? QString::number(std::round(percent)) + " %"
                             : QString::number(percent, 'f', 1) + " %";
    // Full turns drop out: 370° shows as 10°, and 360° shows the zoom alone.
    const long turn = std::lround(degrees) % 360;
    showText(turn == 0 ? zoom : QString("%1  ·  %2°").arg(zoom).arg(turn));
    setAccessibleName("View: " + text_);
}

void ViewIndicator::showText(const QString& text) {
    text_ = text;
    setAccessibleName(text);
    // Stopping the fade and restarting the hold keeps the label fully visible while readings
    // arrive in quick succession.
    fade_.stop();
    opacity_ = 1;
    hold_.start();
    show();
    raise();
    update();
}

void ViewIndicator::placeIn(const QRect& area) {
    QFont f = font();
    // Text height follows the area, clamped to 11–16 pixels: an 800-pixel area gives 20, held at
    // 16.
    f.setPixelSize(std::max(11, std::min(16, area.height() / 40)));
    f.setWeight(QFont::DemiBold);
    setFont(f);
    const QFontMetrics fm(f);
    // Sized for the widest expected reading, so the widget need not move as the text changes;
    // paintEvent narrows the pill to the actual text.
    const int w = fm.horizontalAdvance("3200 %  ·  360°") + fm.height() * 2;
    const int h = fm.height() * 2;
    setGeometry(area.center().x() - w / 2, area.top() + h / 2, w, h);
}

void ViewIndicator::paintEvent(QPaintEvent*) {
    if (opacity_ <= 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(opacity_);
    const QFontMetrics fm(font());
    const int textWidth = fm.horizontalAdvance(text_) + fm.height() * 2;
    const QRectF pill(QRectF((width() - textWidth) / 2.0, 0, textWidth, height()).adjusted(0.5, 0.5, -0.5, -0.5));
    QPainterPath path;
    path.addRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    p.fillPath(path, QColor(22, 24, 28, 215));
    p.setPen(QPen(QColor(255, 255, 255, 40), 1));
    p.drawPath(path);
    p.setPen(QColor(244, 245, 247));
    p.drawText(pill, Qt::AlignCenter, text_);
}
