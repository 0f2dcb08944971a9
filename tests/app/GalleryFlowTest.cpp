/*
 * Runs the application window as a user meets it: the gallery first, designs opened from the
 * carousel, saved back, recovered after a crash, deleted, and the window closed while the canvas
 * is open. The crash test re-launches this same test executable with a gtest filter, so that
 * ChildEditsUntilKilled edits the saved design in a child process. The parent passes the documents
 * folder and settings store to the child through environment variables. The child writes "EDITED"
 * to stdout once its auto-save backup is complete, and the parent then kills it without letting it
 * save. The helpers share one rhythm: every user action is followed by settle(), so file writes
 * and queued work finish before the checks.
 */
#include "app/AppWindow.h"
#include "app/CanvasWindow.h"
#include "app/WBDrawingsViewController.h"
#include "app/shell/DrawingsLibrary.h"
#include "canvas/WBDrawingViewController.h"
#include "document/DrawingFolder.h"
#include "document/FolderWriteQueue.h"
#include "layers_io/DesktopServices.h"
#include "platform/DeviceProfile.h"
#include "platform/Dialogs.h"
#include "platform/DocumentsFolder.h"
#include "platform/Log.h"
#include "platform/Queues.h"
#include "platform/Scheduler.h"
#include "platform/UserDefaults.h"
#include "platform/ui/CanvasWidget.h"
#include "tests/app/ShellFixtures.h"
#include "tests/support/TestEnv.h"

#include <QtCore/QProcess>
#include <QtCore/QThread>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace shell_fixtures;

// The application window as a user meets it: gallery first, designs opened from it,
// saved back to it, an interrupted edit recovered after the process was killed.

namespace {
// Names of the environment variables through which the parent tells the child which documents
// folder and settings store to use.
const QString kChildDocuments = "POSTERLY_E2E_DOCUMENTS";
const QString kChildSettings = "POSTERLY_E2E_SETTINGS";

// Three rounds, because each queue can add work to another: a main-queue callback can start a
// folder write whose completion queues more main-queue work.
void settle() {
    for (int i = 0; i < 3; ++i) {
        FolderWriteQueue::waitForAll();
        BackgroundQueue::waitForAll();
        MainQueue::drain();
    }
}

// The profile is dereferenced without a check, so it must exist. Its size is returned for the
// AppWindow constructor.
QSizeF usePhone() {
    const DeviceProfile phone = *DeviceProfile::named("phone-375x667");
    phone.makeCurrent();
    return phone.size;
}

void restoreDesktopScreen() {
    DeviceProfile::desktopDefault().makeCurrent();
}

// Draws one pen stroke from a press, a move to the midpoint and a release, mapping the root
// coordinates through rootToWidget.
void strokeAt(CanvasWindow& window, QPointF from, QPointF to) {
    window.findChild<QAction*>("tool:Pen")->trigger();
    CanvasWidget& w = window.canvas();
    const auto at = [&](QPointF p) { return w.rootToWidget().map(p).toPoint(); };
    QTest::mousePress(&w, Qt::LeftButton, Qt::NoModifier, at(from));
    QTest::mouseMove(&w, at((from + to) / 2));
    QTest::mouseRelease(&w, Qt::LeftButton, Qt::NoModifier, at(to));
    // If the canvas is in resize mode after the stroke, the resize button is triggered.
    if (window.controller().isResizeModeOn())
        window.findChild<QAction*>("resizeButton")->trigger();
}

// Clicks the centred item of the carousel.
void clickCentredItem(WBDrawingsViewController& gallery) {
    // Clicks the centre of the bounding rectangle of the current item's on-screen quad. The
    // ASSERT_FALSE returns only from this helper.
    Flowdeck& deck = gallery.carousel();
    const QPolygonF quad = deck.quadForItem(deck.currentItemIndex());
    ASSERT_FALSE(quad.isEmpty());
    QTest::mouseClick(&deck, Qt::LeftButton, Qt::NoModifier, quad.boundingRect().center().toPoint());
}

int layerCount(const QString& folder) {
    // Reads the folder with Recovery::ReadOnly and returns the number of layers in its design.
    return int(DrawingFolder::read(folder, DrawingFolder::Recovery::ReadOnly).design.layers.size());
}

std::unique_ptr<AppWindow> openApp(QSizeF screen) {
    // The window is shown at 420×740 and settled, so that start-up loading and writing are done
    // before the caller's checks.
    auto window = std::make_unique<AppWindow>(screen, WBAppDelegate::ScreenSet::iPhone6Plus);
    window->resize(420, 740);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    settle();
    return window;
}
} // namespace

