/*
 * Hosts the drawing editor: a CanvasWidget that shows the controller's screen view, a QAction for
 * every command and keyboard tool, tool buttons laid over the controller's toolbar frames, a title
 * button and field, a presenter for panels, a shield and a zoom indicator. Commands are built once
 * in the constructor; setController attaches a WBDrawingViewController, rebuilds the buttons from
 * its layout and installs its presentScreen and onDismissPopover callbacks. Each command run ends
 * in refresh, which recomputes enabled and checked states, icons, title, busy spinner and the
 * accessible summary from controller state. layoutControls maps controller-space frames to widget
 * pixels through the canvas's rootToWidget transform, and zoom, pan and rotation go through view_
 * and applyView, which hands the transform to the controller.
 */
#include "app/EditorScreen.h"

#include "app/CommandListPanel.h"
#include "app/EditorPanels.h"
#include "app/EditorShield.h"
#include "app/ViewIndicator.h"
#include "canvas/ActivityIndicatorView.h"
#include "canvas/WBDrawingViewController.h"
#include "platform/Resources.h"
#include "platform/Screen.h"
#include "platform/UserDefaults.h"
#include "tools/WBPenTool.h"
#include "platform/ui/CanvasWidget.h"
#include "platform/ui/Presenter.h"

#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <cmath>

namespace {
// Controller points; layoutControls multiplies it by the point scale, with a floor of 9 pixels.
constexpr double kTitleFontPoints = 15;
// While a busy indicator view is present, spinBusyIndicator advances it once per period.
constexpr int kSpinMilliseconds = 80;

const char* const kStyle = R"(
EditorScreen QToolButton#toolbarButton {
    border: none; border-radius: 8px; background: transparent; padding: 0;
}
EditorScreen QToolButton#toolbarButton:hover { background: rgba(255, 255, 255, 28); }
EditorScreen QToolButton#toolbarButton:pressed { background: rgba(255, 255, 255, 56); }
EditorScreen QToolButton#toolbarButton:checked { background: rgba(61, 139, 253, 110); }
EditorScreen QPushButton#titleButton {
    border: none; background: transparent; color: #f4f5f7; font-weight: 600;
}
EditorScreen QPushButton#titleButton:hover { color: #ffffff; text-decoration: underline; }
EditorScreen QLineEdit#titleField {
    border: 1px solid #3d8bfd; border-radius: 8px; background: #f7f8fa; color: #15171a;
    selection-background-color: #3d8bfd; padding: 0 8px;
}
)";

// Draws a 96-pixel disc: 12-pixel checks clipped to the disc, the colour painted over them, then a
// white ring drawn after clipping is off. Cell colour comes from the parity of (x + y) / 12: x =
// 12, y = 0 gives 1, grey; x = 0, y = 0 gives 0, white.
QIcon swatchIcon(const Color& colour) {
    const int s = 96;
    QPixmap pm(s, s);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Checks under the colour, so a see-through colour reads as one.
    QPainterPath disc;
    disc.addEllipse(QRectF(10, 10, s - 20, s - 20));
    p.setClipPath(disc);
    for (int y = 0; y < s; y += 12)
        for (int x = 0; x < s; x += 12)
            p.fillRect(x, y, 12, 12, ((x + y) / 12) % 2 ? QColor(200, 200, 200) : QColor(255, 255, 255));
    p.fillRect(pm.rect(), colour.toQColor());
    p.setClipping(false);
    p.setPen(QPen(QColor(255, 255, 255, 230), 6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(10, 10, s - 20, s - 20));
    return QIcon(pm);
}

// What the canvas shows, in words, for screen readers (the journeys read it
// too): the guide over it, work under way, the tool, and the layer the next
// stroke lands on.
QString canvasSummary(const WBDrawingViewController& c, const CanvasViewState& view, bool busy) {
    // Parts are joined with "; ", e.g. "Getting ready; Tool: Pen; Layer: A (1 of 2); Colours:
    // #000000, fill #ffffff".
    QStringList parts;
    const bool ready = c.screenView->userInteractionEnabled();
    // The readiness text is added only when the guide text is not, so at most one of the two
    // appears.
    if (WBDrawingViewController::infoOverlayState == 2)
        parts << (ready ? "Guide shown, click to close" : "Guide shown");
    else if (!ready)
        parts << "Getting ready";
    if (busy)
        parts << "Busy";
    if (c.isResizeModeOn())
        parts << "Moving the layer";
    else if (c.toolSettings)
        parts << "Tool: " + c.toolSettings->drawingTool;
    // The layer part is left out when the active index is past the end of the list or its slot is
    // null.
    if (c.activeLayerIndex < c.layers.size() && c.layers[c.activeLayerIndex])
        parts << QString("Layer: %1 (%2 of %3)")
                     .arg(c.layers[c.activeLayerIndex]->layerName)
                     .arg(c.activeLayerIndex + 1)
                     .arg(c.layers.size());
    if (c.toolSettings)
        parts << QString("Colours: %1, fill %2")
                     .arg(c.toolSettings->primaryColor.toQColor().name(), c.toolSettings->secondaryColor.toQColor().name());
    // Only once the view has left the fit; both numbers are rounded, so 149.6 % at 10.2° reads
    // "View: 150 %, 10°".
    if (!view.isFit())
        parts << QString("View: %1 %, %2°").arg(std::round(view.percent())).arg(std::round(view.angle()));
    return parts.join("; ");
}

// A missing resource gives a null QIcon; refresh relies on that to fall back to the default tools
// icon.
QIcon resourceIcon(const QString& name) {
    const QString path = Resources::pathFor(name);
    return path.isEmpty() ? QIcon() : QIcon(path);
}
} // namespace

