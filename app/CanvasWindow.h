#pragma once
#include <QtWidgets/QMainWindow>
#include <memory>

class CanvasWidget;
class QLabel;
class WBDrawingViewController;

// The desktop window around one canvas: the canvas view and a toolbar with
// the tools and settings.
class CanvasWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit CanvasWindow(QSizeF screenSize, QWidget* parent = nullptr);
    ~CanvasWindow() override;

    WBDrawingViewController& controller() { return *controller_; }
    CanvasWidget& canvas() { return *canvas_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildToolbar();
    void refresh();
    void pickTool(const QString& name);

    std::unique_ptr<WBDrawingViewController> controller_;
    CanvasWidget* canvas_ = nullptr;
    QLabel* toolLabel_ = nullptr;
};
