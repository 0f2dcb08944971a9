#include "app/CanvasWindow.h"
#include "app/EditorScreen.h"
#include "canvas/WBDrawingViewController.h"
#include "document/DrawingFolder.h"
#include "effects/ui/PXImageEditor.h"
#include "layers_io/ui/LayerRow.h"
#include "layers_io/ui/WBLayerSettingsViewController.h"
#include "layers_io/ui/WBLayersViewController.h"
#include "platform/DeviceProfile.h"
#include "platform/Dialogs.h"
#include "platform/Queues.h"
#include "platform/Screen.h"
#include "platform/UserDefaults.h"
#include "platform/ui/CanvasWidget.h"
#include "platform/ui/Presenter.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/TestEnv.h"

#include <QtCore/QFileInfo>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

// Where the canvas meets its panels, its commands and its window: both sides must agree on the
// design, and no change may be lost or refused without a word.

namespace {
QAction* action(CanvasWindow& window, const QString& name) {
    return window.findChild<QAction*>(name);
}

// The middle of the screen view across, at height y.
QPointF middleAt(CanvasWindow& window, double y) {
    return QPointF(window.controller().screenView->bounds().width() / 2, y);
}

// A pen stroke across the middle of the screen view at height y; the pen then turns move mode on.
void penStroke(CanvasWindow& window, double y) {
    action(window, "tool:Pen")->trigger();
    window.controller().toolSettings->lineWidth = 8;
    CanvasWidget& w = window.canvas();
    const double x = middleAt(window, y).x();
    const auto at = [&](double px) { return w.rootToWidget().map(QPointF(px, y)).toPoint(); };
    QTest::mousePress(&w, Qt::LeftButton, Qt::NoModifier, at(x * 0.6));
    QTest::mouseMove(&w, at(x));
    QTest::mouseRelease(&w, Qt::LeftButton, Qt::NoModifier, at(x * 1.4));
}

// The canvas's active layer holds ink at screen-view point p.
bool inkAt(WBDrawingViewController& c, QPointF p) {
    const auto view = c.activeImageView();
    const Image img = view ? view->image() : Image();
    const QPointF l = c.layerContainerView->convertFromRoot(p) * img.scale();
    return !img.isNull() && alphaAt(img, int(l.x()), int(l.y())) > 0;
}

ScriptedDialogs& scripted() {
    auto d = std::make_unique<ScriptedDialogs>();
    ScriptedDialogs& ref = *d;
    Dialogs::setShared(std::move(d));
    return ref;
}

bool asked(const ScriptedDialogs& d, const QString& title) {
    for (const auto& s : d.shown())
        if (s.title == title)
            return true;
    return false;
}

WBLayersViewController* openLayersPanel(CanvasWindow& window) {
    action(window, "layerButton")->trigger();
    QWidget* frame = window.screen().presenter().frame();
    // The panels carry no meta-object of their own: found by their C++ type.
    for (QWidget* w : frame ? frame->findChildren<QWidget*>() : QList<QWidget*>())
        if (auto* panel = dynamic_cast<WBLayersViewController*>(w))
            return panel;
    return nullptr;
}

// Makes a device profile current for one test and puts the desktop's default back.
struct ProfileScope {
    explicit ProfileScope(const QString& name) { DeviceProfile::named(name)->makeCurrent(); }
    ~ProfileScope() {
        DeviceProfile::desktopDefault().makeCurrent();
        Screen::setMainScale(1.0);
    }
};

struct Window {
    TestEnv env;
    ScriptedDialogs& dialogs = scripted();
    CanvasWindow window{Screen::size()};
    Window() {
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    WBDrawingViewController& c() { return window.controller(); }
};
} // namespace

// The layer the list highlights is the layer strokes land on, after an add from the list and
// after a drag that reorders it, whichever layer was active before.
TEST(EditorSeams, TheLayersListHighlightsTheLayerStrokesLandOn) {
    enum class Op { Add, DragActiveDown, DragOtherAboveActive };
    struct Case {
        const char* name;
        std::size_t active;
        Op op;
    } cases[] = {
        {"add while a lower layer is active", 2, Op::Add},
        {"drag the active top layer to the bottom", 0, Op::DragActiveDown},
        {"drag the bottom layer above the active one", 1, Op::DragOtherAboveActive},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Window w;
        auto& c = w.c();
        c.addNewLayer();
        c.addNewLayer();
        ASSERT_EQ(c.layers.size(), 3u);
        c.activeLayerIndex = k.active;
        WBLayersViewController* panel = openLayersPanel(w.window);
        ASSERT_NE(panel, nullptr);
        ASSERT_EQ(panel->activeLayerIndex(), k.active);
        if (k.op == Op::Add) {
            auto* add = w.window.findChild<QPushButton*>("addLayerButton");
            ASSERT_NE(add, nullptr);
            QTest::mouseClick(add, Qt::LeftButton);
        } else {
            panel->editTapped();
            const std::size_t from = k.op == Op::DragActiveDown ? 0 : 2;
            const int rows = k.op == Op::DragActiveDown ? 2 : -2;
            LayerRow* row = panel->rowWidget(from);
            const QPoint grip = row->gripRect().center().toPoint();
            const QPoint to = grip + QPoint(0, rows * (LayerRow::kHeight + 1) + (rows > 0 ? 4 : -4));
            QTest::mousePress(row, Qt::LeftButton, {}, grip);
            QTest::mouseMove(row, to);
            QTest::mouseRelease(row, Qt::LeftButton, {}, to);
            QCoreApplication::processEvents();
        }
        ASSERT_LT(c.activeLayerIndex, c.layers.size());
        EXPECT_EQ(panel->activeLayerIndex(), c.activeLayerIndex);
        ASSERT_TRUE(panel->selectedRow().has_value());
        EXPECT_EQ(c.layers[*panel->selectedRow()], c.activeLayer()) << "the row highlighted is the active one";
        EXPECT_TRUE(panel->rowWidget(c.activeLayerIndex)->isSelected());
        QTest::keyClick(&w.window, Qt::Key_Escape);
        MainQueue::drain();
    }
}

// While a panel or popover is shown the canvas is inert: the menu commands and their shortcuts
// wait (Escape closes the panel), so nothing changes the layer stack under the panel's rows.
TEST(EditorSeams, CommandsWaitWhileAPanelIsShown) {
    for (const char* profile : {"tablet-1024x768", "phone-375x667"}) {
        SCOPED_TRACE(profile);
        ProfileScope scope(profile);
        Window w;
        auto& c = w.c();
        penStroke(w.window, 300);
        action(w.window, "resizeButton")->trigger();
        ASSERT_FALSE(c.isResizeModeOn());
        MainQueue::drain();
        const std::size_t layers = c.layers.size();
        const int location = c.undoStackLocation;
        ASSERT_NE(openLayersPanel(w.window), nullptr);
        EXPECT_TRUE(c.presentingScreen);
        const struct {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            const char* command;
        } keys[] = {{Qt::Key_Z, Qt::ControlModifier, "undoButton"},
                    {Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier, "addLayer"},
                    {Qt::Key_Delete, Qt::NoModifier, "clearLayer"},
                    {Qt::Key_T, Qt::ControlModifier, "resizeButton"},
                    {Qt::Key_S, Qt::ControlModifier, "saveButton"}};
        for (const auto& k : keys) {
            SCOPED_TRACE(k.command);
            EXPECT_FALSE(action(w.window, k.command)->isEnabled());
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w.window, k.key,
                            k.modifiers);
            EXPECT_EQ(c.layers.size(), layers);
            EXPECT_EQ(c.undoStackLocation, location);
            EXPECT_FALSE(c.isResizeModeOn());
            EXPECT_FALSE(c.isSaving());
            EXPECT_TRUE(inkAt(c, middleAt(w.window, 300)));
        }
        // The toolbar keeps its look under the panel.
        QToolButton* undo = w.window.screen().button("undoButton");
        ASSERT_NE(undo, nullptr);
        EXPECT_TRUE(undo->isEnabled());
        QTest::keyClick(&w.window, Qt::Key_Escape);
        EXPECT_FALSE(w.window.screen().presenter().isPresenting());
        EXPECT_FALSE(c.presentingScreen);
        EXPECT_TRUE(action(w.window, "addLayer")->isEnabled());
        action(w.window, "addLayer")->trigger();
        EXPECT_EQ(c.layers.size(), layers + 1);
        MainQueue::drain();
    }
}

