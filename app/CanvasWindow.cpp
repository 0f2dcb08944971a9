#include "app/CanvasWindow.h"

#include "app/EffectsEntry.h"
#include "app/LayersDock.h"
#include "app/PanelSegues.h"
#include "canvas/WBDrawingViewController.h"
#include "layers_io/ui/PictureDropFilter.h"
#include "layers_io/ui/PremadePickerWidget.h"
#include "panels/PanelPopover.h"
#include "panels/Panels.h"
#include "platform/Dialogs.h"
#include "platform/Queues.h"
#include "platform/Resources.h"
#include "platform/Screen.h"
#include "platform/UserDefaults.h"
#include "platform/ui/CanvasWidget.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QActionGroup>
#include <QtGui/QCloseEvent>
#include <QtGui/QIcon>
#include <QtGui/QPixmap>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>

namespace {
const QString kSavedNotice = "Design saved";
const QString kSaveChangesQuestion = "Save changes to this design?";
const QString kSaveChangesMessage = "Changes you don't save will be lost.";
const QString kSave = "Save";
const QString kDiscard = "Discard";
const QString kCancel = "Cancel";
constexpr int kSavedNoticeSeconds = 2;
const QString kEffectsNotice = "The effects editor is not available yet";
constexpr int kEffectsNoticeSeconds = 2;

// Keyboard shortcuts for the tool table, by tool name.
const std::vector<std::pair<const char*, const char*>> kToolKeys = {
    {"Pen", "P"},
    {"Icons-Easy Mode", "I"},
    {"Icons-Advanced Mode", "B"},
    {"Line", "L"},
    {"Type Text", "T"},
    {"Rectangle (stroke)", "R"},
    {"Rectangle (fill)", "Shift+R"},
    {"Ellipse (stroke)", "O"},
    {"Ellipse (fill)", "Shift+O"},
    {"Fill (bucket)", "F"},
    {"Eraser", "E"},
};

QIcon resourceIcon(const QString& name) {
    const QString path = Resources::pathFor(name);
    return path.isEmpty() ? QIcon() : QIcon(QPixmap(path));
}
} // namespace

CanvasWindow::CanvasWindow(QSizeF screenSize, const QString& drawingID, QWidget* parent)
    : QMainWindow(parent), screenSize_(screenSize) {
    setWindowTitle("Posterly");
    Panels::install();
    canvas_ = new CanvasWidget(this);
    canvas_->setGestureResponder(this);
    setCentralWidget(canvas_);
    layers_ = new LayersDock(this);
    auto* dock = new QDockWidget("Layers", this);
    dock->setObjectName("layersDock");
    dock->setWidget(layers_);
    dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    addDockWidget(Qt::RightDockWidgetArea, dock);
    // Pictures dropped on the canvas or pasted come in like a picked photo.
    drops_ = new PictureDropFilter(
        canvas_, [this](const QString& path) { controller_->importPhotoFromFile(path); },
        [this](const QImage& image, const QString& name) { controller_->importPhotoFromImage(image, name); });
    openDrawing(drawingID);
    buildToolbars();
    refresh();
    setStyleSheet("QToolBar { background: #262626; border: none; spacing: 2px; }"
                  "QToolBar QToolButton { color: #e8e8e8; padding: 3px 6px; }"
                  "QToolBar QToolButton:checked { background: #3d6fa8; border-radius: 4px; }"
                  "QToolBar QToolButton:disabled { color: #777; }"
                  "QToolBar QLabel { color: #ffffff; font-weight: bold; }");
    resize(int(screenSize.width()) + 220, int(screenSize.height()) + 60);
    canvas_->setFocus();
}

CanvasWindow::~CanvasWindow() {
    if (effects_ && effects_->editor())
        disconnect(effects_->editor(), nullptr, this, nullptr); // it goes with the window
    canvas_->setResponder(nullptr);
    canvas_->setRootView(nullptr);
}

