#include "app/AppWindow.h"
#include "app/CanvasWindow.h"
#include "app/EditorScreen.h"
#include "app/EditorShield.h"
#include "app/Flowdeck.h"
#include "app/WBDrawingsViewController.h"
#include "canvas/WBDrawingViewController.h"
#include "platform/DeviceProfile.h"
#include "platform/Dialogs.h"
#include "platform/Queues.h"
#include "platform/Scheduler.h"
#include "platform/Screen.h"
#include "platform/ui/CanvasWidget.h"
#include "platform/ui/Presenter.h"
#include "platform/ui/WidgetDialogs.h"
#include "tests/app/ShellFixtures.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/TestEnv.h"

#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

// Where the keyboard goes after a dialog, a popover or a panel closes: back to where it was, in a
// window that is active again, so the next shortcut works without a click. Keys are sent to
// whatever widget has the focus, as the keyboard would.

namespace {
QPoint widgetPoint(CanvasWidget& w, QPointF screen) {
    return w.rootToWidget().map(screen).toPoint();
}

void settle() {
    for (int i = 0; i < 4; ++i) {
        MainQueue::drain();
        QApplication::processEvents();
    }
}

// The dialog window on screen, if any.
QDialog* shownDialog() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
            return d;
    return nullptr;
}

QAbstractButton* buttonTitled(QWidget* in, const QString& title) {
    for (auto* b : in->findChildren<QAbstractButton*>())
        if (b->text() == title && b->isVisible())
            return b;
    return nullptr;
}

// Sends a key to the focus widget, as the keyboard does; false when nothing has the focus.
bool press(QKeySequence key) {
    QWidget* target = QApplication::focusWidget();
    if (!target)
        return false;
    const QKeyCombination k = key[0];
    QTest::keyClick(target, k.key(), k.keyboardModifiers());
    return true;
}

struct ProfileScope {
    explicit ProfileScope(const QString& name) { DeviceProfile::named(name)->makeCurrent(); }
    ~ProfileScope() { DeviceProfile::desktopDefault().makeCurrent(); }
};
} // namespace

// Each flow opens a real dialog over the editor, answers it with the mouse, and then a key must
// reach the canvas at once: the window is active again and the canvas has the focus.
TEST(KeyboardFocus, AfterEveryDialogTheCanvasTakesTheKeysAtOnce) {
    struct Case {
        const char* name;
        std::function<void(CanvasWindow&)> open; // brings a dialog up
        std::function<void(QDialog*)> answer;
        QKeySequence key;
        std::function<bool(WBDrawingViewController&)> keyWorked;
    };
    auto clickTitled = [](const char* title) {
        return [title](QDialog* d) {
            QAbstractButton* b = buttonTitled(d, title);
            ASSERT_NE(b, nullptr) << title;
            QTest::mouseClick(b, Qt::LeftButton);
        };
    };
    auto strokeThenDelete = [](CanvasWindow& w) {
        auto& c = w.controller();
        w.findChild<QAction*>("tool:Pen")->trigger();
        CanvasWidget& canvas = w.canvas();
        QTest::mousePress(&canvas, Qt::LeftButton, {}, widgetPoint(canvas, {300, 300}));
        QTest::mouseMove(&canvas, widgetPoint(canvas, {400, 300}));
        QTest::mouseRelease(&canvas, Qt::LeftButton, {}, widgetPoint(canvas, {400, 300}));
        settle();
        if (c.isResizeModeOn())
            c.resizeTapped();
        settle();
        ASSERT_TRUE(c.canUndo());
        ASSERT_FALSE(c.canRedo());
        w.findChild<QAction*>("trashButton")->trigger();
    };
    const Case cases[] = {
        {"delete design, then Cancel; Ctrl+Z undoes", strokeThenDelete, clickTitled("Cancel"),
         QKeySequence("Ctrl+Z"), [](WBDrawingViewController& c) { return c.canRedo(); }},
        {"text placed; Escape leaves move mode",
         [](CanvasWindow& w) {
             w.findChild<QAction*>("textToolButton")->trigger();
             CanvasWidget& canvas = w.canvas();
             QTest::mouseClick(&canvas, Qt::LeftButton, {}, widgetPoint(canvas, {300, 300}));
         },
         [](QDialog* d) {
             auto* field = d->findChild<QLineEdit*>();
             ASSERT_NE(field, nullptr);
             QTest::keyClicks(field, "Hello");
             QAbstractButton* ok = buttonTitled(d, WidgetDialogs::kPromptOk);
             ASSERT_NE(ok, nullptr);
             QTest::mouseClick(ok, Qt::LeftButton);
         },
         QKeySequence(Qt::Key_Escape), [](WBDrawingViewController& c) { return !c.isResizeModeOn(); }},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        TestEnv env;
        CanvasWindow window(QSizeF(1024, 768));
        Dialogs::setShared(std::make_unique<WidgetDialogs>(&window));
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        t.open(window);
        settle();
        QDialog* dialog = shownDialog();
        ASSERT_NE(dialog, nullptr);
        t.answer(dialog);
        settle();
        if (std::string(t.name).starts_with("text")) {
            ASSERT_TRUE(window.controller().isResizeModeOn()) << "placed text turns move mode on";
        }
        EXPECT_EQ(QApplication::activeWindow(), &window);
        EXPECT_EQ(QApplication::focusWidget(), &window.canvas());
        ASSERT_TRUE(press(t.key)) << "nothing has the keyboard";
        settle();
        EXPECT_TRUE(t.keyWorked(window.controller()));
        Dialogs::setShared(std::make_unique<ScriptedDialogs>());
        MainQueue::drain();
    }
}