// A title typed on the canvas and a layer renamed in its settings panel are changes: closing the
// window (or starting a new design) asks before they go.
TEST(EditorSeams, TitleAndLayerNameEditsAreUnsavedWork) {
    const QString question = "Save changes to this design?";
    enum class Edit { TypedTitle, TitleStillBeingTyped, LayerName };
    for (Edit edit : {Edit::TypedTitle, Edit::TitleStillBeingTyped, Edit::LayerName}) {
        SCOPED_TRACE(int(edit));
        Window w;
        auto& c = w.c();
        ASSERT_FALSE(c.hasUnsavedChanges());
        if (edit == Edit::LayerName) {
            WBLayersViewController* panel = openLayersPanel(w.window);
            ASSERT_NE(panel, nullptr);
            panel->accessoryButtonTappedForRow(0);
            WBLayerSettingsViewController* settings = panel->settingsPanel();
            ASSERT_NE(settings, nullptr);
            settings->layerNameField()->setText("Sky");
            QTest::keyClick(&w.window, Qt::Key_Escape);
            EXPECT_EQ(c.layers[0]->layerName, "Sky");
        } else {
            QTest::mouseClick(w.window.screen().titleButton(), Qt::LeftButton);
            QLineEdit* field = w.window.screen().titleField();
            ASSERT_TRUE(field->isVisible());
            QTest::keyClicks(field, "Flyer");
            if (edit == Edit::TypedTitle) {
                QTest::keyClick(field, Qt::Key_Return);
                EXPECT_EQ(c.drawingTitle.value_or(QString()), "Flyer");
            }
        }
        EXPECT_TRUE(c.hasUnsavedChanges());
        w.dialogs.queueAlertAnswer("Save");
        w.window.close();
        MainQueue::drain();
        EXPECT_TRUE(asked(w.dialogs, question));
        const QString folder = DrawingFolder::directoryFor(c.drawingID);
        const DrawingFolder::ReadResult saved = DrawingFolder::read(folder);
        ASSERT_TRUE(saved.ok);
        if (edit == Edit::LayerName) {
            EXPECT_EQ(saved.design.layers[0]->layerName, "Sky");
        } else {
            EXPECT_EQ(saved.design.title.value_or(QString()), "Flyer") << "the title typed is in the save";
        }
    }
    // Leaving the field of a design that never had a title, without typing, is no change.
    Window w;
    QTest::mouseClick(w.window.screen().titleButton(), Qt::LeftButton);
    QTest::keyClick(w.window.screen().titleField(), Qt::Key_Return);
    EXPECT_FALSE(w.c().hasUnsavedChanges());
    EXPECT_FALSE(w.c().drawingTitle.has_value());
}