void CanvasWindow::openDrawing(const QString& drawingID) {
    effects_.reset(); // an open editor belongs to the design that goes
    dismissPanel();   // its reports go to the design it was opened for
    if (controller_) {
        controller_->onStateChanged = nullptr;
        closing_ = std::move(controller_);
    }
    controller_ = std::make_unique<WBDrawingViewController>(screenSize_);
    controller_->drawingID = drawingID;
    controller_->delegate = this;
    controller_->onStateChanged = [this] { refresh(); };
    controller_->onHideProgressHud = [] { Dialogs::shared().hideHud(); };
    controller_->onPerformSegue = [this](const QString& id) { openScreen(id); };
    controller_->onDismissPopover = [this] { dismissPanel(); };
    controller_->viewDidLoad();
    canvas_->setRootView(controller_->screenView);
    canvas_->setResponder(controller_.get());
    layers_->setCanvas(controller_.get());
    // The old canvas is still inside its own report; let it return first.
    MainQueue::post([this] { closing_.reset(); });
    refresh();
}

void CanvasWindow::openEffects() {
    if (effects_ && effects_->editor())
        return;
    effects_ = std::make_unique<EffectsEntry>(*controller_);
    effects_->onChanged = [this] { refresh(); };
    effects_->onOpened = [this](QWidget* editor) {
        // the design's commands wait while the editor covers the window
        QList<QAction*> paused;
        for (QAction* a : findChildren<QAction*>())
            if (a->isEnabled()) {
                a->setEnabled(false);
                paused << a;
            }
        connect(editor, &QObject::destroyed, this, [this, paused] {
            for (QAction* a : paused)
                a->setEnabled(true);
            refresh();
            restoreFocus();
        });
    };
    effects_->efxButtonPushed(this);
}

void CanvasWindow::buildToolbars() {
    auto* file = addToolBar("Design");
    file->setObjectName("designBar");
    file->setMovable(false);
    auto add = [this](QToolBar* bar, const QString& text, const QKeySequence& key, auto fn,
                      bool lock = true) {
        QAction* a = bar->addAction(text);
        a->setShortcut(key);
        a->setToolTip(QString("%1 (%2)").arg(text, key.toString(QKeySequence::NativeText)));
        a->setObjectName(text);
        connect(a, &QAction::triggered, this, fn);
        if (lock)
            lockedInResize_.push_back(a);
        return a;
    };
    add(file, "New", QKeySequence::New, [this] { leaveDesign([this] { openDrawing(QString()); }); });
    add(file, "Save", QKeySequence::Save, [this] { controller_->saveDrawingTapped(); });
    add(file, "Cancel", QKeySequence("Ctrl+W"), [this] { controller_->cancelDrawingTapped(); });
    add(file, "Delete", QKeySequence("Ctrl+Backspace"), [this] { controller_->deleteDrawingTapped(); });
    file->addSeparator();
    undo_ = add(file, "Undo", QKeySequence::Undo, [this] { controller_->undoActionTapped(); });
    redo_ = add(file, "Redo", QKeySequence("Ctrl+Shift+Z"), [this] { controller_->redoActionTapped(); });
    // Quit closes the window, which asks about unsaved changes first.
    auto* quit = new QAction("Quit", this);
    quit->setObjectName("Quit");
    quit->setShortcut(QKeySequence::Quit);
    connect(quit, &QAction::triggered, this, [this] { close(); });
    addAction(quit);
    auto* redoY = new QAction(this);
    redoY->setShortcut(QKeySequence("Ctrl+Y"));
    connect(redoY, &QAction::triggered, this, [this] { controller_->redoActionTapped(); });
    addAction(redoY);
    file->addSeparator();
    resize_ = add(
        file, "Move / Zoom", QKeySequence("Ctrl+T"), [this] { controller_->resizeTapped(); }, false);
    resize_->setCheckable(true);
    add(file, "Add layer", QKeySequence("Ctrl+Shift+N"), [this] { controller_->addLayerTapped(); });
    add(file, "Effects", QKeySequence("Ctrl+E"), [this] { openEffects(); });
    file->addSeparator();
    add(file, "Import", QKeySequence("Ctrl+I"), [this] { controller_->importTapped(); });
    add(file, "Designs", QKeySequence("Ctrl+Shift+D"), [this] { controller_->openPremadeDesigns(); });
    add(file, "Export", QKeySequence("Ctrl+Shift+E"), [this] { controller_->showExportPrompt(); });
    add(file, "Share", QKeySequence("Ctrl+Alt+E"), [this] { controller_->shareTapped(); });
    auto* paste = new QAction("Paste picture", this);
    paste->setObjectName("Paste");
    paste->setShortcut(QKeySequence::Paste);
    connect(paste, &QAction::triggered, this, [this] {
        if (!controller_->isResizeModeOn())
            drops_->paste();
    });
    addAction(paste);

    addToolBarBreak();
    auto* tools = addToolBar("Tools");
    tools->setObjectName("toolBar");
    tools->setMovable(false);
    tools->setIconSize(QSize(24, 24));
    toolGroup_ = new QActionGroup(this);
    for (const auto& [name, key] : kToolKeys) {
        const QString toolName = name;
        QString icon;
        for (const auto& t : controller_->drawingTools)
            if (t->toolName == toolName)
                icon = t->imageName;
        QAction* a = add(tools, toolName, QKeySequence(key), [this, toolName] {
            if (toolName == "Eraser")
                controller_->eraser();
            else if (toolName == "Type Text")
                controller_->Text();
            else if (toolName == "Icons-Advanced Mode")
                controller_->Brush();
            else
                controller_->settingsViewControllerDidPickTool(nullptr, toolName);
        });
        a->setIcon(resourceIcon(icon));
        a->setCheckable(true);
        toolGroup_->addAction(a);
    }
    tools->addSeparator();
    auto segue = [this, &add, tools](const QString& text, const char* key, const QString& id,
                                     std::initializer_list<const char*> alsoAnchors = {}) {
        QAction* a =
            add(tools, text, QKeySequence(key), [this, id] { controller_->performSegueWithIdentifier(id); });
        segueActions_[id] = a;
        for (const char* other : alsoAnchors)
            segueActions_[other] = a;
        return a;
    };
    segue("Settings", "Ctrl+,", "ToolSettingsSegue");
    segue("Tool list", "Shift+L", "DrawingToolsSegue");
    segue("Colour", "C", "ColorPickerSegue");
    segue("Fill colour", "Shift+C", "Color2PickerSegue");
    segue("Width", "W", "LineWidthSegue");
    segue("Transparency", "Shift+T", "TransparencySegue");
    segue("Font", "Shift+F", "FontSizeSegue");
    segue("Pattern", "Shift+B", "BrushSegue");
    segue("Colour pattern", "Ctrl+Shift+B", "ColorBrushSegue");
    tools->addSeparator();
    toolLabel_ = new QLabel(tools);
    toolLabel_->setObjectName("toolTitleLabel");
    tools->addWidget(toolLabel_);
}

