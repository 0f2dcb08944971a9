#pragma once
#include <QtWidgets/QScrollArea>

class TableRow;
class QLabel;
class QVBoxLayout;

// A scrolling column of table rows with optional section headers.
class PanelTable : public QScrollArea {
public:
    explicit PanelTable(QWidget* parent = nullptr);

    void clear();
    TableRow* addRow();
    QLabel* addSectionHeader(const QString& title);
    // Ends the rows: whatever room is left stays empty below them.
    void finish();

private:
    QWidget* content_;
    QVBoxLayout* layout_;
};
