#include "app/CanvasWindow.h"

#include "app/EditorScreen.h"
#include "app/EffectsEntry.h"
#include "app/shell/GalleryModel.h"
#include "canvas/WBDrawingViewController.h"
#include "layers_io/ExportImage.h"
#include "layers_io/ui/PictureDropFilter.h"
#include "layers_io/ui/PremadePickerWidget.h"
#include "panels/Panels.h"
#include "platform/Dialogs.h"
#include "platform/Queues.h"
#include "platform/Screen.h"
#include "platform/UserDefaults.h"
#include "platform/ui/CanvasWidget.h"
#include "platform/ui/Presenter.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QMenuBar>
#include <utility>

namespace {
// The menu bar and its menus in the editor's dark look rather than the desktop's light default.
const char* const kWindowStyle = R"(
QMainWindow { background: #141416; }
QMenuBar { background: #1b1d22; color: #d9dce1; border-bottom: 1px solid #2a2e35; padding: 1px 4px; }
QMenuBar::item { background: transparent; padding: 4px 10px; border-radius: 5px; }
QMenuBar::item:selected { background: #2d3139; color: #ffffff; }
QMenuBar::item:pressed { background: #3d8bfd; color: #ffffff; }
QMenu { background: #23262c; color: #e6e8ec; border: 1px solid #353a42; padding: 5px 0; }
QMenu::item { padding: 5px 28px 5px 24px; }
QMenu::item:selected { background: #3d8bfd; color: #ffffff; }
QMenu::item:disabled { color: #6b717b; }
QMenu::icon:checked { background: rgba(61, 139, 253, 90); border: 1px solid #3d8bfd; border-radius: 4px; }
QMenu::separator { height: 1px; background: #353a42; margin: 4px 10px; }
)";
const QString kSavedNotice = "Design saved";
const QString kSaveChangesQuestion = "Save changes to this design?";
const QString kSaveChangesMessage = "Changes you don't save will be lost.";
const QString kSave = "Save";
const QString kDiscard = "Discard";
const QString kCancel = "Cancel";
const QString kAppName = "Posterly";
const QString kUntitled = "Untitled design";
constexpr int kSavedNoticeSeconds = 2;
constexpr double kLargestZoom = 2.0;

// The menu bar, by menu: the command names of EditorScreen, "-" a separator.
const std::vector<std::pair<const char*, std::vector<const char*>>> kMenus = {
    {"&File",
     {"newDesign", "saveButton", "cancelButton", "trashButton", "-", "importButton", "designButton",
      "shareButton", "share", "paste", "-", "quit"}},
    {"&Edit", {"undoButton", "redoButton", "-", "titleButton", "clearLayer", "resizeButton", "escape"}},
    {"&Tools",
     {"drawingToolButton",
      "toolSettings",
      "-",
      "tool:Pen",
      "brushToolButton",
      "tool:Icons-Easy Mode",
      "tool:Line",
      "textToolButton",
      "tool:Rectangle (stroke)",
      "tool:Rectangle (fill)",
      "tool:Ellipse (stroke)",
      "tool:Ellipse (fill)",
      "tool:Fill (bucket)",
      "eraserToolButton",
      "eyedropper",
      "penPressure",
      "-",
      "color1Button",
      "color2Button",
      "SwapColorButton",
      "ToolSizeButton",
      "widthDown",
      "widthUp",
      "TransparencyButton",
      "textToolSettingsButton",
      "newbrushButton",
      "coloredBrushButton"}},
    {"&Layers", {"layerButton", "addLayer", "clearLayer", "resizeButton"}},
    {"&View", {"zoomIn", "zoomOut", "zoomFit", "zoomActual", "-", "rotateReset"}},
    {"Effe&cts", {"efxButton", "iconsButton", "TxtButton"}},
    {"&Help", {"showGuide"}},
};
} // namespace

CanvasWindow::CanvasWindow(QSizeF screenSize, const QString& drawingID, QWidget* parent,
                           GalleryModel::CanvasAccess access)
    : QMainWindow(parent), screenSize_(screenSize), access_(access) {
    Panels::install();
    screen_ = new EditorScreen(this);
    screen_->onCancel = [this] { controller_->cancelDrawingTapped(); };
    screen_->onNewDesign = [this] { leaveDesign([this] { openDrawing(QString()); }); };
    screen_->onEffects = [this](EffectsOpening entry) { openEffects(entry); };
    screen_->onPremadeDesigns = [this] { openPremadePicker(); };
    screen_->onPaste = [this] { drops_->paste(); };
    // Pictures dropped on the canvas or pasted come in like a picked photo.
    drops_ = new PictureDropFilter(
        &screen_->canvas(), [this](const QString& path) { controller_->importPhotoFromFile(path); },
        [this](const QImage& image, const QString& name) { controller_->importPhotoFromImage(image, name); });
    setCentralWidget(screen_);
    openDrawing(drawingID);
    buildMenus();
    setStyleSheet(kWindowStyle);
    // As large as the screen allows, up to twice the device's point size.
    double zoom = 1.0;
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect avail = s->availableGeometry();
        zoom = std::min({kLargestZoom, avail.width() * 0.92 / screenSize.width(),
                         (avail.height() * 0.88 - 30) / screenSize.height()});
        zoom = std::max(zoom, 0.4);
    }
    resize(int(screenSize.width() * zoom), int(screenSize.height() * zoom) + menuBar()->sizeHint().height());
    setMinimumSize(240, 240);
    canvas().setFocus();
}

CanvasWindow::~CanvasWindow() {
    if (effects_ && effects_->editor())
        disconnect(effects_->editor(), nullptr, this, nullptr); // it goes with the window
    screen_->setController(nullptr, nullptr);
}

CanvasWidget& CanvasWindow::canvas() {
    return screen_->canvas();
}

void CanvasWindow::openDrawing(const QString& drawingID) {
    effects_.reset(); // an open editor belongs to the design that goes
    if (controller_) {
        // The session's colours, width, transparency and font size go back to the defaults the
        // next canvas loads them from.
        controller_->viewWillDisappear();
        // Another design, as on the way through the gallery: no custom export size carries over.
        ExportImage::clearCustomExportSize(UserDefaults::standard());
        controller_->onStateChanged = nullptr;
        closing_ = std::move(controller_);
    }
    controller_ = std::make_unique<WBDrawingViewController>(screenSize_);
    controller_->drawingID = drawingID;
    controller_->sharedBackup = access_.sharedBackup;
    controller_->opensAsCopy = std::exchange(access_.asCopy, false); // the design first asked for only
    controller_->delegate = this;
    controller_->onStateChanged = [this] { stateChanged(); };
    controller_->onHideProgressHud = [] { Dialogs::shared().hideHud(); };
    controller_->viewDidLoad();
    screen_->setController(controller_.get(), this);
    controller_->viewWillAppear();
    // The old canvas is still inside its own report; let it return first.
    MainQueue::post([this] { closing_.reset(); });
    stateChanged();
}

void CanvasWindow::buildMenus() {
    for (const auto& [title, names] : kMenus) {
        QMenu* menu = menuBar()->addMenu(title);
        for (const char* name : names) {
            if (QString(name) == "-")
                menu->addSeparator();
            else if (QAction* a = screen_->command(name))
                menu->addAction(a);
        }
    }
}

QString CanvasWindow::titleForWindow() const {
    const QString title = controller_ ? controller_->drawingTitle.value_or(QString()).trimmed() : QString();
    return QString("%1 — %2").arg(title.isEmpty() ? kUntitled : title, kAppName);
}

void CanvasWindow::stateChanged() {
    setWindowTitle(titleForWindow());
    if (screen_ && screen_->controller() == controller_.get())
        screen_->refresh();
}

void CanvasWindow::viewControllerDidSaveDrawing(WBDrawingViewController* c) {
    if (opener_) {
        opener_->viewControllerDidSaveDrawing(c);
        return;
    }
    const QString id = c->drawingID;
    MainQueue::post([this, id] { openDrawing(id); });
    Dialogs::shared().showSuccessHud(kSavedNotice,
                                     GalleryModel::savedNoticeOffset(Screen::size(), Screen::isPad()));
    QTimer::singleShot(kSavedNoticeSeconds * 1000, this, [] {
        if (Dialogs::shared().hudVisible())
            Dialogs::shared().hideHud();
    });
}

void CanvasWindow::viewControllerDidCancelDrawing(WBDrawingViewController* c) {
    if (opener_) {
        opener_->viewControllerDidCancelDrawing(c);
        return;
    }
    MainQueue::post([this] { openDrawing(QString()); });
}

void CanvasWindow::viewControllerDidDeleteDrawing(WBDrawingViewController* c) {
    if (opener_) {
        opener_->viewControllerDidDeleteDrawing(c);
        return;
    }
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

void CanvasWindow::openEffects(EffectsOpening entry) {
    if (effects_ && effects_->editor())
        return;
    if (!effects_) {
        effects_ = std::make_unique<EffectsEntry>(*controller_);
        effects_->onChanged = [this] { stateChanged(); };
        effects_->onOpened = [this](QWidget* editor) {
            // the design's commands wait while the editor covers the window
            screen_->setCommandsPaused(true);
            connect(editor, &QObject::destroyed, this, [this, editor] {
                if (effects_ && effects_->showsAnotherEditor(editor))
                    return; // the target switch opened the next editor already
                screen_->setCommandsPaused(false);
                // as when the canvas comes into view again: a busy indicator left by
                // simple mode's "Back" goes
                controller_->viewWillAppear();
                stateChanged();
                canvas().setFocus();
            });
        };
    }
    effects_->open(this, entry);
}

void CanvasWindow::openPremadePicker() {
    premade_.loadView();
    premade_.delegate = controller_.get();
    PremadePickerDialog::open(premade_, Screen::isPad(), screenSize_, this, [this] { canvas().setFocus(); });
    // The picker is up: the canvas's loading indicator goes.
    controller_->hideBusyIndicator();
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
    screen_->presenter().dismiss(); // its reports reach the settings before they are saved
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
