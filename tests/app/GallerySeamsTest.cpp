#include "app/AppWindow.h"
#include "app/CanvasWindow.h"
#include "app/GalleryGuide.h"
#include "app/WBDrawingsViewController.h"
#include "app/shell/DesignLock.h"
#include "app/shell/DrawingsLibrary.h"
#include "canvas/WBDrawingViewController.h"
#include "document/DrawingFolder.h"
#include "document/FolderWriteQueue.h"
#include "layers_io/DesktopServices.h"
#include "platform/DeviceProfile.h"
#include "platform/Dialogs.h"
#include "platform/DocumentsFolder.h"
#include "platform/Queues.h"
#include "platform/Screen.h"
#include "platform/UserDefaults.h"
#include "tests/app/ShellFixtures.h"
#include "tests/support/TestEnv.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFileInfo>
#include <QtCore/QLockFile>
#include <QtCore/QProcess>
#include <QtCore/QThread>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QToolButton>
#include <csignal>
#include <map>
#include <gtest/gtest.h>

using namespace shell_fixtures;

// Where the gallery meets the canvas and the folders on disk: recovery before any canvas, the
// guide over everything, custom sizes that end with their design, and second instances.

namespace {
void settle() {
    for (int i = 0; i < 3; ++i) {
        FolderWriteQueue::waitForAll();
        BackgroundQueue::waitForAll();
        MainQueue::drain();
    }
}

ScriptedDialogs& scripted() {
    auto d = std::make_unique<ScriptedDialogs>();
    ScriptedDialogs& ref = *d;
    Dialogs::setShared(std::move(d));
    return ref;
}

const ScriptedDialogs::Shown* shownWithTitle(const ScriptedDialogs& d, const QString& title) {
    for (const auto& s : d.shown())
        if (s.title == title)
            return &s;
    return nullptr;
}

struct ProfileScope {
    explicit ProfileScope(const QString& name) { DeviceProfile::named(name)->makeCurrent(); }
    ~ProfileScope() {
        DeviceProfile::desktopDefault().makeCurrent();
        Screen::setMainScale(1.0);
    }
};

std::unique_ptr<AppWindow> startApp() {
    WBDrawingsViewController::setBackgroundVideoEnabled(false);
    auto window = std::make_unique<AppWindow>(Screen::size(), WBAppDelegate::ScreenSet::iPhone6Plus);
    window->resize(420, 740);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    settle();
    return window;
}

// A lock file as an instance that ended with the design open leaves it: a process that is gone.
void leaveStaleLock(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QByteArray contents;
    {
        QLockFile live(path);
        ASSERT_TRUE(live.tryLock(0));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        contents = f.readAll();
        live.unlock();
    }
    qint64 dead = 4000000;
    while (::kill(pid_t(dead), 0) == 0 || errno != ESRCH)
        --dead;
    contents = QByteArray::number(dead) + contents.mid(contents.indexOf('\n'));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(contents);
}

QStringList layerNames(const QString& folder) {
    QStringList out;
    for (const auto& l : DrawingFolder::read(folder, DrawingFolder::Recovery::ReadOnly).design.layers)
        out << l->layerName;
    return out;
}

DrawingSnapshot named(const QStringList& names) {
    DrawingSnapshot d = design("t", Qt::red);
    d.layers.clear();
    d.images.clear();
    for (const QString& n : names) {
        DrawingSnapshot one = design("t", Qt::green);
        one.layers[0]->layerName = n;
        d.layers.push_back(one.layers[0]);
        d.images.push_back(one.images[0]);
    }
    return d;
}
} // namespace

