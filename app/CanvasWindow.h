#pragma once
#include "app/shell/GalleryModel.h"
#include "canvas/WBDrawingViewControllerDelegate.h"
#include "document/ScreenRequest.h"
#include "layers_io/Button_ExampleViewController.h"
#include "platform/Touch.h"

#include <QtWidgets/QMainWindow>
#include <functional>
#include <memory>

class CanvasWidget;
class EditorScreen;
class EffectsEntry;
class PictureDropFilter;
class WBDrawingViewController;

// The desktop window around one design: the editor screen (scaled to fit
// the window), the menu bar with the same commands as the screen's toolbars,
// and the window title showing the design's title. It opens the design again
// after a save, and a new one after a cancel or delete, as the gallery will.
class CanvasWindow : public QMainWindow, public WBDrawingViewControllerDelegate, public GestureResponder {
    Q_OBJECT
public:
    // `access` says how the design's canvas may use the shared places on disk (the gallery asks
    // before it opens a canvas; alone, the window uses them as the only instance).
    explicit CanvasWindow(QSizeF screenSize, const QString& drawingID = QString(), QWidget* parent = nullptr,
                          GalleryModel::CanvasAccess access = {});
    ~CanvasWindow() override;

    WBDrawingViewController& controller() { return *controller_; }
    CanvasWidget& canvas();
    EditorScreen& screen() { return *screen_; }
    void openDrawing(const QString& drawingID);
    // Inside the application window the gallery opened the canvas: the save, cancel and delete
    // reports go to it (which closes the canvas) instead of opening the next design here.
    void setOpener(WBDrawingViewControllerDelegate* opener) { opener_ = opener; }

    void viewControllerDidSaveDrawing(WBDrawingViewController* controller) override;
    void viewControllerDidCancelDrawing(WBDrawingViewController* controller) override;
    void viewControllerDidDeleteDrawing(WBDrawingViewController* controller) override;

    bool gesturesActive() const override;
    void panBy(QPointF delta, QPointF velocity, bool ended) override;
    void pinchBy(double scale) override;
    void rotateBy(double radians) override;

    // "Untitled design — Posterly" or the design's title.
    QString titleForWindow() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void stateChanged();
    // Before the design is closed or replaced: asks "Save changes to this design?" when it changed
    // since it was opened or saved. True when `next` already ran (nothing to lose); otherwise it
    // runs later, after Save or Discard, and not at all after Cancel.
    bool leaveDesign(std::function<void()> next);
    // The effects editor over the window, on the design or the active layer.
    void openEffects(EffectsOpening entry);
    void openPremadePicker();

    QSizeF screenSize_;
    GalleryModel::CanvasAccess access_;
    std::unique_ptr<WBDrawingViewController> controller_;
    std::unique_ptr<WBDrawingViewController> closing_; // torn down after its report returns
    EditorScreen* screen_ = nullptr;
    std::unique_ptr<EffectsEntry> effects_;
    bool leaving_ = false; // the user has answered; the next close goes through
    PictureDropFilter* drops_ = nullptr;
    WBDrawingViewControllerDelegate* opener_ = nullptr;
    Button_ExampleViewController premade_;
};
