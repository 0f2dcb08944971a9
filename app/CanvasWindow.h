#pragma once
#include "canvas/WBDrawingViewControllerDelegate.h"
#include "layers_io/Button_ExampleViewController.h"
#include "platform/Touch.h"

#include <QtWidgets/QMainWindow>
#include <memory>

class CanvasWidget;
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
    void buildToolbars();
    void refresh();
    void openScreen(const QString& identifier);
    void openPremadePicker();
    void pickColor(int tag);
    void restoreFocus();
    void pickNumber(const QString& title, const QString& label, int value, int lo, int hi,
                    const std::function<void(int)>& apply);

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
};