// The guide lies over the cards and the gallery's own buttons, on every kind of screen, and the
// click that closes it opens nothing.
TEST(GallerySeams, TheGuideCoversTheGalleryAndItsClosingClickOpensNothing) {
    for (const char* profile : {"tablet-1024x768", "phone-320x568", "phone-375x812"}) {
        SCOPED_TRACE(profile);
        TestEnv env;
        ProfileScope scope(profile);
        scripted();
        writeDesign("one");
        auto app = startApp();
        WBDrawingsViewController& gallery = app->gallery();
        QStringList opened;
        gallery.openCanvas = [&](const QString& id) { opened << id; };
        gallery.showGuide();
        ASSERT_TRUE(gallery.guideShown());
        GalleryGuide& guide = gallery.guide();
        // Nothing of the gallery answers a click while the guide is up: it is what lies under
        // every point of the device screen, the buttons and the centred card included.
        Flowdeck& deck = gallery.carousel();
        const QPolygonF centred = deck.quadForItem(deck.currentItemIndex());
        const QPoint card = deck.mapTo(&gallery, centred.boundingRect().center().toPoint());
        std::vector<QPoint> points{card};
        for (QToolButton* b : gallery.findChildren<QToolButton*>())
            if (b->isVisible())
                points.push_back(b->mapTo(&gallery, b->rect().center()));
        for (const QPoint p : points)
            EXPECT_EQ(gallery.childAt(p), &guide) << p.x() << "," << p.y();
        QTest::mouseClick(&guide, Qt::LeftButton, Qt::NoModifier, guide.mapFrom(&gallery, card));
        settle();
        EXPECT_FALSE(gallery.guideShown());
        EXPECT_TRUE(opened.isEmpty()) << "the closing click opened a design";
        // The next click is the user's own.
        QTest::mouseClick(&deck, Qt::LeftButton, Qt::NoModifier, deck.mapFrom(&gallery, card));
        EXPECT_EQ(opened.size(), 1);
        // Escape closes it too.
        gallery.showGuide();
        QTest::keyClick(&guide, Qt::Key_Escape);
        EXPECT_FALSE(gallery.guideShown());
    }
}

// A custom export size chosen in one design ends when the gallery shows again, without any
// change of the window's size.
TEST(GallerySeams, ACustomExportSizeEndsOnTheWayBackToTheGallery) {
    TestEnv env;
    ProfileScope scope("phone-375x667");
    scripted();
    DesktopServices::setShared(std::make_unique<ScriptedDesktopServices>());
    auto app = startApp();
    app->openCanvas(QString());
    settle();
    ASSERT_NE(app->canvas(), nullptr);
    UserDefaults::standard().setDouble("NewWidth", 1000);
    UserDefaults::standard().setDouble("NewHeight", 500);
    app->canvas()->controller().cancelChanges();
    settle();
    EXPECT_EQ(app->canvas(), nullptr);
    EXPECT_EQ(UserDefaults::standard().doubleForKey("NewWidth"), 0.0);
    EXPECT_EQ(UserDefaults::standard().doubleForKey("NewHeight"), 0.0);
}

// A canvas asked for while the backup is still being put back (a design named on the command
// line, New Design at once) opens only after it, on what the recovery left.
TEST(GallerySeams, RecoveryFinishesBeforeAnyCanvasOpens) {
    for (const bool byName : {true, false}) {
        SCOPED_TRACE(byName ? "the recovered design itself" : "a new design");
        TestEnv env;
        ProfileScope scope("phone-375x667");
        ScriptedDialogs& dialogs = scripted();
        const QString id = QFileInfo(writeDesign("saved", Qt::red)).fileName();
        const QDateTime earlier = QDateTime::currentDateTimeUtc().addSecs(-600);
        setModified(layersFile(DrawingFolder::directoryFor(id)), earlier);
        DrawingFolder::write(DrawingFolder::backupDirectory(), named({"recovered", "work"}), Image());
        UserDefaults::standard().setString(DrawingFolder::kAutosaveNameKey, id);
        // As the program starts: the window is made and the design asked for at once.
        WBDrawingsViewController::setBackgroundVideoEnabled(false);
        auto app = std::make_unique<AppWindow>(Screen::size(), WBAppDelegate::ScreenSet::iPhone6Plus);
        app->openCanvas(byName ? id : QString());
        EXPECT_EQ(app->canvas(), nullptr) << "waits for the recovery";
        app->show();
        settle();
        ASSERT_NE(app->canvas(), nullptr);
        EXPECT_EQ(layerNames(DrawingFolder::directoryFor(id)), (QStringList{"recovered", "work"}))
            << "the backup is in place under its own design";
        if (byName) {
            WBDrawingViewController& c = app->canvas()->controller();
            EXPECT_EQ(c.drawingID, id);
            ASSERT_EQ(c.layers.size(), 2u);
            EXPECT_EQ(c.layers[0]->layerName, "recovered") << "the canvas shows the recovered work";
        }
        EXPECT_EQ(dialogs.hudText(), "Unsaved changes recovered");
    }
}

