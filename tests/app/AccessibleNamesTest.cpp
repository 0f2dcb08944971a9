/*
 * Opens the gallery, then the editor, then each of eight editor commands' panels, for a tablet and
 * then a phone. At each step it collects the visible controls whose accessible name is empty and
 * expects the list to be empty.
 */
#include "app/AppWindow.h"
#include "app/CanvasWindow.h"
#include "app/EditorScreen.h"
#include "app/WBDrawingsViewController.h"
#include "platform/Dialogs.h"
#include "platform/Screen.h"
#include "platform/ui/Presenter.h"
#include "tests/support/TestEnv.h"

#include <QtGui/QAccessible>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractSlider>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

// Every control a person presses, drags or types into has a name that a
// screen reader says and the journeys find it by: its title, or its
// tooltip's words.

namespace {
// Finds each visible button, slider, line edit or combo box under root whose accessible interface
// is missing or whose name is only whitespace. Each one is listed as class, object name and parent
// class, so a failure shows which control needs a name.
QStringList unnamedControls(QWidget* root) {
    QStringList out;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        // Hidden widgets, such as controls of panels that are not open, are skipped.
        if (!w->isVisible())
            continue;
        const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QAbstractSlider*>(w) ||
                             qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w);
        if (!control)
            continue;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        if (!a || a->text(QAccessible::Name).trimmed().isEmpty())
            out << QString("%1 \"%2\" in %3")
                       .arg(w->metaObject()->className(), w->objectName(),
                            w->parentWidget() ? w->parentWidget()->metaObject()->className() : "");
    }
    return out;
}
} // namespace

TEST(AccessibleNames, GalleryEditorAndPanelsNameEveryControl) {
    // Every check runs twice, at tablet size and then at phone size, with a fresh test environment
    // each time.
    for (const Screen::Idiom idiom : {Screen::Idiom::Pad, Screen::Idiom::Phone}) {
        SCOPED_TRACE(idiom == Screen::Idiom::Pad ? "tablet" : "phone");
        TestEnv env;
        Screen::setIdiom(idiom);
        const QSizeF size = idiom == Screen::Idiom::Pad ? QSizeF(768, 1024) : QSizeF(375, 667);
        WBDrawingsViewController::setBackgroundVideoEnabled(false);
        {
            AppWindow app(size, idiom == Screen::Idiom::Pad ? WBAppDelegate::ScreenSet::iPadPRO
                                                            : WBAppDelegate::ScreenSet::iPhone6Plus);
            app.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&app));
            EXPECT_EQ(unnamedControls(&app), QStringList()) << "gallery";
        }
        CanvasWindow window(size);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_EQ(unnamedControls(&window), QStringList()) << "editor";
        for (const char* command : {"layerButton", "ToolSizeButton", "TransparencyButton", "color1Button",
                                    "drawingToolButton", "textToolSettingsButton", "newbrushButton",
                                    "toolSettings"}) {
            // The panel's command is found by its object name and triggered, and the controls are
            // checked after a short wait.
            window.findChild<QAction*>(command)->trigger();
            QTest::qWait(20);
            EXPECT_EQ(unnamedControls(&window), QStringList()) << command;
            // The panel is dismissed so that the next command's panel is checked on its own.
            window.screen().presenter().dismiss();
        }
    }
}
