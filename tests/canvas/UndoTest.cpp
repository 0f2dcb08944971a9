#include "canvas/WBDrawingViewController.h"
#include "platform/Log.h"
#include "platform/Queues.h"
#include "tests/canvas/StorageFixtures.h"

#include "document/FolderWriteQueue.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QSemaphore>
#include <atomic>
#include <thread>
#include <gtest/gtest.h>
#include <map>

using namespace storage_fixtures;

namespace {
const QString kExistingId = "A1B2C3D4-E5F6-4071-8293-A4B5C6D7E8F9";

// An existing design on disk (designA) or a new one, opened on a canvas.
std::unique_ptr<WBDrawingViewController> openDesign(bool isNew) {
    if (isNew)
        return openCanvas();
    EXPECT_TRUE(DrawingFolder::write(DrawingFolder::directoryFor(kExistingId), designA(), Image()));
    return openCanvas(kExistingId);
}

// Script letters: S pen stroke, E eraser stroke, L add a layer, 1 make layer 1
// active, U undo, R redo. Nothing is drained between them, so every undo
// reads a step whose write may still be queued.
struct Played {
    std::map<int, QStringList> stepStacks; // what the canvas showed when each step was pushed
};

Played play(WBDrawingViewController& c, const std::string& script) {
    Played run;
    run.stepStacks[0] = stackText(c);
    double y = 200;
    for (char action : script) {
        const int before = c.undoStackLocation;
        switch (action) {
        case 'S':
            c.toolSettings->drawingTool = "Pen";
            stroke(c, y += 40);
            break;
        case 'E':
            c.toolSettings->drawingTool = "Eraser";
            stroke(c, y, 250, 450); // over the last pen stroke
            break;
        case 'L':
            c.addNewLayer();
            break;
        case '1':
            c.activeLayerIndex = 1;
            break;
        case 'U':
            c.undoActionTapped();
            break;
        case 'R':
            c.redoActionTapped();
            break;
        }
        for (int step = before + 1; step <= c.undoStackLocation && action != 'R'; ++step)
            run.stepStacks[step] = stackText(c);
    }
    return run;
}
} // namespace

