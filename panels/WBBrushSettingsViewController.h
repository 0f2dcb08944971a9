#pragma once
#include "panels/BrushGrid.h"
#include "panels/PanelScreen.h"

#include <QtWidgets/QAbstractButton>
#include <vector>

class QScrollArea;

// One pattern of the grid: shows its preview (decoded in the background,
// cached) and carries the button tag the picker decodes.
class PatternButton : public QAbstractButton {
public:
    PatternButton(const QString& previewFile, int tag, QWidget* parent);
    int tag() const { return tag_; }
    QString previewFile() const { return preview_; }
    bool previewShown() const { return !image_.isNull(); }

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    void requestPreview();

    QString preview_;
    int tag_;
    QImage image_;
    bool requested_ = false, hover_ = false;
};

// The brush pattern picker: the plain or the colourable patterns as a grid
// of image buttons, two per line. A tap stores the pattern's file name for
// the brush tool; the picker then closes and tells its delegate.
class WBBrushSettingsViewController : public PanelScreen {
public:
    static inline const QString kCellIdentifier = QStringLiteral("hlCellID");
    static inline const QString kSectionLog = QStringLiteral("...section = %1, item = %2");
    static inline const QString kItemLog = QStringLiteral("..item pressed.....%1, %2");

    explicit WBBrushSettingsViewController(QWidget* parent = nullptr);

    std::vector<std::vector<Item>> sections;
    WBBrushSettingsViewControllerDelegate* delegate = nullptr; // not owned
    QString imageName;
    // Takes down the busy indicator the presenter put up (once the grid shows).
    std::function<void()> removeBusyIndicator;

    void loadView();
    int numberOfSectionsInTableView() const { return int(sections.size()); }
    int tableViewNumberOfRowsInSection(int) const { return 1; }
    double tableViewHeightForRowAtIndexPath() const;
    void buttonPressed(PatternButton* button);
    void cancelTapped();

    const std::vector<PatternButton*>& buttons() const { return buttons_; }
    QWidget* grid() const { return grid_; }
    QScrollArea* tableView() const { return table_; }
    QSizeF preferredContentSize() const override;
    void viewDidAppear() override;

protected:
    void layoutControls() override;

private:
    void buildGrid();

    QScrollArea* table_;
    QWidget* grid_ = nullptr;
    std::vector<PatternButton*> buttons_;
    bool colourable_ = false;
};