void CanvasWindow::refresh() {
    if (!controller_ || !toolLabel_)
        return;
    const QString tool = controller_->toolSettings ? controller_->toolSettings->drawingTool : QString();
    toolLabel_->setText("  " + controller_->toolTitle);
    for (QAction* a : toolGroup_->actions())
        a->setChecked(a->text() == tool);
    const bool enabled = controller_->controlsEnabled;
    for (QAction* a : lockedInResize_)
        a->setEnabled(enabled);
    undo_->setEnabled(enabled && controller_->canUndo());
    redo_->setEnabled(enabled && controller_->canRedo());
    resize_->setChecked(controller_->isResizeModeOn());
    resize_->setIcon(resourceIcon(controller_->resizeButtonImage));
    layers_->refresh();
}

// Keyboard shortcuts must work again at once after a dialog, even where no
// window manager hands the focus back.
void CanvasWindow::restoreFocus() {
    activateWindow();
    canvas_->setFocus();
}

void CanvasWindow::openScreen(const QString& id) {
    if (id == "DesignSegue") {
        openPremadePicker();
        return;
    }
    if (id == "MapViewSegue") {
        Dialogs::shared().alert("Not available yet", "Map import comes in a later version.", {"OK"},
                                [](const QString&) {});
        return;
    }
    if (id == "EffectsText") {
        openEffectsEditorForText();
        return;
    }
    if (id == "EffectsSimpleIcons") {
        openEffectsEditorForIcons();
        return;
    }
    if (QWidget* panel = panelForSegue(*controller_, id))
        presentPanel(panel, id);
    refresh();
}

void CanvasWindow::openPremadePicker() {
    premade_.loadView();
    premade_.delegate = controller_.get();
    PremadePickerDialog::open(premade_, Screen::isPad(), screenSize_, this, [this] { restoreFocus(); });
    // The picker is up: the canvas's loading indicator goes.
    controller_->hideBusyIndicator();
}