EditorScreen::EditorScreen(QWidget* parent) : QWidget(parent) {
    setObjectName("editorScreen");
    setStyleSheet(kStyle);
    canvas_ = new CanvasWidget(this);
    canvas_->setObjectName("canvasWidget");
    canvas_->setAccessibleName("Canvas");
    presenter_ = new Presenter(this);
    presenter_->setClickThrough(canvas_);
    // After any panel closes, the controller gets viewWillAppear, keyboard focus returns to the
    // canvas and all states are refreshed.
    presenter_->onDismissed = [this] {
        if (controller_)
            controller_->viewWillAppear();
        canvas_->setFocus();
        refresh();
    };
    shield_ = new EditorShield(canvas_, this);
    indicator_ = new ViewIndicator(this);
    canvas_->setNavigationResponder(this);
    spinner_ = new QTimer(this);
    spinner_->setInterval(kSpinMilliseconds);
    connect(spinner_, &QTimer::timeout, this, [this] { spinBusyIndicator(); });
    // Runs before any controller exists; the command lambdas look controller_ up only when they
    // run.
    buildCommands();
}

// Clears the canvas's pointers to the controller and its screen view; the canvas is a child
// destroyed only later by QWidget's destructor, and the controller is not owned here.
EditorScreen::~EditorScreen() {
    canvas_->setResponder(nullptr);
    canvas_->setRootView(nullptr);
}

void EditorScreen::setController(WBDrawingViewController* controller, GestureResponder* gestures) {
    // Any open panel belongs to the previous design, so it is closed before switching.
    presenter_->dismiss();
    controller_ = controller;
    shield_->setController(controller);
    canvas_->setGestureResponder(gestures);
    canvas_->setRootView(controller ? controller->screenView : nullptr);
    canvas_->setResponder(controller);
    view_.fit(); // every design opens as the screen shows it
    // No announcement: opening a design does not pop up the zoom indicator.
    if (controller)
        applyView(false);
    if (controller) {
        // The controller opens screens and closes popovers only through these callbacks.
        controller->presentScreen = [this](const ScreenRequest& r) { presentScreen(r); };
        controller->onDismissPopover = [this] { presenter_->dismiss(); };
    }
    // The buttons come from the controller's layout, so they are rebuilt on each change; with a
    // null controller buildControls only removes the old ones.
    buildControls();
    refresh();
}

void EditorScreen::addCommand(const QString& name, const QString& title, const QString& shortcut,
                              const QString& icon, std::function<void()> run) {
    // Parented to and added on this widget, so its shortcut works while the window is active;
    // commands_ finds it by name.
    auto* a = new QAction(title, this);
    a->setObjectName(name);
    if (!shortcut.isEmpty()) {
        a->setShortcut(QKeySequence(shortcut));
        // The tooltip names the platform's key text, e.g. "Save (Ctrl+S)" or "Save (⌘S)" on macOS.
        a->setToolTip(QString("%1 (%2)").arg(title, a->shortcut().toString(QKeySequence::NativeText)));
    }
    if (!icon.isEmpty())
        a->setIcon(resourceIcon(icon));
    // Commands that leave move mode end it first, writing the moved layer back; run then goes only
    // if the mode is off afterwards or the command works inside it, and refresh runs even when
    // there is no controller. Save in move mode: leaveResizeMode, then run.
    connect(a, &QAction::triggered, this, [this, name, run] {
        if (controller_ && leavesMoveModeFirst(name) && controller_->isResizeModeOn())
            controller_->leaveResizeMode(); // a moved layer is written back, as the Move button does
        if (controller_ && (!controller_->isResizeModeOn() || !leavesMoveModeFirst(name)))
            run();
        refresh();
    });
    addAction(a);
    commands_.insert(name, a);
}

