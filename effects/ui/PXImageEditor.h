#pragma once
#include "effects/PXEditorBackdrop.h"
#include "effects/PXImageToolInfo.h"
#include "effects/ui/PXImageToolBase.h"
#include "platform/Image.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>
#include <memory>

class PXImageEditorViewController;
class PXImageView;
class PXMenuStrip;
class PXToolbarMenuItem;
class PXBarButton;
class QLabel;
class QAbstractButton;

// How the editor reports to whoever opened it. Both are optional.
class PXImageEditorDelegate {
public:
    virtual ~PXImageEditorDelegate() = default;
    // "Done" (with the committed image) or the target switch (no image).
    virtual void imageEditorDidFinishEdittingWithImage(PXImageEditorViewController* editor,
                                                       const Image& image) = 0;
    // "Cancel"; answer false to let the editor close itself.
    virtual bool imageEditorDidCancel(PXImageEditorViewController*) { return false; }
};

// The effects editor: one image, a menu of tools along the bottom, one tool
// open at a time over a live preview. "OK" commits the tool's result, "Back"
// drops it, "Done" hands the committed image back, "Cancel" leaves.
class PXImageEditorViewController : public QWidget {
    Q_OBJECT
public:
    // `backdrop` is what simple mode shows around the blank picture; the editor reads no
    // file for it.
    PXImageEditorViewController(const Image& image, PXImageEditorDelegate* delegate,
                                QWidget* parent = nullptr, PXEditorBackdrop backdrop = {});
    ~PXImageEditorViewController() override;

    // The committed image (a deep copy of the given one until a tool commits).
    const Image& originalImage() const { return originalImage_; }
    PXImageToolInfoPtr toolInfo() const { return toolInfo_; }
    PXImageToolBase* currentTool() const { return currentTool_.get(); }
    PXImageView* imageView() const { return imageView_; }
    // The area between the bar and the menu that holds the image view.
    QWidget* imageArea() const { return imageArea_; }
    PXMenuStrip* menuView() const { return menuView_; }
    QAbstractButton* buttonSwitch() const { return buttonSwitch_; }
    // The menu's frame in the editor (tools lay their strips over it).
    QRect menuFrame() const;
    bool simpleMode() const { return simpleMode_; }
    // Simple mode's design and frame as the opener gave them.
    const PXEditorBackdrop& simpleBackdrop() const { return backdrop_; }
    // The frame overlay that belongs to the picture: the given one in simple mode,
    // "Border.png" otherwise; null when there is none.
    const Image& frameImage() const { return simpleMode_ ? backdrop_.frame : border_; }

    // Shows an image in the image view (previews), keeping it fitted.
    void showImage(const Image& image);
    // The image view's frame in the editor's coordinates.
    QRect imageViewFrameInEditor() const;

    // The menu cells, in menu order (for tests and for simple mode).
    std::vector<PXToolbarMenuItem*> menuItems() const { return items_; }
    void tappedMenuView(PXToolbarMenuItem* item);
    // Opens a tool at once (no busy delay); nothing while a tool is open.
    void setupToolWithToolInfo(const PXImageToolInfoPtr& info);
    void pushedDoneBtn();   // "OK"
    void pushedCancelBtn(); // "Back"
    void pushedFinishBtn(); // "Done"
    void pushedCloseBtn();  // "Cancel"
    void pushedSwitchBtn();
    // Starts or stops the busy indicator (tag 1) over the editor.
    void showBusyIndicator(bool show);
    bool isBusy() const;
    // Tells whether the editor has been dismissed.
    bool isDismissed() const { return dismissed_; }

protected:
    void resizeEvent(QResizeEvent*) override;
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    void buildMenu();
    // Puts the menu's cells along the strip for the editor's width.
    void placeMenuItems();
    void layoutViews();
    void setCurrentTool(std::unique_ptr<PXImageToolBase> tool);
    void refreshBar();
    void dismiss();
    void commit(const Image& image);
    void endExecuting();
    // Takes (or gives back) the input of every view but the bar while "OK" computes.
    void holdToolInput(bool hold);

    Image originalImage_;
    PXImageEditorDelegate* delegate_;
    PXImageToolInfoPtr toolInfo_;
    std::unique_ptr<PXImageToolBase> currentTool_;
    QWidget* bar_ = nullptr;
    QLabel* title_ = nullptr;
    PXBarButton* leftButton_ = nullptr;
    PXBarButton* rightButton_ = nullptr;
    QWidget* imageArea_ = nullptr;
    PXImageView* imageView_ = nullptr;
    PXMenuStrip* menuView_ = nullptr;
    QAbstractButton* buttonSwitch_ = nullptr;
    QWidget* busy_ = nullptr;
    std::vector<PXToolbarMenuItem*> items_;
    Image border_;
    PXEditorBackdrop backdrop_;
    bool simpleMode_ = false;
    bool dismissed_ = false;
    bool executing_ = false;
    quint64 executeRun_ = 0; // which "OK" a result belongs to
    std::vector<QPointer<QWidget>> held_;
};