// A backup that is not put back is kept aside, and the person is told once where and why.
TEST(GallerySeams, ABackupKeptAsideIsToldOnce) {
    TestEnv env;
    ScriptedDialogs& dialogs = scripted();
    DesktopServices::setShared(std::make_unique<ScriptedDesktopServices>());
    const QString id = QFileInfo(writeDesign("saved")).fileName();
    DrawingFolder::write(DrawingFolder::backupDirectory(), named({"half"}), Image());
    QFile::remove(DrawingFolder::backupDirectory() + "/layers.txt"); // never completely written
    UserDefaults::standard().setString(DrawingFolder::kAutosaveNameKey, id);
    {
        auto app = startApp();
        const auto* notice = shownWithTitle(dialogs, "Unsaved changes kept aside");
        ASSERT_NE(notice, nullptr);
        const QDir drawings(DrawingFolder::drawingsDirectory());
        const QStringList kept = drawings.entryList({"backup-kept-*"}, QDir::Dirs);
        ASSERT_EQ(kept.size(), 1);
        EXPECT_TRUE(notice->message.contains(QDir::toNativeSeparators(drawings.filePath(kept[0]))));
        EXPECT_TRUE(notice->message.contains("not completely written"));
    }
    const std::size_t before = dialogs.shown().size();
    auto again = startApp();
    EXPECT_EQ(dialogs.shown().size(), before) << "said once";
}

// A "flat.png" far taller or wider than the card is shown in the card's square, decoded once.
TEST(GallerySeams, AVeryTallOrWideFlatImageIsDecodedOnce) {
    for (const QSize size : {QSize(10, 600), QSize(600, 10), QSize(8, 4000)}) {
        SCOPED_TRACE(size.width());
        TestEnv env;
        scripted();
        const QString folder = writeDesign("strip");
        QImage flat(size, QImage::Format_RGB32);
        flat.fill(Qt::darkGreen);
        ASSERT_TRUE(flat.save(folder + "/flat.png", "jpeg"));
        auto app = startApp();
        WBDrawingsViewController& gallery = app->gallery();
        gallery.carousel().scrollToItemAtIndex(1, false);
        settle();
        const QImage* thumb = gallery.cachedThumbnail(folder);
        ASSERT_NE(thumb, nullptr) << "kept once decoded";
        const QSizeF box = Flowdeck::thumbnailFrame(Screen::isPad()).size() * 2;
        EXPECT_LE(thumb->width(), box.width() + 1);
        EXPECT_LE(thumb->height(), box.height() + 1);
        gallery.carousel().repaint();
        EXPECT_EQ(gallery.pendingThumbnails(), 0) << "no decoding again on the next paint";
    }
}