void EditorScreen::buildCommands() {
    // c() is dereferenced unchecked in the lambdas below; addCommand calls run only while
    // controller_ is set.
    auto c = [this] { return controller_; };
    addCommand("zoomIn", "Zoom In", "Ctrl+=", "", [this] {
        view_.stepIn(viewCentre());
        applyView(true);
    });
    // Both Ctrl+= and Ctrl++ zoom in; the tooltip set in addCommand names only the first.
    commands_.value("zoomIn")->setShortcuts({QKeySequence("Ctrl+="), QKeySequence("Ctrl++")});
    addCommand("zoomOut", "Zoom Out", "Ctrl+-", "", [this] {
        view_.stepOut(viewCentre());
        applyView(true);
    });
    addCommand("zoomFit", "Fit Design", "Ctrl+0", "", [this] {
        view_.fit();
        applyView(true);
    });
    // setViewPercent anchors the change at the drawing band's centre, like the zoom steps.
    addCommand("zoomActual", "Actual Pixels (100 %)", "Ctrl+1", "", [this] { setViewPercent(100); });
    addCommand("eyedropper", "Pick Colour", "Shift+I", "", [] {}); // the next click on the canvas picks
    // Checkable, and refresh never sets its state; viewPickColour unchecks it once a pick arrives.
    commands_.value("eyedropper")->setCheckable(true);
    // "[" and "]" step the width along steppedWidth's ladder and announce the new width in the
    // indicator.
    for (const bool up : {false, true})
        addCommand(up ? "widthUp" : "widthDown", up ? "Wider" : "Narrower", up ? "]" : "[", "", [this, up] {
            if (!controller_ || !controller_->toolSettings)
                return;
            const int w = steppedWidth(controller_->toolSettings->lineWidth, up);
            controller_->viewControllerDidPickWidth(nullptr, w);
            // The indicator sits in the screen rect below the top toolbar, whose bottom is
            // converted from points to pixels with pointScale.
            indicator_->placeIn(screenRect().toAlignedRect().adjusted(
                0, int(controller_->topToolbar->frame().bottom() * pointScale()), 0, 0));
            indicator_->showText(QString("Width %1").arg(w));
            canvas_->refreshOutline();
        });
    // Qt toggles a checkable action before triggered fires, so isChecked is already the new value
    // to store.
    addCommand("penPressure", "Pen Pressure", "", "", [this] {
        UserDefaults::standard().setBool(WBPenTool::kPressureKey, commands_.value("penPressure")->isChecked());
    });
    commands_.value("penPressure")->setCheckable(true);
    {
        const UserDefaults& d = UserDefaults::standard();
        // Pressure is on unless the key exists and holds false; a fresh install starts with it on.
        commands_.value("penPressure")->setChecked(!d.hasKey(WBPenTool::kPressureKey) || d.boolForKey(WBPenTool::kPressureKey));
    }
    addCommand("rotateReset", "Reset Rotation", "Ctrl+Shift+0", "", [this] {
        view_.resetRotation();
        applyView(true);
    });
    // When the window sets onCancel it takes over closing; otherwise the controller handles it.
    addCommand("cancelButton", "Close Design", "Ctrl+W", "icon-close.png", [this, c] {
        if (onCancel)
            onCancel();
        else
            c()->cancelDrawingTapped();
    });
    addCommand("saveButton", "Save", "Ctrl+S", "icon-save.png", [c] { c()->saveDrawingTapped(); });
    addCommand("trashButton", "Delete Design", "Ctrl+Backspace", "icon-trash.png",
               [c] { c()->deleteDrawingTapped(); });
    addCommand("importButton", "Import…", "Ctrl+I", "icon-import.png", [c] { c()->importTapped(); });
    addCommand("designButton", "Premade Designs…", "Ctrl+Shift+D", "icon-designs.png",
               [c] { c()->openPremadeDesignPicker(); });
    addCommand("shareButton", "Export…", "Ctrl+Shift+E", "icon-export.png", [c] { c()->openExportMenu(); });
    addCommand("share", "Share…", "Ctrl+Alt+E", "", [c] { c()->shareTapped(); });
    addCommand("paste", "Paste Picture", "Ctrl+V", "", [this, c] {
        if (!c()->isResizeModeOn() && onPaste)
            onPaste();
    });
    addCommand("undoButton", "Undo", "Ctrl+Z", "icon-undo.png", [c] { c()->undoActionTapped(); });
    addCommand("redoButton", "Redo", "Ctrl+Shift+Z", "icon-redo.png", [c] { c()->redoActionTapped(); });
    // A second redo binding as its own action; refresh enables it by the same canRedo check.
    addCommand("redoAlternate", "Redo", "Ctrl+Y", "", [c] { c()->redoActionTapped(); });
    addCommand("layerButton", "Layers…", "Ctrl+L", "icon-layers.png", [c] { c()->openLayersPanel(); });
    addCommand("resizeButton", "Move, Zoom and Rotate Layer", "Ctrl+T", "resize-mini@3x.png",
               [c] { c()->resizeTapped(); });
    // Tablets get the tool list, phones the tool settings panel.
    addCommand("drawingToolButton", "Tools…", "Ctrl+K", "icon-tools.png", [c] {
        if (Screen::isPad())
            c()->openToolListPanel();
        else
            c()->openToolSettingsPanel();
    });
    addCommand("toolSettings", "Tool Settings…", "Ctrl+,", "", [c] { c()->openToolSettingsPanel(); });
    addCommand("brushToolButton", "Brush", "B", "paint-brush-mini.png", [c] { c()->Brush(); });
    addCommand("newbrushButton", "Brush Patterns…", "Shift+B", "icon-patterns.png",
               [c] { c()->openBrushPatternPicker(); });
    addCommand("coloredBrushButton", "Colour Brush Patterns…", "Ctrl+Shift+B", "icon-color-patterns.png",
               [c] { c()->openColorBrushPatternPicker(); });
    addCommand("eraserToolButton", "Eraser", "E", "eraser-mini-inactive.png", [c] { c()->eraser(); });
    addCommand("textToolButton", "Text", "T", "text-capital-mini.png", [c] { c()->Text(); });
    addCommand("textToolSettingsButton", "Font…", "Shift+F", "icon-font.png", [c] { c()->openFontPanel(); });
    addCommand("iconsButton", "Stickers…", "Shift+S", "icon-stickers.png", [c] { c()->iconsAction(); });
    addCommand("TxtButton", "Caption…", "Shift+X", "icon-caption.png", [c] { c()->txtAction(); });
    addCommand("efxButton", "Effects…", "Ctrl+Shift+F", "icon-effects.png", [c] { c()->efxButtonPushed(); });
    addCommand("color1Button", "Colour…", "C", "", [c] { c()->openColorPanel(); });
    // Both colours go through the controller's pick handlers with a null sender, as a panel pick
    // would; the first colour is copied before it is overwritten.
    addCommand("SwapColorButton", "Swap Colours", "X", "icon-swap.png", [c] {
        WBToolSettings& s = *c()->toolSettings;
        const Color first = s.primaryColor;
        c()->settingsViewControllerDidPickColor1(nullptr, s.secondaryColor);
        c()->settingsViewController2DidPickColor2(nullptr, first);
    });
    addCommand("color2Button", "Fill Colour…", "Shift+C", "", [c] { c()->openSecondColorPanel(); });
    addCommand("ToolSizeButton", "Line Width…", "W", "icon-width.png", [c] { c()->openLineWidthPanel(); });
    addCommand("TransparencyButton", "Transparency…", "Shift+T", "icon-opacity.png",
               [c] { c()->openTransparencyPanel(); });
    addCommand("moreButton", "More", "", "icon-more.png", [this] { showMoreMenu(); });
    addCommand("titleButton", "Edit Title", "F2", "", [c] { c()->titleButtonTapped(); });
    addCommand("newDesign", "New Design", "Ctrl+N", "", [this, c] {
        if (onNewDesign)
            onNewDesign();
        else
            c()->cancelDrawingTapped();
    });
    addCommand("addLayer", "Add Layer", "Ctrl+Shift+N", "", [c] { c()->addLayerTapped(); });
    addCommand("clearLayer", "Clear Layer", "Delete", "", [c] { c()->clearActiveLayer(); });
    // Escape closes an open panel first and reaches the controller only with nothing presented;
    // refresh keeps it enabled while a panel is up.
    addCommand("escape", "Leave Mode", "Escape", "", [this, c] {
        if (presenter_->isPresenting())
            presenter_->dismiss();
        else
            c()->escapePressed();
    });
    addCommand("showGuide", "Show Toolbar Guide", "", "", [c] { c()->firstTimeInfo(); });
    // The window's own close: it asks first when the design changed.
    addCommand("quit", "Quit", "Ctrl+Q", "", [this] { window()->close(); });
    // The tools without a button of their own.
    const std::vector<std::pair<const char*, const char*>> tools = {
        {"Pen", "P"},
        {"Icons-Easy Mode", "I"},
        {"Line", "L"},
        {"Rectangle (stroke)", "R"},
        {"Rectangle (fill)", "Shift+R"},
        {"Ellipse (stroke)", "O"},
        {"Ellipse (fill)", "Shift+O"},
        {"Fill (bucket)", "F"},
    };
    for (const auto& [name, key] : tools) {
        const QString tool = name;
        addCommand("tool:" + tool, tool, key, "",
                   [c, tool] { c()->settingsViewControllerDidPickTool(nullptr, tool); });
        commands_.value("tool:" + tool)->setCheckable(true);
    }
    // Made checkable after creation; refresh sets their state from the current tool and move mode.
    for (const char* checkable : {"brushToolButton", "eraserToolButton", "textToolButton", "resizeButton"})
        commands_.value(checkable)->setCheckable(true);
}