// "New Design" replaces the canvas inside the window: the settings of the session are written
// back first, so the next canvas starts with them, and a custom export size does not carry over.
TEST(EditorSeams, ANewDesignKeepsTheSessionSettingsAndDropsTheExportSize) {
    Window w;
    auto& c = w.c();
    c.viewControllerDidPickWidth(nullptr, 37);
    c.viewControllerDidPickTransparency(nullptr, 45);
    c.viewControllerDidPickFontSize(nullptr, 61);
    c.viewControllerDidPickColor(nullptr, Color{0.25, 0.5, 0.75, 1});
    UserDefaults::standard().setDouble("NewWidth", 500);
    UserDefaults::standard().setDouble("NewHeight", 300);
    const QString first = c.drawingID;
    action(w.window, "newDesign")->trigger();
    MainQueue::drain();
    auto& next = w.c();
    ASSERT_NE(next.drawingID, first);
    EXPECT_EQ(next.toolSettings->lineWidth, 37);
    EXPECT_EQ(next.toolSettings->transparency, 45);
    EXPECT_EQ(next.toolSettings->fontSize, 61);
    EXPECT_EQ(next.toolSettings->primaryColor, (Color{0.25, 0.5, 0.75, 1}));
    EXPECT_EQ(UserDefaults::standard().doubleForKey("NewWidth"), 0.0);
}

