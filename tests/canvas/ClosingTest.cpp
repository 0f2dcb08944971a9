/*
 * Checks what the canvas reports and leaves on disk around closing a design. Each case runs in its
 * own TestEnv with a fresh ScriptedDialogs installed as the shared dialogs. An existing design
 * first gets designB written into kId's folder; the canvas then opens on that id, or on an empty
 * id for a new design. The main queue is drained after opening and after each action, so
 * background saves have finished before any check, and the shared dialogs are reset to null at the
 * end of each case.
 */
#include "canvas/WBDrawingViewController.h"
#include "canvas/WBDrawingViewControllerDelegate.h"
#include "platform/Dialogs.h"
#include "platform/Queues.h"
#include "tests/canvas/StorageFixtures.h"

#include <gtest/gtest.h>

using namespace storage_fixtures;

// What closing the design must not lose: whether anything changed, a layer
// added from the toolbar, and the folder of a design that was saved.

namespace {
const QString kId = "3C2B1A09-8F7E-4D6C-9B5A-4F3E2D1C0B9A";

// Hands ownership of a new ScriptedDialogs to Dialogs and returns a reference to it, usable while
// Dialogs holds it.
ScriptedDialogs& scriptedDialogs() {
    auto d = std::make_unique<ScriptedDialogs>();
    ScriptedDialogs& ref = *d;
    Dialogs::setShared(std::move(d));
    return ref;
}

} // namespace

// Closing: the canvas tells whether the design changed since it was opened or
// saved, and discarding a design that was never saved leaves no folder.
TEST(Closing, ChangedSinceOpenedOrSaved) {
    // One row per action; changed is what hasUnsavedChanges must report after it.
    struct Case {
        const char* name;
        bool newDesign;
        std::function<void(WBDrawingViewController&)> act;
        bool changed;
    } cases[] = {
        {"just opened", false, [](WBDrawingViewController&) {}, false},
        {"new and untouched", true, [](WBDrawingViewController&) {}, false},
        {"a stroke", false, [](WBDrawingViewController& c) { stroke(c, 300); }, true},
        {"a stroke on a new design", true, [](WBDrawingViewController& c) { stroke(c, 300); }, true},
        {"a stroke, then saved", false,
         [](WBDrawingViewController& c) {
             stroke(c, 300);
             c.saveDrawingTapped();
             MainQueue::drain(); // the save finishes in the background
         },
         false},
        {"saved, then another stroke", false,
         [](WBDrawingViewController& c) {
             c.saveDrawingTapped();
             MainQueue::drain(); // a stroke while the save writes would be refused
             stroke(c, 300);
         },
         true},
        {"a layer added", false, [](WBDrawingViewController& c) { c.addLayerTapped(); }, true},
        {"a layer hidden", false,
         [](WBDrawingViewController& c) {
             c.layers[0]->visible = false;
             // The field is set directly, then reported through the delegate call with a null
             // sender.
             c.viewControllerDidChangeLayerVisibility(nullptr, c.layers[0]);
         },
         true},
        {"a layer faded", false,
         [](WBDrawingViewController& c) {
             c.layers[0]->transparency = 30;
             c.viewControllerDidChangeLayerTransparency(nullptr, c.layers[0]);
         },
         true},
        {"the title edited", false, [](WBDrawingViewController& c) { c.setDrawingTitle(QString("Fête")); },
         true},
        {"the same title again", false,
         [](WBDrawingViewController& c) { c.setDrawingTitle(designB().title); }, false},
        {"a stroke undone", false,
         [](WBDrawingViewController& c) {
             // A stroke followed by its undo still reports a change.
             stroke(c, 300);
             c.undoActionTapped();
         },
         true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TestEnv env;
        scriptedDialogs();
        // Only existing designs get a folder before opening; a new design opens with an empty id.
        if (!k.newDesign) {
            ASSERT_TRUE(DrawingFolder::write(DrawingFolder::directoryFor(kId), designB(), Image()));
        }
        auto c = openCanvas(k.newDesign ? QString() : kId);
        MainQueue::drain();
        k.act(*c);
        MainQueue::drain();
        EXPECT_EQ(c->hasUnsavedChanges(), k.changed);
        Dialogs::setShared(nullptr);
    }
}

// A second stroke is auto-saved and then discarded; a kept folder must hold the layer list read
// before that stroke.
TEST(Closing, DiscardingLeavesTheDesignAsLastSaved) {
    struct Case {
        const char* name;
        bool newDesign;
        bool saveFirst;
        bool folderRemains;
    } cases[] = {
        {"a new design never saved leaves no folder", true, false, false},
        {"a new design saved once keeps its folder", true, true, true},
        {"an existing design keeps its folder", false, false, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TestEnv env;
        scriptedDialogs();
        if (!k.newDesign) {
            ASSERT_TRUE(DrawingFolder::write(DrawingFolder::directoryFor(kId), designB(), Image()));
        }
        auto c = openCanvas(k.newDesign ? QString() : kId);
        stroke(*c, 300);
        if (k.saveFirst) {
            c->saveDrawingTapped();
            MainQueue::drain();
        }
        // The layer list as last saved, read before the second stroke so it cannot include it.
        const QByteArray savedList = fileBytes(c->photoDirectory() + "/layers.txt");
        stroke(*c, 400);
        c->autoSaveCurrentDrawing();
        c->discardBeforeClosing();
        MainQueue::drain();
        // A new design that was never saved leaves no folder; the undo files and the backup folder
        // are gone in every case.
        EXPECT_EQ(QFileInfo::exists(c->photoDirectory()), k.folderRemains);
        EXPECT_FALSE(QFileInfo::exists(c->undoFilesDirectory())) << "the history goes with the canvas";
        EXPECT_FALSE(QFileInfo::exists(DrawingFolder::backupDirectory()));
        if (k.folderRemains) {
            EXPECT_EQ(fileBytes(c->photoDirectory() + "/layers.txt"), savedList);
        }
        // Exactly one design folder remains when the folder is kept, none otherwise; the listing
        // is printed on failure.
        EXPECT_TRUE(entries(DrawingFolder::drawingsDirectory()).size() == (k.folderRemains ? 1 : 0))
            << entries(DrawingFolder::drawingsDirectory()).join(' ').toStdString();
        Dialogs::setShared(nullptr);
    }
}

// "Add layer" from the toolbar is recorded like every other layer change.
TEST(Closing, AddLayerFromTheToolbarIsOneUndoStep) {
    TestEnv env;
    scriptedDialogs();
    auto c = openCanvas();
    stroke(*c, 300);
    MainQueue::drain();
    const QStringList before = stackText(*c);
    // Adding a layer must move the undo location by exactly one step.
    const int location = c->undoStackLocation;
    c->addLayerTapped();
    EXPECT_EQ(c->layers.size(), 2u);
    EXPECT_EQ(c->undoStackLocation, location + 1);
    c->undoActionTapped();
    // Compared with the stack text taken before the add, after a drain so the stroke had settled.
    EXPECT_EQ(stackText(*c), before) << "undo removes the added layer";
    c->redoActionTapped();
    EXPECT_EQ(c->layers.size(), 2u);
    MainQueue::drain();
    Dialogs::setShared(nullptr);
}
