#pragma once
#include "document/ScreenRequest.h"
#include "platform/CanvasViewState.h"
#include "platform/Touch.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>
#include <functional>
#include <memory>

class CanvasWidget;
class EditorShield;
class ViewIndicator;
class GestureResponder;
class Presenter;
class QAction;
class QLineEdit;
class QPushButton;
class QTimer;
class QToolButton;
class WBDrawingViewController;

// The editor screen as the desktop shows it: the device screen drawn at its
// point size scaled to fit the widget (aspect kept, letterboxed), the toolbar
// controls of the screen's layout laid over the toolbar strips, the title
// button and field, the first-run guide, and the panels presented over it.
//
// Every control triggers one of the commands (QActions) the window also puts
// in its menu bar, so a button, its menu item and its shortcut are the same
// action.
class EditorScreen : public QWidget, public ViewNavigationResponder {
    Q_OBJECT
public:
    explicit EditorScreen(QWidget* parent = nullptr);
    ~EditorScreen() override;

    void setController(WBDrawingViewController* controller, GestureResponder* gestures);
    WBDrawingViewController* controller() const { return controller_; }
    CanvasWidget& canvas() const { return *canvas_; }
    Presenter& presenter() const { return *presenter_; }

    // The command of an outlet or menu name ("undoButton", "saveButton", ...).
    QAction* command(const QString& name) const { return commands_.value(name); }
    const QHash<QString, QAction*>& commands() const { return commands_; }
    // The toolbar control of an outlet name, or null when the layout has none.
    QToolButton* button(const QString& outlet) const { return buttons_.value(outlet); }
    QPushButton* titleButton() const { return titleButton_; }
    QLineEdit* titleField() const { return titleField_; }

    // Shows a screen the canvas asked for: a popover from its button on
    // tablets, the whole screen on phones.
    void presentScreen(const ScreenRequest& request);
    // The outlet a screen's popover points at.
    static QString anchorFor(const ScreenRequest& request);

    // While another screen covers the editor (the effects editor), every
    // command waits; while a panel is shown, every command but Escape.
    void setCommandsPaused(bool paused);
    // Reads the canvas's state into the controls.
    void refresh();
    // The screen's rectangle in widget pixels and the pixels per point.
    QRectF screenRect() const;
    double pointScale() const;

    // How the design is shown: zoom, turn and pan (the View menu, wheel, pinch and drags).
    const CanvasViewState& view() const { return view_; }
    void viewZoomBy(double factor, QPointF rootAnchor) override;
    void viewPanBy(QPointF rootDelta) override;
    void viewRotateBy(double degrees, QPointF rootAnchor) override;
    QPointF viewCentre() const override;
    void viewPickColour(QPointF rootPoint, bool fill) override;
    bool viewEyedropperArmed() const override;
    QPainterPath toolOutline() const override;
    // The next width of the ladder [ and ] walk, up or down from `width`.
    static int steppedWidth(int width, bool up);
    // Sets the zoom in percent (design pixels per screen pixel) about the band's centre.
    void setViewPercent(double percent);
    ViewIndicator& viewIndicator() const { return *indicator_; }

    // Commands that the window answers (design-level flows).
    std::function<void()> onCancel;
    std::function<void()> onNewDesign;
    // The effects, icons and text buttons: the window opens the editor over itself.
    std::function<void(EffectsOpening)> onEffects;
    std::function<void()> onPremadeDesigns;
    std::function<void()> onPaste;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildCommands();
    void buildControls();
    void layoutControls();
    void fitTitle();
    // Commands whose button move mode disables still work from the menu and the keyboard: they
    // leave move mode first.
    static bool leavesMoveModeFirst(const QString& name);
    void addCommand(const QString& name, const QString& title, const QString& shortcut, const QString& icon,
                    std::function<void()> run);
    void showMoreMenu();
    void spinBusyIndicator();
    // Shows the view as it is now, and the indicator when `announce`.
    void applyView(bool announce);
    void updateFitPercent();

    WBDrawingViewController* controller_ = nullptr;
    CanvasWidget* canvas_ = nullptr;
    Presenter* presenter_ = nullptr;
    EditorShield* shield_ = nullptr;
    ViewIndicator* indicator_ = nullptr;
    CanvasViewState view_;
    QPushButton* titleButton_ = nullptr;
    QLineEdit* titleField_ = nullptr;
    int titleFontPixels_ = 15;
    QTimer* spinner_ = nullptr;
    QHash<QString, QAction*> commands_;
    QHash<QString, QToolButton*> buttons_;
    bool paused_ = false;
};