TEST(Undo, HistoryCases) {
    struct Case {
        const char* name;
        bool newDesign;
        std::string script;
        int location, count;
        int shownStep; // the canvas shows what it showed when this step was pushed
        std::size_t layers;
    } cases[] = {
        {"opening leaves one step", false, "", 0, 1, 0, 3},
        {"three strokes", false, "SSS", 3, 4, 3, 3},
        {"undo twice", false, "SSSUU", 1, 4, 1, 3},
        {"a stroke after undos starts a branch", false, "SSSUUS", 2, 3, 2, 3},
        {"redo at the branch's end does nothing", false, "SSSUUSR", 2, 3, 2, 3},
        {"undo at step 0 does nothing", false, "U", 0, 1, 0, 3},
        {"undo then redo", false, "SSUR", 2, 3, 2, 3},
        {"a layer added with a stroke is gone after undo", false, "LSU", 0, 2, 0, 3},
        {"an eraser stroke makes two equal steps", false, "SE", 3, 4, 2, 3},
        {"one undo after erasing keeps the erasure", false, "SEU", 2, 4, 2, 3},
        {"two undos after erasing remove it", false, "SEUU", 1, 4, 1, 3},
        {"quick undo right after strokes", false, "SSU", 1, 3, 1, 3},
        {"new design: undo loads step 0", true, "SU", 0, 2, 0, 1},
        {"new design: redo after undo", true, "SUR", 1, 2, 1, 1},
        {"new design: undo to step 0 drops added layers", true, "LS1SUU", 0, 3, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestEnv env;
        auto canvas = openDesign(c.newDesign);
        const Played run = play(*canvas, c.script);
        EXPECT_EQ(canvas->undoStackLocation, c.location);
        EXPECT_EQ(canvas->undoStackCount, c.count);
        EXPECT_EQ(canvas->layers.size(), c.layers);
        EXPECT_EQ(stackText(*canvas), run.stepStacks.at(c.shownStep));
        EXPECT_EQ(canvas->canUndo(), c.location > 0);
        EXPECT_EQ(canvas->canRedo(), c.location < c.count - 1);
    }
}

TEST(Undo, EveryStepIsAFolderAndABranchDeletesTheNextOne) {
    TestEnv env;
    LogCapture log;
    auto canvas = openDesign(false);
    play(*canvas, "SSS");
    MainQueue::drain();
    const QString undo = canvas->undoFilesDirectory();
    EXPECT_EQ(undo, DrawingFolder::directoryFor(kExistingId) + "/undo");
    EXPECT_EQ(entries(undo), QStringList({"0", "1", "2", "3"}));
    for (const QString& step : entries(undo)) {
        EXPECT_FALSE(QFileInfo::exists(undo + '/' + step + "/flat.png"));
        EXPECT_EQ(fileBytes(undo + '/' + step + "/title.txt"), designA().title->toUtf8());
    }
    log.clear();
    play(*canvas, "UUS");
    MainQueue::drain();
    EXPECT_TRUE(log.contains("deleted undo step 3"));
    EXPECT_EQ(entries(undo), QStringList({"0", "1", "2"}));
}

TEST(Undo, AfterALoadedStepTheTopLayerIsActive) {
    TestEnv env;
    auto canvas = openDesign(false);
    play(*canvas, "S1S");
    ASSERT_EQ(canvas->activeLayerIndex, 1u);
    canvas->undoActionTapped();
    EXPECT_EQ(canvas->activeLayerIndex, 0u);
}

TEST(Undo, TheTitleIsNotUndone) {
    TestEnv env;
    auto canvas = openDesign(false);
    play(*canvas, "S");
    canvas->drawingTitle = "Renamed";
    play(*canvas, "SUU");
    EXPECT_EQ(canvas->drawingTitle, std::optional<QString>("Renamed"));
}

// A step that is missing or was never completely written is skipped: the
// position goes back and the canvas is left as it was.
TEST(Undo, AStepThatCannotBeReadIsSkipped) {
    for (const char* damage : {"missing", "no layer list"}) {
        SCOPED_TRACE(damage);
        TestEnv env;
        auto canvas = openDesign(false);
        play(*canvas, "SS");
        MainQueue::drain();
        const QString step1 = canvas->undoHistory.stepDirectory(1);
        if (QString(damage) == "missing")
            DrawingFolder::removeFolder(step1);
        else
            QFile::remove(step1 + "/layers.txt");
        const QStringList before = stackText(*canvas);
        canvas->undoActionTapped();
        EXPECT_EQ(canvas->undoStackLocation, 2);
        EXPECT_EQ(stackText(*canvas), before);
    }
}

// The busy indicator covers a step's own write, from its start to its end: not the time the step
// waits behind other folder writes (an auto-save of a large design takes seconds, and the canvas
// takes strokes meanwhile).
TEST(Undo, TheBusyIndicatorCoversTheStepsOwnWrite) {
    TestEnv env;
    auto canvas = openDesign(false);
    MainQueue::drain();
    const auto indicator = [&] { return canvas->screenView->viewWithTag(WBDrawingViewController::kBusyIndicatorTag); };
    EXPECT_EQ(indicator(), nullptr);
    QSemaphore earlierRuns, earlierMayEnd, stepRuns, stepMayEnd;
    FolderWriteQueue::post([&] {
        earlierRuns.release();
        earlierMayEnd.acquire();
    });
    std::atomic<bool> held{false};
    DrawingFolder::setFileOperationHook([&](const QString&) {
        if (!held.exchange(true)) {
            stepRuns.release();
            stepMayEnd.acquire();
        }
    });
    play(*canvas, "S");
    ASSERT_TRUE(earlierRuns.tryAcquire(1, 10000));
    QCoreApplication::processEvents();
    EXPECT_EQ(indicator(), nullptr) << "nothing to show while the step waits its turn";
    earlierMayEnd.release();
    ASSERT_TRUE(stepRuns.tryAcquire(1, 10000));
    for (int i = 0; i < 20 && !indicator(); ++i)
        QCoreApplication::processEvents();
    View* shown = indicator();
    ASSERT_NE(shown, nullptr) << "shown while the step is written";
    EXPECT_EQ(shown->center(), canvas->screenView->bounds().center());
    EXPECT_EQ(shown->transform(), QTransform::fromScale(6.5, 6.5));
    stepMayEnd.release();
    FolderWriteQueue::waitForAll();
    DrawingFolder::setFileOperationHook({});
    MainQueue::drain();
    EXPECT_EQ(indicator(), nullptr) << "gone with the write";
}

// On a busy machine the step writes of a large design queue up behind each other (and behind
// auto-saves): undo and redo take a step still waiting for its write from what was pushed, and
// the window never stops while the queue catches up.
TEST(Undo, UndoAndRedoDoNotWaitForTheWritesQueuedAhead) {
    TestEnv env;
    auto canvas = openDesign(false);
    MainQueue::drain();
    QSemaphore queueMayGo, checked;
    std::atomic<bool> letGoByTheWatch{false};
    FolderWriteQueue::post([&] { queueMayGo.acquire(); });
    // Only a safety net: an undo that waits for the held queue would otherwise never return.
    std::thread watch([&] {
        if (!checked.tryAcquire(1, 20000)) {
            letGoByTheWatch = true;
            queueMayGo.release();
        }
    });
    const Played run = play(*canvas, "SLS"); // steps 1 and 2 (a layer added by the canvas is no step)
    play(*canvas, "U");
    const bool waitedForUndo = letGoByTheWatch;
    EXPECT_EQ(canvas->undoStackLocation, 1);
    EXPECT_EQ(stackText(*canvas), run.stepStacks.at(1));
    play(*canvas, "U");
    EXPECT_EQ(stackText(*canvas), run.stepStacks.at(0));
    play(*canvas, "RR");
    EXPECT_EQ(canvas->undoStackLocation, 2);
    EXPECT_EQ(stackText(*canvas), run.stepStacks.at(2));
    EXPECT_FALSE(waitedForUndo || letGoByTheWatch) << "undo or redo waited for the writes queued ahead";
    if (!letGoByTheWatch) {
        checked.release();
        queueMayGo.release();
    }
    watch.join();
    FolderWriteQueue::waitForAll();
    MainQueue::drain();
    // Once written, the same steps come from their folders.
    play(*canvas, "U");
    EXPECT_EQ(stackText(*canvas), run.stepStacks.at(1));
    play(*canvas, "R");
    EXPECT_EQ(stackText(*canvas), run.stepStacks.at(2));
}

TEST(Undo, ResizeModeHoldsUndoAndRedo) {
    TestEnv env;
    auto canvas = openDesign(false);
    play(*canvas, "SSU");
    canvas->resizeTapped();
    ASSERT_TRUE(canvas->isResizeModeOn());
    EXPECT_FALSE(canvas->canUndo());
    EXPECT_FALSE(canvas->canRedo());
    canvas->undoActionTapped();
    canvas->redoActionTapped();
    EXPECT_EQ(canvas->undoStackLocation, 1);
}

// A canvas closed with step writes still queued is gone before they report back.
TEST(Undo, WritesFinishingAfterTheCanvasIsGoneAreHarmless) {
    TestEnv env;
    auto canvas = openDesign(false);
    play(*canvas, "SSS");
    const QString undo = canvas->undoFilesDirectory();
    canvas.reset();
    MainQueue::drain();
    EXPECT_EQ(entries(undo), QStringList({"0", "1", "2", "3"}));
}

// A step whose write fails is never replaced by the folder of that number
// from before the user branched: undo and redo pass over it.
TEST(Undo, AFailedStepWriteNeverBringsBackAnAbandonedBranch) {
    struct Case {
        const char* name;
        std::string after; // played once the failed step is on screen
        int location;
        int shownStep; // what the canvas must show, by the step that recorded it
    } cases[] = {
        {"undo from the failed step", "U", 1, 1},
        {"undo, then redo cannot reach it", "UR", 1, 1},
        {"a stroke after it, then undo passes over it", "SU", 1, 1},
        {"a stroke after it, undo, redo comes back", "SUR", 3, 3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TestEnv env;
        auto canvas = openDesign(false);
        Played run = play(*canvas, "SSSUU"); // steps 0-3 on disk, step 1 on screen
        MainQueue::drain();
        const QString failing = canvas->undoHistory.stepDirectory(2) + "/";
        DrawingFolder::setWriteFailureHook(
            [failing](const QString& path) { return path.startsWith(failing); });
        const Played branch = play(*canvas, "S"); // the new step 2 cannot be written
        MainQueue::drain();
        DrawingFolder::setWriteFailureHook(nullptr);
        ASSERT_EQ(canvas->undoStackLocation, 2);
        run.stepStacks[2] = branch.stepStacks.at(2);
        const Played later = play(*canvas, k.after);
        for (const auto& [step, stack] : later.stepStacks)
            if (step > 2)
                run.stepStacks[step] = stack;
        MainQueue::drain();
        EXPECT_EQ(canvas->undoStackLocation, k.location);
        EXPECT_EQ(stackText(*canvas), run.stepStacks.at(k.shownStep));
    }
}