void EditorScreen::buildControls() {
    // The old buttons and title widgets go first, so repeated calls leave no duplicates.
    qDeleteAll(buttons_);
    buttons_.clear();
    delete titleButton_;
    delete titleField_;
    titleButton_ = nullptr;
    titleField_ = nullptr;
    if (!controller_)
        return;
    for (const CanvasLayout::Item& item : controller_->layout.items) {
        auto* b = new QToolButton(this);
        b->setObjectName("toolbarButton");
        b->setProperty("outlet", item.name);
        b->setAccessibleName(item.label);
        // No focus, so clicking a toolbar button leaves keyboard focus on the canvas.
        b->setFocusPolicy(Qt::NoFocus);
        b->setCursor(Qt::PointingHandCursor);
        // The button mirrors its action's icon, tooltip, enabled and checked state; a layout item
        // with no matching command gets a bare button.
        if (QAction* a = commands_.value(item.name))
            b->setDefaultAction(a);
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        b->show();
        buttons_.insert(item.name, b);
    }
    titleButton_ = new QPushButton(this);
    titleButton_->setObjectName("titleButton");
    titleButton_->setFocusPolicy(Qt::NoFocus);
    titleButton_->setCursor(Qt::IBeamCursor);
    titleButton_->setToolTip(commands_.value("titleButton")->toolTip());
    // Title clicks go through the action, so they get the same move-mode handling and refresh as
    // F2.
    connect(titleButton_, &QPushButton::clicked, commands_.value("titleButton"), &QAction::trigger);
    titleField_ = new QLineEdit(this);
    titleField_->setObjectName("titleField");
    titleField_->setAlignment(Qt::AlignCenter);
    titleField_->setPlaceholderText("Title");
    titleField_->hide();
    // textEdited fires only on user edits, so the setText in refresh does not write back into
    // titleFieldText.
    connect(titleField_, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (controller_)
            controller_->titleFieldText = t;
    });
    // QLineEdit also emits editingFinished on Return; both handlers check isEditingTitle first, so
    // the controller's end-of-editing step runs only while it still reports editing.
    connect(titleField_, &QLineEdit::returnPressed, this, [this] {
        if (controller_ && controller_->isEditingTitle())
            controller_->textFieldShouldReturn();
        canvas_->setFocus();
        refresh();
    });
    connect(titleField_, &QLineEdit::editingFinished, this, [this] {
        if (controller_ && controller_->isEditingTitle())
            controller_->textFieldDidEndEditing(titleField_->text());
        refresh();
    });
    // Raised above the buttons just created, which as later children would otherwise stack over
    // it.
    shield_->raise();
    layoutControls();
}

