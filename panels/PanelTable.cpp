/*
 * A scroll area whose only content widget holds a vertical box layout. Callers clear it, add rows
 * and headers in display order, then call finish to put a stretch below them. The area, viewport
 * and content are transparent so whatever is painted behind the table shows through.
 */
#include "panels/PanelTable.h"

#include "panels/PanelStyle.h"
#include "panels/TableRow.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

PanelTable::PanelTable(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, and with the horizontal bar off, rows never scroll
    // sideways.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet("QScrollArea { background: transparent; }"
                  "QScrollArea > QWidget > QWidget { background: transparent; }"
                  "QScrollBar:vertical { background: transparent; width: 8px; margin: 2px; }"
                  "QScrollBar::handle:vertical { background: rgba(255,255,255,60); border-radius: 3px; }"
                  "QScrollBar::add-line, QScrollBar::sub-line { height: 0; }");
    viewport()->setAutoFillBackground(false);
    content_ = new QWidget;
    content_->setAutoFillBackground(false);
    layout_ = new QVBoxLayout(content_);
    layout_->setContentsMargins(0, 0, 0, 8);
    layout_->setSpacing(0);
    setWidget(content_);
}

void PanelTable::clear() {
    // takeAt(0) until it returns null empties everything, including finish's stretch, so the table
    // can be refilled and finished again.
    while (QLayoutItem* item = layout_->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
}

TableRow* PanelTable::addRow() {
    auto* row = new TableRow(content_);
    // The fixed height matches TableRow's size hint.
    row->setFixedHeight(52);
    layout_->addWidget(row);
    return row;
}

QLabel* PanelTable::addSectionHeader(const QString& title) {
    auto* label = new QLabel(title, content_);
    label->setFont(PanelStyle::captionFont());
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, PanelStyle::kSecondaryText);
    label->setPalette(pal);
    label->setContentsMargins(16, 18, 16, 6);
    layout_->addWidget(label);
    return label;
}

void PanelTable::finish() {
    // Rows added after this call land below the stretch.
    layout_->addStretch(1);
}
