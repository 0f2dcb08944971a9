#include "panels/SliderRow.h"

#include "panels/PanelSlider.h"
#include "panels/PanelStyle.h"

#include <QtGui/QPainter>
#include <QtWidgets/QLabel>
#include <algorithm>

SliderRow::SliderRow(const QString& caption, QWidget* parent) : QWidget(parent) {
    caption_ = new QLabel(caption, this);
    caption_->setFont(PanelStyle::captionFont());
    QPalette pal = caption_->palette();
    pal.setColor(QPalette::WindowText, PanelStyle::kSecondaryText);
    caption_->setPalette(pal);
    value_ = new QLabel(this);
    value_->setFont(PanelStyle::bodyFont());
    value_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pal.setColor(QPalette::WindowText, PanelStyle::kText);
    value_->setPalette(pal);
    slider_ = new PanelSlider(this);
    // Screen readers name the slider by the words over it.
    slider_->setAccessibleName(caption);
}

void SliderRow::resizeEvent(QResizeEvent*) {
    const int pad = 14;
    // The caption as wide as its words, the value the rest: "150 pixel tool size" did not fit
    // half a tablet popover's row.
    const int captionWidth = std::min(caption_->sizeHint().width(), std::max(0, width() - 2 * pad));
    caption_->setGeometry(pad, 6, captionWidth, 24);
    const int valueLeft = pad + captionWidth + 8;
    value_->setGeometry(valueLeft, 6, std::max(0, width() - pad - valueLeft), 24);
    slider_->setGeometry(pad - 4, height() - 34, width() - 2 * pad + 8, 30);
}

void SliderRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PanelStyle::paintCard(p, rect());
}