void CanvasWindow::presentPanel(QWidget* panel, const QString& id) {
    dismissPanel(); // one panel at a time: the new one replaces the held one
    QRect anchor;
    if (auto it = segueActions_.find(id); it != segueActions_.end())
        for (QObject* o : it->second->associatedObjects())
            if (auto* button = qobject_cast<QToolButton*>(o); button && button->isVisible())
                anchor = QRect(button->mapTo(this, QPoint(0, 0)), button->size());
    const QRect screenArea(canvas_->mapTo(this, QPoint(0, 0)), canvas_->size());
    popover_ = new PanelPopover(panel, this, anchor, Screen::isPad(), screenArea);
    popover_->onClosed = [this] {
        popover_ = nullptr;
        refresh();
        restoreFocus();
    };
}

void CanvasWindow::dismissPanel() {
    if (popover_)
        popover_->dismiss();
    popover_ = nullptr;
}

void CanvasWindow::openEffectsEditorForText() {
    Dialogs::shared().showHud(kEffectsNotice, false);
    QTimer::singleShot(kEffectsNoticeSeconds * 1000, this, [] {
        if (Dialogs::shared().hudVisible())
            Dialogs::shared().hideHud();
    });
}

void CanvasWindow::openEffectsEditorForIcons() {
    Dialogs::shared().showHud(kEffectsNotice, false);
    QTimer::singleShot(kEffectsNoticeSeconds * 1000, this, [] {
        if (Dialogs::shared().hudVisible())
            Dialogs::shared().hideHud();
    });
}

void CanvasWindow::viewControllerDidSaveDrawing(WBDrawingViewController* c) {
    const QString id = c->drawingID;
    MainQueue::post([this, id] { openDrawing(id); });
    Dialogs::shared().showHud(kSavedNotice, false);
    QTimer::singleShot(kSavedNoticeSeconds * 1000, this, [] {
        if (Dialogs::shared().hudVisible())
            Dialogs::shared().hideHud();
    });
}

void CanvasWindow::viewControllerDidCancelDrawing(WBDrawingViewController*) {
    MainQueue::post([this] { openDrawing(QString()); });
}

void CanvasWindow::viewControllerDidDeleteDrawing(WBDrawingViewController*) {
    MainQueue::post([this] { openDrawing(QString()); });
}

bool CanvasWindow::gesturesActive() const {
    return controller_ && controller_->isResizeModeOn();
}

void CanvasWindow::panBy(QPointF delta, QPointF velocity, bool ended) {
    WBDrawingViewController::PanGesture pan{delta, velocity, ended};
    controller_->handlePan(pan);
}

void CanvasWindow::pinchBy(double scale) {
    controller_->handlePinch(scale);
}

void CanvasWindow::rotateBy(double radians) {
    controller_->handleRotate(radians);
}

bool CanvasWindow::leaveDesign(std::function<void()> next) {
    WBDrawingViewController& c = *controller_;
    c.waitForRunningFill();
    if (!c.hasUnsavedChanges()) {
        c.discardBeforeClosing(); // nothing to lose; a new design leaves no folder
        next();
        return true;
    }
    // The answer may come at once or later; either way `next` runs from the queue, outside
    // whatever event asked.
    QPointer<CanvasWindow> self(this);
    Dialogs::shared().alert(kSaveChangesQuestion, kSaveChangesMessage, {kSave, kDiscard, kCancel},
                            [self, next = std::move(next)](const QString& button) {
                                if (!self || (button != kSave && button != kDiscard))
                                    return;
                                if (button == kDiscard)
                                    self->controller_->discardBeforeClosing();
                                else if (!self->controller_->saveBeforeClosing())
                                    return; // the failure is shown; the design stays open
                                MainQueue::post([self, next] {
                                    if (self)
                                        next();
                                });
                            });
    return false;
}

void CanvasWindow::closeEvent(QCloseEvent* event) {
    dismissPanel(); // its reports reach the settings before they are saved
    if (!leaving_ && !leaveDesign([this] {
            leaving_ = true;
            close();
        })) {
        event->ignore();
        return;
    }
    controller_->viewWillDisappear();
    event->accept();
}
