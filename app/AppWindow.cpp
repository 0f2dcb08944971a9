#include "app/AppWindow.h"

#include "app/CanvasWindow.h"
#include "app/EditorScreen.h"
#include "app/WBDrawingsViewController.h"
#include "canvas/WBDrawingViewController.h"
#include "platform/Dialogs.h"
#include "platform/Queues.h"
#include "platform/ui/CanvasWidget.h"
#include "platform/ui/Presenter.h"

#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QStackedWidget>

namespace {
const QString kAppName = "Posterly";
const QString kCloseQuestion = "You are closing project. You will lose all changes. Are you sure?";
const QString kYes = "Yes";
const QString kCancel = "Cancel";
const QString kQuit = "Quit";
constexpr double kLargestZoom = 2.0;
} // namespace

AppWindow::AppWindow(QSizeF screenSize, WBAppDelegate::ScreenSet screenSet, QWidget* parent)
    : QMainWindow(parent), screenSize_(screenSize) {
    stack_ = new QStackedWidget(this);
    setCentralWidget(stack_);
    gallery_ = new WBDrawingsViewController(screenSize, screenSet, stack_);
    gallery_->openCanvas = [this](const QString& id) { openCanvas(id); };
    gallery_->dismissDrawing = [this] { dismissDrawing(); };
    stack_->addWidget(gallery_);
    setStyleSheet("QMainWindow { background: #141416; }");
    double zoom = 1.0;
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect avail = s->availableGeometry();
        zoom = std::min({kLargestZoom, avail.width() * 0.92 / screenSize.width(),
                         (avail.height() * 0.88 - 30) / screenSize.height()});
        zoom = std::max(zoom, 0.4);
    }
    // Ctrl+Q on the gallery; the editor has its own Quit (in its More list), so this one stands
    // aside while a design is open.
    quit_ = new QAction(kQuit, this);
    quit_->setObjectName("quit");
    quit_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(quit_, &QAction::triggered, this, &QWidget::close);
    addAction(quit_);
    resize(int(screenSize.width() * zoom), int(screenSize.height() * zoom) + 24);
    setMinimumSize(240, 240);
    updateTitle();
    MainQueue::post([g = QPointer<WBDrawingsViewController>(gallery_)] {
        if (g)
            g->viewDidAppear();
    });
}

AppWindow::~AppWindow() {
    if (canvas_)
        canvas_->setOpener(nullptr);
}

void AppWindow::updateTitle() {
    quit_->setEnabled(!canvas_);
    setWindowTitle(canvas_ ? canvas_->titleForWindow() : kAppName);
}

void AppWindow::openCanvas(const QString& drawingID) {
    if (canvas_ || openWaiting_)
        return;
    if (!gallery_->model().recoveryFinished()) {
        // The backup is still being put back (it may be this very design): open once it is.
        openWaiting_ = true;
        gallery_->model().afterRecovery([self = QPointer<AppWindow>(this), drawingID] {
            if (!self)
                return;
            self->openWaiting_ = false;
            self->openCanvas(drawingID);
        });
        return;
    }
    const GalleryModel::CanvasAccess access = gallery_->model().canvasOpening(drawingID);
    auto* canvas = new CanvasWindow(screenSize_, drawingID, stack_, access);
    canvas->setWindowFlags(Qt::Widget);
    canvas->setOpener(gallery_);
    canvas_ = canvas;
    stack_->addWidget(canvas);
    stack_->setCurrentWidget(canvas);
    gallery_->model().canvasOpened(canvas->controller().drawingID);
    connect(canvas, &QWidget::windowTitleChanged, this, [this] {
        // "New" in the editor's menu replaces the design inside the same canvas.
        if (canvas_)
            gallery_->model().canvasOpened(canvas_->controller().drawingID);
        updateTitle();
    });
    updateTitle();
    canvas->canvas().setFocus();
}

void AppWindow::dismissDrawing() {
    QPointer<CanvasWindow> closing = canvas_;
    canvas_ = nullptr;
    gallery_->model().canvasClosed();
    stack_->setCurrentWidget(gallery_);
    updateTitle();
    // The canvas is still inside its own report; it goes once that has returned.
    MainQueue::post([this, closing] {
        if (closing) {
            closing->controller().viewWillDisappear();
            stack_->removeWidget(closing);
            closing->setOpener(nullptr);
            delete closing.data();
        }
        gallery_->viewDidAppear();
        if (quitting_)
            close();
    });
}

void AppWindow::closeEvent(QCloseEvent* event) {
    if (!canvas_) {
        event->accept();
        return;
    }
    canvas_->screen().presenter().dismiss(); // its reports reach the settings before they are saved
    WBDrawingViewController& c = canvas_->controller();
    c.waitForRunningFill();
    if (!c.hasUnsavedChanges()) {
        c.discardBeforeClosing();
        c.viewWillDisappear();
        gallery_->model().canvasClosed();
        event->accept();
        return;
    }
    event->ignore();
    if (askingToClose_)
        return;
    askingToClose_ = true;
    // Should the process end while the question is up (logout, a kill), the work is in the backup.
    c.autoSaveCurrentDrawing();
    QPointer<AppWindow> self(this);
    Dialogs::shared().alert(kCloseQuestion, QString(), {kYes, kCancel}, [self](const QString& button) {
        if (!self)
            return;
        self->askingToClose_ = false;
        if (button != kYes || !self->canvas_)
            return;
        self->quitting_ = true;
        // The canvas's own cancel: a never-saved design goes, a saved one stays as last saved,
        // and the report closes the canvas; the window follows.
        MainQueue::post([self] {
            if (self && self->canvas_)
                self->canvas_->controller().cancelChanges();
        });
    });
}

void AppWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange) {
        auto* change = static_cast<QWindowStateChangeEvent*>(event);
        if ((change->oldState() & Qt::WindowMinimized) && !(windowState() & Qt::WindowMinimized) &&
            onEnterForeground)
            onEnterForeground();
        // Going to the background: unsaved work goes into the backup, as a phone app does.
        if ((windowState() & Qt::WindowMinimized) && canvas_ && canvas_->controller().hasUnsavedChanges())
            canvas_->controller().autoSaveCurrentDrawing();
    }
    QMainWindow::changeEvent(event);
}