// A dialog answered by opening the next one: the keyboard stays with the second until it closes,
// then goes back to the canvas (not to the first dialog's button, which is gone).
TEST(KeyboardFocus, ADialogOpenedFromAnAnswerKeepsTheKeysUntilItCloses) {
    TestEnv env;
    CanvasWindow window(QSizeF(1024, 768));
    Dialogs::setShared(std::make_unique<WidgetDialogs>(&window));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    Dialogs::shared().alert("First", QString(), {"Next", "Cancel"}, [](const QString&) {
        Dialogs::shared().alert("Second", QString(), {"OK", "Cancel"}, nullptr);
    });
    settle();
    QDialog* first = shownDialog();
    ASSERT_NE(first, nullptr);
    QTest::mouseClick(buttonTitled(first, "Next"), Qt::LeftButton);
    settle();
    QDialog* second = shownDialog();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_NE(QApplication::focusWidget(), &window.canvas()) << "the open question keeps the keys";
    QTest::mouseClick(buttonTitled(second, "OK"), Qt::LeftButton);
    settle();
    EXPECT_EQ(QApplication::activeWindow(), &window);
    EXPECT_EQ(QApplication::focusWidget(), &window.canvas());
    Dialogs::setShared(std::make_unique<ScriptedDialogs>());
}

