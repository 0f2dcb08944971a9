#pragma once
#include "panels/PanelScreen.h"

class FontListPicker;
class QLineEdit;
class QTreeWidget;

class FontListPickerDelegate {
public:
    virtual ~FontListPickerDelegate() = default;
    virtual void fontPickerViewControllerDidSelectFont(FontListPicker* picker, const QString& name) = 0;
};

// Lists the installed fonts: one section per family, one row per face, each
// row set in its own face. A search field above narrows the families.
class FontListPicker : public PanelScreen {
public:
    static inline const QString kTitle = QStringLiteral("Pick Font");

    explicit FontListPicker(QWidget* parent = nullptr);

    FontListPickerDelegate* delegate = nullptr; // not owned
    QTreeWidget* tableView() const { return table_; }
    QLineEdit* searchField() const { return search_; }

    // Fills the list from the font system (called once, at creation).
    void reloadFonts();
    // Shows only families containing the text (case ignored).
    void filter(const QString& text);
    // The name a row stands for (empty for a section header).
    QString nameAtRow(int section, int row) const;
    // A row tapped, as the user would.
    void selectFont(const QString& name);

protected:
    void layoutControls() override;

private:
    QLineEdit* search_;
    QTreeWidget* table_;
};