// Without a controller, the whole widget; otherwise the screen view's bounds mapped into widget
// pixels.
QRectF EditorScreen::screenRect() const {
    if (!controller_)
        return QRectF(rect());
    return canvas_->rootToWidget().mapRect(controller_->screenView->bounds());
}

// The horizontal scale of the root-to-widget transform, used throughout as pixels per point.
double EditorScreen::pointScale() const {
    return canvas_->rootToWidget().m11();
}

void EditorScreen::setViewPercent(double percent) {
    view_.setPercent(percent, viewCentre());
    applyView(true);
}

void EditorScreen::viewZoomBy(double factor, QPointF rootAnchor) {
    view_.zoomBy(factor, rootAnchor);
    applyView(true);
}

void EditorScreen::viewPanBy(QPointF rootDelta) {
    view_.panBy(rootDelta);
    applyView(true);
}

void EditorScreen::viewRotateBy(double degrees, QPointF rootAnchor) {
    view_.rotateBy(degrees, rootAnchor);
    applyView(true);
}

void EditorScreen::viewPickColour(QPointF rootPoint, bool fill) {
    // Unchecked first, so a pick that is ignored (no controller, a panel up, paused) still disarms
    // the eyedropper.
    commands_.value("eyedropper")->setChecked(false);
    if (!controller_ || controller_->presentingScreen || paused_)
        return;
    controller_->pickColourAt(rootPoint, fill);
    refresh();
}

// Steps to the next ladder value past the current width: 7 up gives 8, 7 down gives 6, 0 up gives
// 1, 600 down gives 500; the ends clamp, so 500 up stays 500 and 1 down stays 1.
int EditorScreen::steppedWidth(int width, bool up) {
    static constexpr int kLadder[] = {1,  2,  3,  4,  5,   6,   8,   10,  12,  15,  20,  25,  30,
                                      40, 50, 60, 80, 100, 120, 150, 200, 250, 300, 400, 500};
    if (up) {
        for (int w : kLadder)
            if (w > width)
                return w;
        return kLadder[std::size(kLadder) - 1];
    }
    for (auto it = std::rbegin(kLadder); it != std::rend(kLadder); ++it)
        if (*it < width)
            return *it;
    return kLadder[0];
}

// No outline with no tool, in move mode, under a panel or with the eyedropper armed. Sticker tools
// get a square turned with the view, Pen, Eraser and Line a circle, other tools an empty path; a
// width of 10 at zoom 2 gives a 20-point circle centred on the origin.
QPainterPath EditorScreen::toolOutline() const {
    if (!controller_ || !controller_->toolSettings || controller_->isResizeModeOn() ||
        controller_->presentingScreen || viewEyedropperArmed())
        return {};
    const QString& tool = controller_->toolSettings->drawingTool;
    const double w = controller_->toolSettings->lineWidth * view_.zoom(); // screen points
    QPainterPath path;
    if (tool == "Icons-Advanced Mode" || tool == "Icons-Easy Mode") {
        path.addRect(QRectF(-w / 2, -w / 2, w, w));
        QTransform turn;
        turn.rotate(view_.angle());
        return turn.map(path);
    }
    if (tool == "Pen" || tool == "Eraser" || tool == "Line")
        path.addEllipse(QPointF(0, 0), w / 2, w / 2);
    return path;
}

