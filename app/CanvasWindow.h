#pragma once
#include "canvas/WBDrawingViewControllerDelegate.h"
#include "layers_io/Button_ExampleViewController.h"
#include "panels/PanelPopover.h"
#include "platform/Touch.h"

#include <QtCore/QPointer>
#include <QtWidgets/QMainWindow>
#include <functional>
#include <map>
#include <memory>

class CanvasWidget;
class EffectsEntry;
class LayersDock;
class PictureDropFilter;
class QAction;
class QActionGroup;
class QLabel;
class QToolBar;
class WBDrawingViewController;

// The desktop window around one design: the canvas, a toolbar with the tools
// and settings, the layer list, and the design's commands with shortcuts.
// It opens the design again after a save, and a new one after a cancel or
// delete, as the gallery will.
class CanvasWindow : public QMainWindow, public WBDrawingViewControllerDelegate, public GestureResponder {
    Q_OBJECT
public:
    explicit CanvasWindow(QSizeF screenSize, const QString& drawingID = QString(), QWidget* parent = nullptr);
    ~CanvasWindow() override;

    WBDrawingViewController& controller() { return *controller_; }
    // The panel on screen, if any.
    PanelPopover* panelPopover() const { return popover_; }
    CanvasWidget& canvas() { return *canvas_; }
    void openDrawing(const QString& drawingID);

    void viewControllerDidSaveDrawing(WBDrawingViewController* controller) override;
    void viewControllerDidCancelDrawing(WBDrawingViewController* controller) override;
    void viewControllerDidDeleteDrawing(WBDrawingViewController* controller) override;

    bool gesturesActive() const override;
    void panBy(QPointF delta, QPointF velocity, bool ended) override;
    void pinchBy(double scale) override;
    void rotateBy(double radians) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Before the design is closed or replaced: asks "Save changes to this design?" when it changed
    // since it was opened or saved. True when `next` already ran (nothing to lose); otherwise it
    // runs later, after Save or Discard, and not at all after Cancel.
    bool leaveDesign(std::function<void()> next);
    void buildToolbars();
    // The effects editor over the window, on the design or the active layer.
    void openEffects();
    void refresh();
    void openScreen(const QString& identifier);
    // Shows a panel as a popover next to the control it belongs to (tablets)
    // or over the screen (phones).
    void openPremadePicker();
    void presentPanel(QWidget* panel, const QString& identifier);
    void dismissPanel();
    // The effects editor's ways in; they say so until the editor exists.
    void openEffectsEditorForText();
    void openEffectsEditorForIcons();
    void restoreFocus();

    QSizeF screenSize_;
    std::unique_ptr<WBDrawingViewController> controller_;
    std::unique_ptr<WBDrawingViewController> closing_; // torn down after its report returns
    CanvasWidget* canvas_ = nullptr;
    LayersDock* layers_ = nullptr;
    PictureDropFilter* drops_ = nullptr;
    Button_ExampleViewController premade_;
    QLabel* toolLabel_ = nullptr;
    QActionGroup* toolGroup_ = nullptr;
    QAction* undo_ = nullptr;
    QAction* redo_ = nullptr;
    QAction* resize_ = nullptr;
    std::vector<QAction*> lockedInResize_;
    std::unique_ptr<EffectsEntry> effects_;
    bool leaving_ = false; // the user has answered; the next close goes through
    QPointer<PanelPopover> popover_;
    std::map<QString, QAction*> segueActions_; // the control each panel is anchored to
};