TEST(GalleryFlow, CreateSaveReopenKillRecoverDelete) {
    TestEnv env;
    // Real timers are needed here, because the auto-save and the notices run on the app's own
    // clock.
    Scheduler::shared().setVirtual(false); // the app's own timers run
    auto scripted = std::make_unique<ScriptedDialogs>();
    ScriptedDialogs* dialogs = scripted.get();
    Dialogs::setShared(std::move(scripted));
    DesktopServices::setShared(std::make_unique<ScriptedDesktopServices>());
    WBDrawingsViewController::setBackgroundVideoEnabled(false);
    UserDefaults::standard().setBool("autoSaveBool", true);
    const QSizeF screen = usePhone();

    QString id;
    {
        auto app = openApp(screen);
        WBDrawingsViewController& gallery = app->gallery();
        // The only item at first is the new-design item; saved designs follow it from index 1.
        EXPECT_EQ(gallery.carousel().numberOfItems(), 1);
        EXPECT_EQ(gallery.titleText(), "New Design");
        // Create: the new-design item opens an empty canvas.
        EXPECT_TRUE(gallery.filmShouldPlay());
        clickCentredItem(gallery);
        settle();
        ASSERT_NE(app->canvas(), nullptr);
        EXPECT_FALSE(gallery.filmShouldPlay()); // the editor covers the gallery: its film waits
        // The drawing ID is kept to match the folder name after recovery and the design reopened
        // for deletion.
        id = app->canvas()->controller().drawingID;
        strokeAt(*app->canvas(), {120, 200}, {260, 300});
        // Saving closes the canvas, shows the saved notice at the gallery's offset and lets the
        // gallery film play again.
        app->canvas()->findChild<QAction*>("saveButton")->trigger();
        settle();
        EXPECT_EQ(app->canvas(), nullptr);
        EXPECT_TRUE(gallery.filmShouldPlay());
        EXPECT_EQ(dialogs->hudText(), "Design saved");
        EXPECT_EQ(dialogs->lastHudOffset(), GalleryModel::savedNoticeOffset(screen, false));
        // Listed first after the new-design item, with its thumbnail.
        ASSERT_EQ(gallery.model().drawings().size(), 1);
        EXPECT_EQ(gallery.model().drawingIDForItem(1), id);
        // Scrolls without animation, and settle() gives the thumbnail time to load.
        gallery.carousel().scrollToItemAtIndex(1, false);
        settle();
        const QString folder = gallery.model().folderForItem(1);
        ASSERT_NE(gallery.cachedThumbnail(folder), nullptr);
        const FlowdeckItem* item = gallery.carousel().itemAtIndex(1);
        ASSERT_NE(item, nullptr);
        // Equal cache keys show that the carousel item displays the very image in the gallery's
        // thumbnail cache.
        EXPECT_EQ(item->image.cacheKey(), gallery.cachedThumbnail(folder)->cacheKey());
        EXPECT_EQ(layerCount(folder), 1);
    }

    // Reopen and change it in a child process, which is killed before it saves.
    {
        QProcess child;
        QProcessEnvironment environment = childTestEnvironment();
        environment.insert(kChildDocuments, DocumentsFolder::path());
        environment.insert(kChildSettings, UserDefaults::standard().path());
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        child.setProcessEnvironment(environment);
        // Runs this same executable with a filter for the child test, plus the flag that also runs
        // disabled tests.
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=GalleryFlow.ChildEditsUntilKilled", "--gtest_also_run_disabled_tests"});
        ASSERT_TRUE(child.waitForStarted());
        QByteArray out;
        // Reads stdout until "EDITED" appears, the child stops running, or 60 s pass with no new
        // output.
        while (!out.contains("EDITED") && child.state() == QProcess::Running && child.waitForReadyRead(60000))
            out += child.readAllStandardOutput();
        ASSERT_TRUE(out.contains("EDITED"))
            << out.toStdString() << child.readAllStandardError().toStdString();
        child.kill(); // SIGKILL: no save, no clean-up
        child.waitForFinished();
        // A crash exit confirms that the child was killed rather than finishing on its own.
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    }
    UserDefaults::setStorePath(env.settingsPath()); // read what the child wrote

    // Start again: the change is back through the backup.
    {
        auto app = openApp(screen);
        WBDrawingsViewController& gallery = app->gallery();
        ASSERT_EQ(gallery.model().drawings().size(), 1);
        const QString folder = gallery.model().folderForItem(1);
        EXPECT_EQ(QFileInfo(folder).fileName(), id);
        // More than one layer means the child's added layers came back. The backup directory is
        // gone once recovery has used it.
        EXPECT_GT(layerCount(folder), 1);
        EXPECT_FALSE(QFileInfo::exists(DrawingFolder::backupDirectory()));
        EXPECT_EQ(dialogs->hudText(), "Unsaved changes recovered");
        // Delete it from the canvas.
        gallery.carousel().scrollToItemAtIndex(1, false);
        settle();
        // Return opens the centred item, which is the saved design after the scroll.
        QTest::keyClick(&gallery.carousel(), Qt::Key_Return);
        settle();
        ASSERT_NE(app->canvas(), nullptr);
        EXPECT_EQ(app->canvas()->controller().drawingID, id);
        // The answer is queued before the trash button, so the confirmation alert receives it.
        dialogs->queueAlertAnswer("Delete Drawing");
        app->canvas()->findChild<QAction*>("trashButton")->trigger();
        settle();
        EXPECT_EQ(app->canvas(), nullptr);
        EXPECT_FALSE(QFileInfo::exists(folder));
        // Only the new-design item is left in the carousel.
        EXPECT_EQ(gallery.carousel().numberOfItems(), 1);
    }
    restoreDesktopScreen();
}

