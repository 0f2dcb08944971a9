#pragma once
#include "app/CanvasWindow.h"
#include "app/shell/WBAppDelegate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QMainWindow>

class QAction;
class QStackedWidget;
class WBDrawingsViewController;

// The application window: the gallery first; the canvas over it while a
// design is open, closed again by the canvas's save, cancel or delete report.
// Closing the window on a changed design asks as the canvas's own cancel
// does; whatever is not saved stays recoverable from the backup until the
// user agrees to lose it.
class AppWindow : public QMainWindow {
    Q_OBJECT
public:
    AppWindow(QSizeF screenSize, WBAppDelegate::ScreenSet screenSet, QWidget* parent = nullptr);
    ~AppWindow() override;

    WBDrawingsViewController& gallery() { return *gallery_; }
    CanvasWindow* canvas() { return canvas_; }
    void openCanvas(const QString& drawingID);
    void dismissDrawing();
    // Counts a return to the foreground (the window restored from minimised).
    std::function<void()> onEnterForeground;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateTitle();

    QSizeF screenSize_;
    QStackedWidget* stack_ = nullptr;
    WBDrawingsViewController* gallery_ = nullptr;
    QPointer<CanvasWindow> canvas_;
    QAction* quit_ = nullptr;
    bool quitting_ = false;
    bool askingToClose_ = false;
    bool openWaiting_ = false; // a canvas opens once the backup recovery has finished
};
