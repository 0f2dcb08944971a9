#pragma once
#include "effects/PXResizeModel.h"
#include "effects/ui/PXEditorWidgets.h"
#include "effects/ui/PXImageToolBase.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class QLabel;
class QLineEdit;
class QAbstractButton;

// The size editor over the picture: the original size, the new width and
// height fields and the chain between them.
class PXResizePanel : public QWidget {
public:
    PXResizePanel(QWidget* parent, QSizeF originalSize, double limit);
    PXResizePanelModel& model() { return model_; }
    void setImageWidth(double w);
    void setImageHeight(double h);
    void showSize(QSizeF size);
    void chainBtnDidPush();
    QSizeF imageSize() const { return model_.imageSize(); }
    QLineEdit* fieldW() const { return fieldW_; }
    QLineEdit* fieldH() const { return fieldH_; }
    QAbstractButton* chainBtn() const { return chainBtn_; }
    QWidget* infoPanel() const { return info_; }
    void endEditing();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;

private:
    void refreshFields();
    void textFieldDidChanged(bool width, const QString& text);

    PXResizePanelModel model_;
    QWidget* info_ = nullptr;
    QLineEdit* fieldW_ = nullptr;
    QLineEdit* fieldH_ = nullptr;
    QAbstractButton* chainBtn_ = nullptr;
    QString lastW_, lastH_;
};

// Chooses a pixel size for exports: presets along the bottom (for the width or,
// after the switch, the height) and the fields above. The picture itself is
// not scaled; "OK" keeps the size in "NewWidth" / "NewHeight", "Back" keeps nothing.
class PXResizeTool : public PXImageToolBase {
public:
    using PXImageToolBase::PXImageToolBase;
    void setup() override;
    void cleanup() override;
    void executeWithCompletionBlock(Completion completion) override;

    void tappedResizePanel(PXToolbarMenuItem* cell);
    void pushedSwitchBtn();
    // A picture of a number for the preset cells: bold white on black.
    static Image imageWithString(const QString& text);

    PXResizePanel* resizePanel() const { return resizePanel_; }
    PXToolbarMenuItem* switchBtn() const { return switchBtn_; }
    std::vector<PXToolbarMenuItem*> cells() const;
    double limit() const { return limit_; }

private:
    void setResizeMenu();

    Image originalImage_;
    double limit_ = PXResizeStore::kDefaultLimitSize;
    QPointer<QWidget> menuContainer_;
    QPointer<PXMenuStrip> menuScroll_;
    QPointer<PXToolbarMenuItem> switchBtn_;
    QPointer<PXResizePanel> resizePanel_;
};