// Run by the test above in a child process: opens the saved design, changes it until
// the auto-save has written the backup, says so, and waits to be killed.
TEST(GalleryFlow, ChildEditsUntilKilled) {
    // Skips unless the parent set the variable, so a normal test run never waits here.
    const QString documents = qEnvironmentVariable(qPrintable(kChildDocuments));
    if (documents.isEmpty())
        GTEST_SKIP() << "run as a child of GalleryFlow.CreateSaveReopenKillRecoverDelete";
    DocumentsFolder::setPath(documents);
    UserDefaults::setStorePath(qEnvironmentVariable(qPrintable(kChildSettings)));
    Dialogs::setShared(std::make_unique<ScriptedDialogs>());
    WBDrawingsViewController::setBackgroundVideoEnabled(false);
    auto app = openApp(usePhone());
    WBDrawingsViewController& gallery = app->gallery();
    ASSERT_EQ(gallery.model().drawings().size(), 1);
    gallery.carousel().scrollToItemAtIndex(1, false);
    settle();
    clickCentredItem(gallery);
    settle();
    ASSERT_NE(app->canvas(), nullptr);
    CanvasWindow& canvas = *app->canvas();
    // The canvas auto-saves once a design has grown (many layers) and strokes go on.
    LogCapture log;
    // Adds 14 layers, then draws up to six strokes, stopping as soon as the log reports an
    // auto-save.
    for (int i = 0; i < 14; ++i)
        canvas.findChild<QAction*>("addLayer")->trigger();
    for (int i = 0; i < 6 && !log.contains("Auto Save Drawing"); ++i)
        strokeAt(canvas, {100.0 + 10 * i, 180}, {220.0 + 10 * i, 320});
    ASSERT_TRUE(log.contains("Auto Save Drawing"));
    // Waits for folder writes and checks that the backup is complete before printing EDITED, so
    // the parent kills the child only after a full backup exists.
    FolderWriteQueue::waitForAll();
    ASSERT_TRUE(DrawingFolder::isComplete(DrawingFolder::backupDirectory()));
    std::printf("EDITED\n");
    // The flush pushes the line through the pipe at once, because the parent is waiting for it.
    std::fflush(stdout);
    // The parent kills the child during this sleep, so the test never gets past it.
    QThread::sleep(120); // killed long before
}

// Closing the window on the canvas: silent when nothing changed; otherwise the canvas's own
// cancel question. Until the user agrees to lose the change it is in the backup.
TEST(GalleryFlow, ClosingTheWindowOnTheCanvas) {
    const struct {
        const char* name;
        bool draw;
        QString answer; // "" when no question is expected
        bool closes;
    } rows[] = {
        {"unchanged closes silently", false, "", true},
        {"changed, Cancel keeps it, backed up", true, "Cancel", false},
        {"changed, Yes closes and keeps nothing", true, "Yes", true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        TestEnv env;
        Scheduler::shared().setVirtual(false);
        auto scripted = std::make_unique<ScriptedDialogs>();
        ScriptedDialogs* dialogs = scripted.get();
        Dialogs::setShared(std::move(scripted));
        WBDrawingsViewController::setBackgroundVideoEnabled(false);
        auto app = openApp(usePhone());
        clickCentredItem(app->gallery());
        settle();
        ASSERT_NE(app->canvas(), nullptr);
        if (r.draw)
            strokeAt(*app->canvas(), {120, 200}, {260, 300});
        settle();
        if (!r.answer.isEmpty())
            dialogs->queueAlertAnswer(r.answer);
        app->close();
        settle();
        int asked = 0;
        // Counts only the shown dialogs that carry the canvas's cancel question.
        for (const auto& shown : dialogs->shown())
            asked += shown.title == "You are closing project. You will lose all changes. Are you sure?";
        EXPECT_EQ(asked, r.answer.isEmpty() ? 0 : 1);
        EXPECT_EQ(!app->isVisible(), r.closes);
        // The backup exists exactly when the window stays open, because the change is kept until
        // the user agrees to lose it.
        EXPECT_EQ(QFileInfo::exists(DrawingFolder::backupDirectory()), !r.closes);
        if (r.closes) {
            // Closing saves nothing in any closing row, so the library stays empty.
            EXPECT_TRUE(DrawingsLibrary::listDrawings().isEmpty());
        }
    }
    restoreDesktopScreen();
}