bool EditorScreen::viewEyedropperArmed() const {
    return commands_.value("eyedropper")->isChecked();
}

QPointF EditorScreen::viewCentre() const {
    // A null point when no controller is attached.
    return controller_ ? controller_->drawingBandCentre() : QPointF();
}

void EditorScreen::updateFitPercent() {
    // At the fit one point of the screen is pointScale() window pixels, and a design pixel is
    // 1 / mainScale points.
    const double k = pointScale() * canvas_->devicePixelRatioF();
    // Skipped while either factor is zero, before the canvas has a transform or the screen a
    // scale.
    if (k > 0 && Screen::mainScale() > 0)
        view_.setFitPercent(100 * k / Screen::mainScale());
}

// Order matters: the fit percent first so view_ knows what 100 % means, then the centre, then the
// transform goes to the controller. Smoothing is off when view_ asks for nearest-neighbour, the
// outline is limited to the touch view, and the summary counts as busy only when the tag lookup
// finds a view other than the screen view itself.
void EditorScreen::applyView(bool announce) {
    if (!controller_)
        return;
    updateFitPercent();
    view_.setCentre(controller_->drawingBandCentre());
    controller_->setCanvasView(view_.transform());
    canvas_->setSmoothScaling(!view_.nearestNeighbour());
    canvas_->setOutlineArea(controller_->touchView->frame());
    const View* busy = controller_->screenView->viewWithTag(WBDrawingViewController::kBusyIndicatorTag);
    canvas_->setAccessibleDescription(
        canvasSummary(*controller_, view_, busy && busy != controller_->screenView.get()));
    if (announce) {
        indicator_->placeIn(screenRect().toAlignedRect().adjusted(0, int(controller_->topToolbar->frame().bottom() * pointScale()), 0, 0));
        indicator_->showView(view_.percent(), view_.angle());
    }
}

void EditorScreen::resizeEvent(QResizeEvent*) {
    // The canvas fills the widget; the fit percent is recomputed because the point scale changes
    // with the size, and the shield is resized only while visible.
    canvas_->setGeometry(rect());
    updateFitPercent();
    layoutControls();
    if (shield_->isVisible())
        shield_->setGeometry(rect());
}

// Each button takes its item frame offset by its bar's origin, centred on a kToolbarHeight strip,
// inset 2 points at the sides and 4 at top and bottom, then mapped to pixels; its icon is 72 % of
// the shorter side, so 40 × 36 pixels give 25.
void EditorScreen::layoutControls() {
    if (!controller_)
        return;
    const QTransform t = canvas_->rootToWidget();
    const double k = t.m11();
    for (const CanvasLayout::Item& item : controller_->layout.items) {
        QToolButton* b = buttons_.value(item.name);
        if (!b)
            continue;
        const QRectF bar = item.bar == CanvasLayout::Bar::Top ? controller_->topToolbar->frame()
                                                              : controller_->bottomToolbar->frame();
        const double h = CanvasLayout::kToolbarHeight;
        const QRectF r(bar.x() + item.frame.x() + 2, bar.y() + (bar.height() - h) / 2 + 4,
                       item.frame.width() - 4, h - 8);
        const QRect g = t.mapRect(r).toAlignedRect();
        b->setGeometry(g);
        const int icon = int(std::min(g.width(), g.height()) * 0.72);
        b->setIconSize(QSize(icon, icon));
    }
    const QRectF top = controller_->topToolbar->frame();
    // The title frames are relative to the top toolbar, so they are offset by its top-left corner.
    const QRectF title = controller_->titleButton->frame().translated(top.topLeft());
    const QRect g = t.mapRect(title).toAlignedRect();
    QFont f = font();
    // At k = 0.5 the title would be 7.5 pixels, truncated to 7 and raised to the floor of 9.
    titleFontPixels_ = std::max(9, int(kTitleFontPoints * k));
    f.setPixelSize(titleFontPixels_);
    f.setWeight(QFont::DemiBold);
    titleButton_->setGeometry(g);
    titleField_->setFont(f);
    fitTitle();
    titleField_->setGeometry(
        t.mapRect(controller_->titleTextField->frame().translated(top.topLeft())).toAlignedRect());
    // The presenter gets the screen rect and scale so popovers and full-screen panels line up with
    // the scaled screen view.
    presenter_->setScreenGeometry(screenRect(), k);
    // Full-screen panels keep to the band the editor's own bars use.
    presenter_->setSafeArea(QMarginsF(0, std::max(0.0, controller_->topToolbar->frame().top()), 0,
                                      Screen::bottomSafeAreaInset()));
}