// After a crash the design that was open comes back from its newest complete undo step, by the
// backup's rules, when no auto-save was written: never over newer saved work, and only for a
// design an instance ended with open (its lock file left behind).
TEST(GallerySeams, ACrashLosesNothingPastTheLastStroke) {
    enum class Saved { Older, Newer, Never };
    const struct {
        const char* name;
        Saved saved;
        bool leftOpen;
        QStringList expected; // the design's layers afterwards; empty: no design
        DrawingsLibrary::Recovery outcome;
    } cases[] = {
        {"steps newer than the save", Saved::Older, true, {"second"}, DrawingsLibrary::Recovery::Restored},
        {"closed normally", Saved::Older, false, {"saved"}, DrawingsLibrary::Recovery::NothingToDo},
        {"saved after the steps", Saved::Newer, true, {"saved"}, DrawingsLibrary::Recovery::KeptAsideOlder},
        {"a new design never saved", Saved::Never, true, {"second"}, DrawingsLibrary::Recovery::Restored},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        TestEnv env;
        const QString id = Uuid::makeString();
        const QString folder = DrawingFolder::drawingsDirectory() + '/' + id;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        if (k.saved != Saved::Never) {
            ASSERT_TRUE(DrawingFolder::write(folder, named({"saved"}), Image()));
        }
        const QString undo = DrawingFolder::undoDirectory(folder);
        ASSERT_TRUE(DrawingFolder::write(undo + "/0", named({"saved"}), Image()));
        ASSERT_TRUE(DrawingFolder::write(undo + "/1", named({"first"}), Image()));
        ASSERT_TRUE(DrawingFolder::write(undo + "/2", named({"second"}), Image()));
        ASSERT_TRUE(DrawingFolder::write(undo + "/3", named({"cut short"}), Image()));
        QFile::remove(undo + "/3/layers.txt"); // the crash came while it was written
        for (int n = 0; n < 3; ++n)
            setModified(layersFile(undo + '/' + QString::number(n)), now.addSecs(-300 + 60 * n));
        if (k.saved != Saved::Never)
            setModified(layersFile(folder), now.addSecs(k.saved == Saved::Older ? -900 : -10));
        if (k.leftOpen)
            leaveStaleLock(DesignLock::lockFilePath(id));
        const DrawingsLibrary::RecoveryResult r = DrawingsLibrary::checkBackupSave();
        EXPECT_EQ(int(r.outcome), int(k.outcome));
        EXPECT_EQ(layerNames(folder), k.expected);
        EXPECT_FALSE(QFileInfo::exists(DesignLock::lockFilePath(id))) << "dealt with once";
        if (k.outcome == DrawingsLibrary::Recovery::Restored) {
            EXPECT_EQ(r.restoredFolder, folder);
            EXPECT_TRUE(QFileInfo::exists(folder + "/flat.png")) << "the gallery has a picture to show";
            EXPECT_FALSE(QFileInfo::exists(undo)) << "the history went with the folder it was in";
        }
        if (k.outcome == DrawingsLibrary::Recovery::KeptAsideOlder) {
            EXPECT_EQ(layerNames(r.keptAt), QStringList{"second"});
        }
    }
    // A design another running instance has open is left alone.
    TestEnv env;
    const QString id = Uuid::makeString();
    const QString folder = DrawingFolder::drawingsDirectory() + '/' + id;
    ASSERT_TRUE(DrawingFolder::write(DrawingFolder::undoDirectory(folder) + "/1", named({"live"}), Image()));
    QLockFile other(DesignLock::lockFilePath(id));
    QDir().mkpath(QFileInfo(DesignLock::lockFilePath(id)).path());
    ASSERT_TRUE(other.tryLock(0));
    DrawingsLibrary::checkBackupSave();
    EXPECT_TRUE(layerNames(folder).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(DrawingFolder::undoDirectory(folder) + "/1"));
}