// A stroke turns move mode on, which disables the toolbar's buttons but the Move button. The menu
// commands and shortcuts still work: they leave move mode first (a moved layer is written back),
// then act.
TEST(EditorSeams, CommandsLeaveMoveModeFirst) {
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool moveFirst;
    } cases[] = {
        {"save", Qt::Key_S, Qt::ControlModifier, false},
        {"save after a move", Qt::Key_S, Qt::ControlModifier, true},
        {"undo", Qt::Key_Z, Qt::ControlModifier, false},
        {"export", Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier, false},
        {"close", Qt::Key_W, Qt::ControlModifier, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Window w;
        auto& c = w.c();
        penStroke(w.window, 300);
        MainQueue::drain();
        ASSERT_TRUE(c.isResizeModeOn());
        const QString id = c.drawingID;
        EXPECT_FALSE(w.window.screen().button("saveButton")->isEnabled()) << "the button shows the mode";
        EXPECT_TRUE(w.window.screen().button("resizeButton")->isEnabled());
        if (k.moveFirst) {
            WBDrawingViewController::PanGesture pan{QPointF(0, 60), QPointF(), true};
            c.handlePan(pan);
        }
        QTest::keyClick(&w.window, k.key, k.modifiers);
        MainQueue::drain();
        const QString name = k.name;
        if (name.startsWith("save")) {
            const DrawingFolder::ReadResult saved = DrawingFolder::read(DrawingFolder::directoryFor(id));
            ASSERT_TRUE(saved.ok) << "saved";
            const Image img = saved.design.images.at(0);
            const int y = k.moveFirst ? 360 : 300;
            const QPointF p = w.c().layerContainerView->convertFromRoot(middleAt(w.window, y));
            EXPECT_GT(alphaAt(img, int(p.x()), int(p.y())), 0) << "the stroke where the layer was left";
        } else if (name == "undo") {
            EXPECT_FALSE(c.isResizeModeOn());
            EXPECT_FALSE(inkAt(c, middleAt(w.window, 300))) << "the stroke itself is undone";
        } else if (name == "export") {
            EXPECT_FALSE(c.isResizeModeOn());
            EXPECT_TRUE(asked(w.dialogs, "Export as:"));
        } else {
            EXPECT_FALSE(c.isResizeModeOn());
            const QString question = "You are closing project. You will lose all changes. Are you sure?";
            EXPECT_TRUE(asked(w.dialogs, question));
        }
    }
}

// While a save writes, what edits the design in place waits, as strokes and imports do: a change
// made there would be missing from the save.
TEST(EditorSeams, ThePanelsTheEditorAndTheTitleWaitForASaveThatIsWriting) {
    Window w;
    for (const char* command : {"layerButton", "efxButton", "titleButton"}) {
        SCOPED_TRACE(command);
        auto& c = w.c(); // each save opens the design again in a new canvas
        c.saveDrawingTapped();
        ASSERT_TRUE(c.isSaving());
        action(w.window, command)->trigger();
        EXPECT_FALSE(w.window.screen().presenter().isPresenting());
        EXPECT_FALSE(c.isEditingTitle());
        EXPECT_EQ(w.window.findChild<PXImageEditorViewController*>(), nullptr);
        EXPECT_TRUE(w.dialogs.hudText().startsWith("Saving")) << "the notice says why";
        c.waitForRunningSave();
        MainQueue::drain();
    }
}

// The busy spinner the pattern pickers' segues show stops once the picker is up, instead of
// turning behind it until it closes.
TEST(EditorSeams, TheBusySpinnerStopsOnceThePatternPickerIsUp) {
    Window w;
    for (const char* command : {"newbrushButton", "coloredBrushButton"}) {
        SCOPED_TRACE(command);
        action(w.window, command)->trigger();
        ASSERT_TRUE(w.window.screen().presenter().isPresenting());
        EXPECT_EQ(w.c().screenView->viewWithTag(WBDrawingViewController::kBusyIndicatorTag), nullptr);
        QTest::keyClick(&w.window, Qt::Key_Escape);
        EXPECT_FALSE(w.window.screen().presenter().isPresenting());
    }
}