// A long title first gets smaller (down to two thirds of the bar's size), then elided: on
// narrow phones "Tap to add title" still reads whole.
void EditorScreen::fitTitle() {
    // From the full size down to just above two thirds: at 15 pixels it tries 15 to 11, and if
    // none fits it sets 10 and elides there. The room is the button width less 8, at least 10.
    const QString& text = controller_->titleButtonTitle;
    const int room = std::max(10, titleButton_->width() - 8);
    QFont f = titleField_->font();
    int px = titleFontPixels_;
    for (; px > titleFontPixels_ * 2 / 3; --px) {
        f.setPixelSize(px);
        if (QFontMetrics(f).horizontalAdvance(text) <= room)
            break;
    }
    f.setPixelSize(px);
    titleButton_->setFont(f);
    titleButton_->setText(QFontMetrics(f).elidedText(text, Qt::ElideRight, room));
}

// Every other name, tool and "quit" commands included, leaves move mode first.
bool EditorScreen::leavesMoveModeFirst(const QString& name) {
    // The mode's own controls, and the lists that only lead to other commands, leave it alone.
    return name != "resizeButton" && name != "escape" && name != "moreButton" && name != "showGuide" &&
           !name.startsWith("zoom") && name != "rotateReset" && name != "eyedropper" && !name.startsWith("width") &&
           name != "penPressure";
}

void EditorScreen::refresh() {
    if (!controller_)
        return;
    WBDrawingViewController& c = *controller_;
    // While a panel or popover is up the canvas is inert: a command now would change the design
    // under the panel, whose rows would then act on the wrong layer. Escape still closes it.
    const bool presenting = presenter_->isPresenting();
    // The controller keeps this flag; viewPickColour and toolOutline read it too.
    c.presentingScreen = presenting || paused_;
    // Move mode leaves the commands enabled: they leave the mode first (leavesMoveModeFirst). An
    // undo then has the write-back step to go back to; a redo never has anything left.
    const auto usable = [&](const QString& name) {
        // Paused disables every command, Escape and Quit included.
        if (paused_)
            return false;
        if (name == "undoButton")
            return c.isResizeModeOn() || c.canUndo();
        if (name == "redoButton" || name == "redoAlternate")
            return c.canRedo();
        return true;
    };
    // While a panel is up only Escape and Quit stay enabled.
    for (QAction* a : commands_)
        a->setEnabled(usable(a->objectName()) &&
                      (!presenting || a->objectName() == "escape" || a->objectName() == "quit"));
    const QString tool = c.toolSettings ? c.toolSettings->drawingTool : QString();
    // Brush is checked for "Icons-Advanced Mode" and Text for "Type Text"; other tools leave both
    // unchecked.
    commands_.value("brushToolButton")->setChecked(tool == "Icons-Advanced Mode");
    commands_.value("eraserToolButton")->setChecked(tool == "Eraser");
    commands_.value("textToolButton")->setChecked(tool == "Type Text");
    for (QAction* a : commands_)
        if (a->objectName().startsWith("tool:"))
            a->setChecked(a->objectName().mid(5) == tool);
    QAction* resize = commands_.value("resizeButton");
    resize->setChecked(c.isResizeModeOn());
    // The icons follow image names the controller keeps, so they change with its state.
    resize->setIcon(resourceIcon(c.resizeButtonImage));
    commands_.value("eraserToolButton")->setIcon(resourceIcon(c.eraserButtonImage));
    const QIcon toolIcon = resourceIcon(c.drawingToolButtonImage);
    QAction* tools = commands_.value("drawingToolButton");
    // Falls back to the default icon when the controller's image name has no resource.
    tools->setIcon(toolIcon.isNull() ? resourceIcon("icon-tools.png") : toolIcon);
    tools->setToolTip(QString("Tools: %1 (%2)")
                          .arg(tool.isEmpty() ? QString("none") : tool,
                               tools->shortcut().toString(QKeySequence::NativeText)));
    if (c.toolSettings) {
        commands_.value("color1Button")->setIcon(swatchIcon(c.toolSettings->primaryColor));
        commands_.value("color2Button")->setIcon(swatchIcon(c.toolSettings->secondaryColor));
    }
    if (titleButton_) {
        fitTitle();
        // Visibility follows the controller's own title button.
        titleButton_->setVisible(!c.titleButton->isHidden());
        const bool editing = c.isEditingTitle();
        // The field is shown or hidden only when the editing state changes, so its text and
        // selection are not reset on each refresh.
        if (editing && !titleField_->isVisible()) {
            titleField_->setText(c.titleFieldText);
            titleField_->show();
            titleField_->selectAll();
            titleField_->setFocus();
        } else if (!editing && titleField_->isVisible()) {
            titleField_->hide();
            canvas_->setFocus();
        }
    }
    // The toolbar shows what its buttons do now: in move mode only the Move button. Under a panel
    // it keeps its look (the panel or the popover's backdrop takes the clicks).
    // (Last: every change of an action sets its button's state again.)
    for (auto it = buttons_.cbegin(); it != buttons_.cend(); ++it)
        it.value()->setEnabled(usable(it.key()) && (c.controlsEnabled || it.key() == "resizeButton"));
    if (titleButton_)
        titleButton_->setEnabled(!paused_ && c.controlsEnabled);
    // Laid out again because the title text and font may have changed.
    layoutControls();
    shield_->sync();
    // The screen view itself answers to the indicator's tag when none is shown.
    const View* indicator = c.screenView->viewWithTag(WBDrawingViewController::kBusyIndicatorTag);
    const bool busy = indicator && indicator != c.screenView.get();
    // The timer runs only while an indicator is up; spinBusyIndicator also stops it once the view
    // is gone.
    if (busy && !spinner_->isActive())
        spinner_->start();
    else if (!busy)
        spinner_->stop();
    canvas_->setAccessibleDescription(canvasSummary(c, view_, busy));
    canvas_->update();
}