// A new design's auto-save goes back under a name of its own while its undo steps lie in the
// design's folder: after a crash the later of the two comes back, once.
TEST(GallerySeams, ANewDesignComesBackOnceFromItsAutoSaveOrItsSteps) {
    for (const bool stepsLater : {false, true}) {
        SCOPED_TRACE(stepsLater ? "steps later than the auto-save" : "the auto-save later");
        TestEnv env;
        const QString design = Uuid::makeString(), autosaveName = Uuid::makeString();
        const QString folder = DrawingFolder::drawingsDirectory() + '/' + design;
        const QString undo = DrawingFolder::undoDirectory(folder);
        ASSERT_TRUE(DrawingFolder::write(undo + "/0", named({"empty"}), Image()));
        ASSERT_TRUE(DrawingFolder::write(undo + "/1", named({"stroke"}), Image()));
        ASSERT_TRUE(DrawingFolder::write(DrawingFolder::backupDirectory(), named({"auto-saved"}), Image()));
        const QDateTime now = QDateTime::currentDateTimeUtc();
        setModified(layersFile(undo + "/1"), now.addSecs(stepsLater ? -10 : -60));
        setModified(layersFile(DrawingFolder::backupDirectory()), now.addSecs(stepsLater ? -60 : -10));
        UserDefaults::standard().setString(DrawingFolder::kAutosaveNameKey, autosaveName);
        UserDefaults::standard().setString(DrawingFolder::kAutosaveDesignKey, design);
        leaveStaleLock(DesignLock::lockFilePath(design));
        const DrawingsLibrary::RecoveryResult r = DrawingsLibrary::checkBackupSave();
        EXPECT_EQ(r.outcome, DrawingsLibrary::Recovery::Restored);
        const QString expected = DrawingFolder::directoryFor(stepsLater ? design : autosaveName);
        EXPECT_EQ(DrawingsLibrary::listDrawings(), QStringList{expected}) << "one design";
        EXPECT_EQ(layerNames(expected), QStringList{stepsLater ? "stroke" : "auto-saved"});
        EXPECT_FALSE(QFileInfo::exists(DrawingFolder::backupDirectory()));
        EXPECT_FALSE(QFileInfo::exists(undo));
        EXPECT_EQ(DrawingsLibrary::checkBackupSave().outcome, DrawingsLibrary::Recovery::NothingToDo)
            << "and nothing more at the next start";
    }
}

namespace {
const QString kChildDocuments = "POSTERLY_SEAMS_DOCUMENTS";
const QString kChildSettings = "POSTERLY_SEAMS_SETTINGS";
const QString kChildDesign = "POSTERLY_SEAMS_DESIGN";

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every file of a design folder with its bytes, its undo steps left out (they are the open
// instance's own to write).
std::map<QString, QByteArray> filesOf(const QString& folder) {
    std::map<QString, QByteArray> files;
    const QDir dir(folder);
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = dir.relativeFilePath(path);
        if (!name.startsWith(QLatin1String(DrawingFolder::kUndoFolderName) + '/'))
            files[name] = bytesOf(path);
    }
    return files;
}
} // namespace

