/*
 * Runs the editor's close and New Design paths with a ScriptedDialogs installed as the shared
 * dialogs, queuing the answer before the action that asks. Each case then checks how often the
 * save question appeared, which buttons it offered, whether the window is still there, and what
 * remains in the drawings folder. A second test checks that adding a layer undoes and redoes as a
 * single step.
 */
#include "app/CanvasWindow.h"
#include "canvas/WBDrawingViewController.h"
#include "platform/Dialogs.h"
#include "platform/Queues.h"
#include "platform/ui/CanvasWidget.h"
#include "tests/support/TestEnv.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <algorithm>
#include <gtest/gtest.h>

// Closing the window or starting a new design through the real window, with a scripted answer to
// "Save changes to this design?".

namespace {
const QString kQuestion = "Save changes to this design?";

// The stroke points are in the screen's root coordinates and are mapped to widget pixels at each
// event.
void drawStroke(CanvasWindow& window) {
    window.findChild<QAction*>("tool:Pen")->trigger();
    CanvasWidget& w = window.canvas();
    const auto at = [&](QPointF p) { return w.rootToWidget().map(p).toPoint(); };
    QTest::mousePress(&w, Qt::LeftButton, Qt::NoModifier, at({300, 300}));
    QTest::mouseMove(&w, at({360, 320}));
    QTest::mouseRelease(&w, Qt::LeftButton, Qt::NoModifier, at({420, 340}));
    window.findChild<QAction*>("resizeButton")->trigger(); // the pen hands over to resize mode; end it
}

// Names of the design folders under drawings; an empty list means nothing of any design stayed on
// disk.
QStringList drawingFolders(const TestEnv& env) {
    return QDir(env.documents() + "/drawings").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

// Counts only alerts with the save question's title, so the progress notice a save shows is not
// counted.
int questionsAsked(const ScriptedDialogs& d) {
    int n = 0;
    for (const auto& shown : d.shown())
        n += shown.title == kQuestion;
    return n;
}
} // namespace

TEST(CanvasWindowClosing, AsksOnlyWhenThereIsSomethingToLose) {
    struct Case {
        const char* name;
        bool draw;
        QString answer;    // "" when no question is expected
        bool closes;       // the window is gone afterwards
        bool folderOnDisk; // a design folder with a layer list remains
        bool viaNewDesign; // "New" instead of closing the window
    } cases[] = {
        {"unchanged new design closes silently and leaves nothing", false, "", true, false, false},
        {"changed, Discard", true, "Discard", true, false, false},
        {"changed, Cancel keeps the window", true, "Cancel", false, false, false},
        {"changed, Save", true, "Save", true, true, false},
        {"New on an unchanged design", false, "", true, false, true},
        {"New after a stroke, Discard", true, "Discard", true, false, true},
        {"New after a stroke, Save", true, "Save", true, true, true},
    };
    // Each case gets a fresh environment and fresh scripted dialogs, so folders and queued answers
    // do not carry over between cases.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TestEnv env;
        auto scripted = std::make_unique<ScriptedDialogs>();
        ScriptedDialogs* dialogs = scripted.get();
        // Dialogs takes ownership, and the raw pointer stays usable until setShared(nullptr) at
        // the end of the case.
        Dialogs::setShared(std::move(scripted));
        {
            CanvasWindow window(QSizeF(1024, 768));
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            // The id is read before New replaces the design, so the folder checks look at the
            // first design.
            const QString firstId = window.controller().drawingID;
            if (k.draw)
                drawStroke(window);
            MainQueue::drain();
            if (!k.answer.isEmpty())
                dialogs->queueAlertAnswer(k.answer);
            if (k.viaNewDesign)
                window.findChild<QAction*>("newDesign")->trigger();
            else
                window.close();
            MainQueue::drain();
            EXPECT_EQ(questionsAsked(*dialogs), k.answer.isEmpty() ? 0 : 1);
            if (!k.answer.isEmpty()) {
                // After the question a save shows its progress notice, so look the question up.
                const auto question =
                    std::find_if(dialogs->shown().begin(), dialogs->shown().end(),
                                 [](const auto& shown) { return shown.title == kQuestion; });
                ASSERT_NE(question, dialogs->shown().end());
                EXPECT_EQ(question->buttons, QStringList({"Save", "Discard", "Cancel"}));
            }
            if (k.viaNewDesign) {
                EXPECT_TRUE(window.isVisible());
                EXPECT_NE(window.controller().drawingID, firstId) << "a new design is open";
            } else {
                EXPECT_EQ(window.isVisible(), !k.closes);
            }
            // layers.txt remains only in the two Save cases; Discard, Cancel and unchanged designs
            // leave none.
            EXPECT_EQ(QFileInfo::exists(env.documents() + "/drawings/" + firstId + "/layers.txt"),
                      k.folderOnDisk);
            if (!k.folderOnDisk && k.closes && !k.viaNewDesign) {
                EXPECT_EQ(drawingFolders(env), QStringList()) << "no undo tree or backup left behind";
            }
            if (k.folderOnDisk) {
                // A saved design keeps no undo folder.
                EXPECT_FALSE(QFileInfo::exists(env.documents() + "/drawings/" + firstId + "/undo"));
            }
            dialogs->queueAlertAnswer("Discard"); // whatever is still open goes quietly
        }
        // Queued work runs after the window is destroyed and before the shared dialogs are
        // removed, which Discard answers may still need.
        MainQueue::drain();
        Dialogs::setShared(nullptr);
    }
}

TEST(CanvasWindowClosing, AddLayerIsOneUndoStep) {
    TestEnv env;
    Dialogs::setShared(std::make_unique<ScriptedDialogs>());
    CanvasWindow window(QSizeF(1024, 768));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto& c = window.controller();
    MainQueue::drain();
    // The editor opens with exactly one layer.
    ASSERT_EQ(c.layers.size(), 1u);
    window.findChild<QAction*>("addLayer")->trigger();
    ASSERT_EQ(c.layers.size(), 2u);
    // The added layer alone counts as an unsaved change.
    EXPECT_TRUE(c.hasUnsavedChanges());
    window.findChild<QAction*>("undoButton")->trigger();
    EXPECT_EQ(c.layers.size(), 1u) << "undo removes the added layer";
    window.findChild<QAction*>("redoButton")->trigger();
    EXPECT_EQ(c.layers.size(), 2u);
    MainQueue::drain();
    Dialogs::setShared(nullptr);
}