void EditorScreen::setCommandsPaused(bool paused) {
    // Paused, refresh disables all commands and marks the canvas inert through presentingScreen.
    paused_ = paused;
    refresh();
}

void EditorScreen::spinBusyIndicator() {
    // The cast gives null unless the tagged view is an ActivityIndicatorView, which stops the
    // timer.
    auto* v = controller_ ? dynamic_cast<ActivityIndicatorView*>(controller_->screenView->viewWithTag(
                                WBDrawingViewController::kBusyIndicatorTag))
                          : nullptr;
    if (!v) {
        spinner_->stop();
        // The work it stood for is done (it goes without a state change).
        if (controller_)
            canvas_->setAccessibleDescription(canvasSummary(*controller_, view_, false));
        return;
    }
    v->advance();
}

// Collects the listed commands whose button is not in the current layout, always adds Quit, and
// anchors the list at the More button.
void EditorScreen::showMoreMenu() {
    if (!controller_)
        return;
    QList<QAction*> more;
    for (const char* name :
         {"designButton", "shareButton", "coloredBrushButton", "textToolSettingsButton", "iconsButton",
          "TxtButton", "color2Button", "SwapColorButton", "TransparencyButton", "trashButton"})
        if (!buttons_.contains(name))
            more << commands_.value(name);
    more << commands_.value("quit");
    Presenter::Options options;
    options.anchor = buttons_.value("moreButton");
    auto* panel = new CommandListPanel("More", more);
    // The panel works out its size from its number of rows.
    options.preferredSize = panel->property("preferredContentSize").toSizeF();
    presenter_->present(panel, options);
    refresh();
}

// Maps a request to the outlet name of its button; presentScreen falls back to the More button
// when that name has no button.
QString EditorScreen::anchorFor(const ScreenRequest& r) {
    switch (r.kind) {
    case EditorScreenKind::ToolSettings:
    case EditorScreenKind::ToolList:
        return "drawingToolButton";
    case EditorScreenKind::PremadeDesigns:
        return "designButton";
    case EditorScreenKind::BrushPatterns:
        return r.colorBrushes ? "coloredBrushButton" : "newbrushButton";
    case EditorScreenKind::Layers:
        return "layerButton";
    case EditorScreenKind::LineWidth:
        return "ToolSizeButton";
    case EditorScreenKind::Transparency:
        return "TransparencyButton";
    case EditorScreenKind::Font:
        return "textToolSettingsButton";
    case EditorScreenKind::Color:
        // A request tagged 2 anchors at the fill colour button, any other tag at the first colour
        // button.
        return r.tag == 2 ? "color2Button" : "color1Button";
    case EditorScreenKind::MapImport:
        return "importButton";
    case EditorScreenKind::EffectsEditor:
        return "efxButton";
    }
    return {};
}

void EditorScreen::presentScreen(const ScreenRequest& request) {
    // Whole-window screens go to the window's callbacks when set; otherwise make returns nullptr
    // for them and only refresh runs.
    if (request.kind == EditorScreenKind::PremadeDesigns && onPremadeDesigns) {
        onPremadeDesigns();
        return;
    }
    if (request.kind == EditorScreenKind::EffectsEditor && onEffects) {
        onEffects(request.effectsEntry);
        return;
    }
    QWidget* panel = EditorPanels::make(request);
    if (!panel) {
        refresh();
        return;
    }
    Presenter::Options options;
    options.preferredSize = panel->property("preferredContentSize").toSizeF();
    if (options.preferredSize.isEmpty())
        options.preferredSize = QSizeF(320, 480);
    options.anchor = buttons_.value(anchorFor(request));
    if (!options.anchor)
        options.anchor = buttons_.value("moreButton");
    // Settings panels draw their own bar.
    options.navigationBar = !panel->property("ownsNavigationBar").toBool();
    // Map import is always full screen without the presenter's bar, whatever its property says.
    if (request.kind == EditorScreenKind::MapImport) {
        options.style = Presenter::Style::FullScreen;
        options.navigationBar = false;
    }
    presenter_->present(panel, options);
    // The screen the busy indicator announced is up (the pattern pickers): it has done its job.
    if (controller_)
        controller_->hideBusyIndicator();
    refresh();
}