// Two instances on one documents folder: the second leaves the first one's backup, its
// "autosaveNameString" and its open design alone. The design opens there as a copy, with a
// notice; the copy keeps a backup of its own; the first one's backup comes back after it crashes.
TEST(GallerySeams, ASecondInstanceLeavesTheFirstOnesWorkAlone) {
    TestEnv env;
    ScriptedDialogs& dialogs = scripted();
    ProfileScope scope("phone-375x667");
    const QString id = QFileInfo(writeDesign("shared")).fileName();
    const QString folder = DrawingFolder::directoryFor(id);
    setModified(layersFile(folder), QDateTime::currentDateTimeUtc().addSecs(-600));
    const QByteArray savedList = bytesOf(layersFile(folder));
    const std::map<QString, QByteArray> savedFiles = filesOf(folder);
    ASSERT_GE(savedFiles.size(), 3u) << "the list, the flat picture and a layer";
    QProcess first;
    QProcessEnvironment environment = childTestEnvironment();
    environment.insert(kChildDocuments, DocumentsFolder::path());
    environment.insert(kChildSettings, UserDefaults::standard().path());
    environment.insert(kChildDesign, id);
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    first.setProcessEnvironment(environment);
    first.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=GallerySeams.ChildKeepsADesignOpen"});
    ASSERT_TRUE(first.waitForStarted());
    QByteArray out;
    while (!out.contains("HOLDING") && first.state() == QProcess::Running && first.waitForReadyRead(60000))
        out += first.readAllStandardOutput();
    ASSERT_TRUE(out.contains("HOLDING")) << out.toStdString() << first.readAllStandardError().toStdString();
    UserDefaults::setStorePath(env.settingsPath()); // what the first instance wrote
    ASSERT_EQ(UserDefaults::standard().stringForKey(DrawingFolder::kAutosaveNameKey), id);
    const QByteArray firstBackup = bytesOf(DrawingFolder::backupDirectory() + "/layers.txt");
    ASSERT_FALSE(firstBackup.isEmpty());

    QString copy;
    {
        auto app = startApp();
        app->openCanvas(id);
        settle();
        ASSERT_NE(app->canvas(), nullptr);
        WBDrawingViewController& c = app->canvas()->controller();
        copy = c.drawingID;
        EXPECT_NE(copy, id) << "opened as a copy";
        EXPECT_TRUE(c.isNewDrawing);
        EXPECT_EQ(c.layers.size(), 1u) << "with the design's content";
        EXPECT_NE(shownWithTitle(dialogs, "This design is open in another window"), nullptr);
        c.addLayerTapped();
        c.autoSaveCurrentDrawing();
        settle();
        EXPECT_TRUE(DrawingFolder::isComplete(DrawingFolder::instanceBackupDirectory(copy)));
        c.saveDrawingTapped();
        settle();
        EXPECT_EQ(app->canvas(), nullptr);
    }
    UserDefaults::setStorePath(env.settingsPath());
    EXPECT_EQ(UserDefaults::standard().stringForKey(DrawingFolder::kAutosaveNameKey), id)
        << "the first instance's name stays";
    EXPECT_EQ(bytesOf(DrawingFolder::backupDirectory() + "/layers.txt"), firstBackup) << "and its backup";
    EXPECT_EQ(bytesOf(layersFile(folder)), savedList) << "and its design";
    EXPECT_TRUE(filesOf(folder) == savedFiles) << "every file of it, as it was before the copy was saved";
    EXPECT_TRUE(DrawingFolder::isComplete(DrawingFolder::directoryFor(copy)))
        << "the copy is a design of its own";
    EXPECT_FALSE(QFileInfo::exists(DrawingFolder::instanceBackupDirectory(copy)));

    first.kill(); // SIGKILL: the first instance crashes with its backup on disk
    first.waitForFinished();
    const DrawingsLibrary::RecoveryResult r = DrawingsLibrary::checkBackupSave();
    EXPECT_EQ(r.outcome, DrawingsLibrary::Recovery::Restored);
    EXPECT_EQ(layerNames(folder).size(), 3) << "the first instance's work is back";
}

// Run by the test above as the first instance: opens the design, changes it and auto-saves, says
// so, and waits to be killed.
TEST(GallerySeams, ChildKeepsADesignOpen) {
    const QString documents = qEnvironmentVariable(qPrintable(kChildDocuments));
    if (documents.isEmpty())
        GTEST_SKIP() << "run as a child of GallerySeams.ASecondInstanceLeavesTheFirstOnesWorkAlone";
    DocumentsFolder::setPath(documents);
    UserDefaults::setStorePath(qEnvironmentVariable(qPrintable(kChildSettings)));
    Dialogs::setShared(std::make_unique<ScriptedDialogs>());
    ProfileScope scope("phone-375x667");
    auto app = startApp();
    app->openCanvas(qEnvironmentVariable(qPrintable(kChildDesign)));
    settle();
    ASSERT_NE(app->canvas(), nullptr);
    WBDrawingViewController& c = app->canvas()->controller();
    ASSERT_TRUE(c.sharedBackup);
    c.addLayerTapped();
    c.addLayerTapped();
    c.autoSaveCurrentDrawing();
    settle();
    ASSERT_TRUE(DrawingFolder::isComplete(DrawingFolder::backupDirectory()));
    std::printf("HOLDING\n");
    std::fflush(stdout);
    QThread::sleep(120); // killed long before
}