// A popover closed by Escape or by a click on the canvas hands the keys back to the canvas, and the
// click that closed it draws: the press goes on to the canvas with the moves and the release.
TEST(KeyboardFocus, AClickOnTheCanvasClosesAPopoverAndDraws) {
    for (double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        TestEnv env(scale);
        ProfileScope profile("tablet-1024x768");
        Screen::setMainScale(scale);
        CanvasWindow window(Screen::size());
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        auto& c = window.controller();
        // The first canvas of a run takes touches once its first-run guide is up, and the guide
        // goes with a first touch, which does nothing else.
        for (int i = 0; i < 5; ++i) {
            auto* shield = window.findChild<EditorShield*>();
            if (!shield || !shield->isVisible())
                break;
            Scheduler::shared().advance(5);
            settle();
            if (shield->isVisible())
                QTest::mouseClick(shield, Qt::LeftButton, {}, shield->rect().center());
            settle();
        }
        window.findChild<QAction*>("tool:Pen")->trigger();
        c.toolSettings->lineWidth = 10;
        window.findChild<QAction*>("ToolSizeButton")->trigger();
        Presenter& presenter = window.screen().presenter();
        ASSERT_TRUE(presenter.isPopover());
        ASSERT_TRUE(press(QKeySequence(Qt::Key_Escape)));
        EXPECT_FALSE(presenter.isPresenting());
        EXPECT_EQ(QApplication::focusWidget(), &window.canvas());

        window.findChild<QAction*>("ToolSizeButton")->trigger();
        ASSERT_TRUE(presenter.isPopover());
        CanvasWidget& canvas = window.canvas();
        // A stroke across the lower left of the design, away from the popover under the toolbar.
        const QPointF from(150, 600), to(300, 600);
        const QPoint p = canvas.mapTo(&window.screen(), widgetPoint(canvas, from));
        QWidget* under = window.screen().childAt(p);
        ASSERT_NE(under, nullptr);
        ASSERT_NE(under, &canvas) << "the popover's backdrop takes the press";
        QTest::mousePress(under, Qt::LeftButton, {}, under->mapFrom(&window.screen(), p));
        EXPECT_FALSE(presenter.isPresenting());
        for (double x = from.x() + 30; x <= to.x(); x += 30) {
            const QPoint q = under->mapFromGlobal(canvas.mapToGlobal(widgetPoint(canvas, {x, from.y()})));
            QMouseEvent move(QEvent::MouseMove, QPointF(q), under->mapToGlobal(QPointF(q)), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(under, &move);
        }
        QTest::mouseRelease(under, Qt::LeftButton, {},
                            under->mapFromGlobal(canvas.mapToGlobal(widgetPoint(canvas, to))));
        settle();
        const Image img = c.activeImageView()->image();
        ASSERT_FALSE(img.isNull());
        for (double x : {from.x() + 10, (from.x() + to.x()) / 2, to.x() - 10}) {
            const QPointF layer = c.layerContainerView->convertFromRoot(QPointF(x, from.y()));
            EXPECT_EQ(alphaAt(img, int(layer.x() * scale), int(layer.y() * scale)), 255) << x;
        }
        EXPECT_EQ(QApplication::focusWidget(), &canvas);
        // The next press on the canvas is the canvas's own: the backdrop went with the release.
        EXPECT_EQ(window.screen().childAt(p), &canvas);
        MainQueue::drain();
    }
}

// Shown (at start or when a design closes), the gallery takes the keyboard: the arrow keys turn
// the carousel without a click.
TEST(KeyboardFocus, TheGalleryTakesTheKeysWhenShown) {
    TestEnv env;
    Dialogs::setShared(std::make_unique<ScriptedDialogs>());
    WBDrawingsViewController::setBackgroundVideoEnabled(false);
    for (int i = 0; i < 3; ++i)
        shell_fixtures::writeDesign(QString("Design %1").arg(i));
    ProfileScope profile("tablet-1024x768");
    AppWindow window(Screen::size(), WBAppDelegate::ScreenSet::iPadPRO);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    settle();
    Flowdeck& deck = window.gallery().carousel();
    ASSERT_GE(deck.numberOfItems(), 3);
    EXPECT_EQ(QApplication::focusWidget(), &deck);
    const int before = deck.currentItemIndex();
    ASSERT_TRUE(press(QKeySequence(before == 0 ? Qt::Key_Right : Qt::Key_Left)));
    for (int i = 0; i < 200 && (deck.model().scrolling() || deck.model().decelerating()); ++i)
        QTest::qWait(10);
    EXPECT_NE(deck.currentItemIndex(), before);

    // A design opened and closed again: the keys are the gallery's once more.
    window.openCanvas(QString());
    settle();
    ASSERT_NE(window.canvas(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), &window.canvas()->canvas());
    static_cast<ScriptedDialogs&>(Dialogs::shared()).queueAlertAnswer("Yes");
    window.canvas()->controller().cancelDrawingTapped();
    settle();
    ASSERT_EQ(window.canvas(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), &deck);
}
