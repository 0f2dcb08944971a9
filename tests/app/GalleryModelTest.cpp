#include "app/shell/GalleryModel.h"
#include "app/shell/DrawingsLibrary.h"
#include "app/shell/DrawingsLock.h"
#include "platform/Log.h"
#include "platform/Queues.h"
#include "platform/Scheduler.h"
#include "platform/UserDefaults.h"
#include "tests/app/ShellFixtures.h"
#include "tests/support/TestEnv.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QLockFile>
#include <QtCore/QProcess>
#include <gtest/gtest.h>

using namespace shell_fixtures;

namespace {
QString drawings() {
    return DrawingFolder::drawingsDirectory();
}

QStringList names(const QStringList& paths) {
    QStringList out;
    for (const QString& p : paths)
        out << QFileInfo(p).fileName();
    return out;
}

QString titleOf(const QString& folder) {
    return DrawingsLibrary::readTitle(folder);
}

void settle() {
    BackgroundQueue::waitForAll();
    MainQueue::drain();
}
} // namespace

TEST(GalleryListing, NewestFirstByTheLayerListDate) {
    TestEnv env;
    const QDateTime day = QDateTime::currentDateTimeUtc().addDays(-1);
    const QString ten = writeDesign("ten"), twelve = writeDesign("twelve"), eleven = writeDesign("eleven");
    setModified(layersFile(ten), day.addSecs(10 * 3600));
    setModified(layersFile(eleven), day.addSecs(11 * 3600));
    setModified(layersFile(twelve), day.addSecs(12 * 3600));
    // Folder dates say otherwise; only the layer list counts.
    setModified(twelve, day);
    // Not designs, or not openable: never listed.
    QDir().mkpath(drawings() + "/" + Uuid::makeString()); // no layer list
    writeDesign("backup", Qt::blue, "backup");
    QDir().rename(writeDesign("twin"), ten + "_bak");
    writeDesign("kept", Qt::blue, "backup-kept-20260101-000000");
    QDir().mkpath(drawings() + "/not-a-uuid");
    QFile::copy(layersFile(ten), drawings() + "/not-a-uuid/layers.txt");

    const QStringList listed = DrawingsLibrary::listDrawings();
    ASSERT_EQ(listed.size(), 3) << names(listed).join(", ").toStdString();
    EXPECT_EQ(titleOf(listed[0]), "twelve");
    EXPECT_EQ(titleOf(listed[1]), "eleven");
    EXPECT_EQ(titleOf(listed[2]), "ten");

    // An empty or missing drawings folder lists nothing.
    QDir(drawings()).removeRecursively();
    EXPECT_TRUE(DrawingsLibrary::listDrawings().isEmpty());
}

TEST(GalleryListing, TitlesOfItems) {
    TestEnv env;
    const QString titled = writeDesign(QString::fromUtf8("Sommerfest — 夏"));
    const QString untitled = writeDesign("x");
    QFile::remove(untitled + "/title.txt");
    setModified(layersFile(untitled), QDateTime::currentDateTimeUtc().addSecs(-100));
    GalleryModel model;
    model.viewDidLoad();
    model.populateDrawings();
    settle();
    ASSERT_EQ(model.numberOfItems(), 3);
    EXPECT_EQ(model.titleForItem(0), "New Design");
    EXPECT_EQ(model.titleForItem(1), QString::fromUtf8("Sommerfest — 夏"));
    EXPECT_EQ(model.titleForItem(2), "Item title");
    EXPECT_EQ(model.drawingIDForItem(0), "");
    EXPECT_EQ(model.drawingIDForItem(1), QFileInfo(titled).fileName());
}

TEST(GalleryNotice, SavedNoticeOffsetByScreenHeight) {
    struct Row {
        QSizeF screen;
        bool tablet;
        double offset;
    };
    const Row rows[] = {
        {{414, 736}, false, -100}, {{375, 667}, false, -105},  {{320, 568}, false, 100},
        {{1024, 1366}, true, -120}, {{1366, 1024}, true, -120}, {{1024, 768}, true, -80},
        {{375, 812}, false, -80},   {{1366, 700}, false, -80}, // a 1366 side counts only on a tablet
    };
    for (const Row& r : rows)
        EXPECT_EQ(GalleryModel::savedNoticeOffset(r.screen, r.tablet), r.offset)
            << r.screen.width() << "x" << r.screen.height();
}

// Each row: what is on disk at start, and what recovery must leave.
TEST(BackupRecovery, RestoresOnlyACompleteBackupOverAnOlderDesign) {
    enum class Target { Absent, Older, Newer, CrashLeftTwin };
    enum class Backup { Complete, NoList, BadPicture };
    const struct {
        const char* name;
        Target target;
        Backup backup;
        QString storedName; // "<id>" for the design's id
        DrawingsLibrary::Recovery outcome;
        const char* titleAfter; // of the design's folder, "" when it must not exist
    } rows[] = {
        {"complete backup, older design", Target::Older, Backup::Complete, "<id>",
         DrawingsLibrary::Recovery::Restored, "backup"},
        {"complete backup, no design yet", Target::Absent, Backup::Complete, "<id>",
         DrawingsLibrary::Recovery::Restored, "backup"},
        {"backup without layer list", Target::Older, Backup::NoList, "<id>",
         DrawingsLibrary::Recovery::KeptAsideIncomplete, "saved"},
        {"backup with a broken picture", Target::Older, Backup::BadPicture, "<id>",
         DrawingsLibrary::Recovery::KeptAsideIncomplete, "saved"},
        {"design newer than the backup", Target::Newer, Backup::Complete, "<id>",
         DrawingsLibrary::Recovery::KeptAsideOlder, "saved"},
        {"crash-left _bak twin of the design", Target::CrashLeftTwin, Backup::Complete, "<id>",
         DrawingsLibrary::Recovery::Restored, "backup"},
        {"name not UUID-shaped", Target::Older, Backup::Complete, "../../etc",
         DrawingsLibrary::Recovery::KeptAsideBadName, "saved"},
        {"no name stored", Target::Older, Backup::Complete, "", DrawingsLibrary::Recovery::NothingToDo,
         "saved"},
    };
    for (const auto& r : rows) {
        TestEnv env;
        const QString id = Uuid::makeString();
        const QString folder = drawings() + '/' + id;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        if (r.target != Target::Absent) {
            writeDesign("saved", Qt::red, id);
            setModified(layersFile(folder), now.addSecs(r.target == Target::Newer ? -10 : -3600));
        }
        writeDesign("backup", Qt::green, "backup");
        const QString backup = DrawingFolder::backupDirectory();
        setModified(layersFile(backup), now.addSecs(-600));
        if (r.backup == Backup::NoList)
            QFile::remove(layersFile(backup));
        if (r.backup == Backup::BadPicture)
            for (const QFileInfo& png : QDir(backup).entryInfoList({"*.png"}))
                if (png.fileName() != "flat.png") {
                    QFile f(png.filePath());
                    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
                    f.write("not a picture");
                }
        if (r.target == Target::CrashLeftTwin) {
            // The design was being saved: its old content sits in the twin, the folder is half written.
            QDir().rename(folder, folder + "_bak");
            QDir().mkpath(folder);
        }
        QString stored = r.storedName;
        stored.replace("<id>", id);
        if (!stored.isEmpty())
            UserDefaults::standard().setString("autosaveNameString", stored);

        LogCapture log;
        const auto result = DrawingsLibrary::checkBackupSave();
        EXPECT_EQ(result.outcome, r.outcome) << r.name;
        const QString title = r.titleAfter;
        EXPECT_EQ(QFileInfo::exists(layersFile(folder)), !title.isEmpty()) << r.name;
        if (!title.isEmpty()) {
            EXPECT_EQ(titleOf(folder), title) << r.name;
        }
        EXPECT_FALSE(QFileInfo::exists(folder + "_bak")) << r.name;
        // Never a path outside the drawings folder from a stored name.
        EXPECT_FALSE(QFileInfo::exists(env.documents() + "/etc")) << r.name;
        if (result.outcome == DrawingsLibrary::Recovery::Restored) {
            EXPECT_FALSE(QFileInfo::exists(backup)) << r.name;
            EXPECT_TRUE(log.contains("error ")) << r.name;
        } else if (r.outcome != DrawingsLibrary::Recovery::NothingToDo) {
            // The backup is still somewhere, kept aside, and said so.
            EXPECT_TRUE(DrawingsLibrary::isKeptBackupName(QFileInfo(result.keptAt).fileName())) << r.name;
            EXPECT_TRUE(QFileInfo(result.keptAt).isDir()) << r.name;
            EXPECT_TRUE(log.lines().filter("kept as").size() == 1) << r.name;
            EXPECT_FALSE(DrawingsLibrary::listDrawings().contains(result.keptAt));
        }
    }
}

// The clean-up 4 seconds after load removes what holds no design and nothing else.
TEST(GalleryCleanup, FourSecondsAfterLoadProtectedKindsStay) {
    TestEnv env;
    const QDateTime old = QDateTime::currentDateTimeUtc().addSecs(-3600);
    const QString design = writeDesign("a design");
    const QString orphan = drawings() + '/' + Uuid::makeString();
    QDir().mkpath(orphan + "/undo/1");
    QFile stray(drawings() + "/stray.txt");
    stray.open(QIODevice::WriteOnly);
    stray.write("x");
    stray.close();
    // Protected: being written right now (fresh files), the open design's folder, "backup",
    // a lone "_bak" twin, a crash-left design with a complete twin, a kept-aside backup.
    const QString busy = drawings() + '/' + Uuid::makeString();
    QDir().mkpath(busy + "/undo/0");
    const QString open = drawings() + '/' + Uuid::makeString();
    QDir().mkpath(open + "/undo/0");
    QDir().mkpath(DrawingFolder::backupDirectory());
    const QString loneTwin = drawings() + "/something_bak";
    QDir().mkpath(loneTwin);
    const QString crashed = writeDesign("crashed mid-save");
    QDir().rename(crashed, crashed + "_bak");
    QDir().mkpath(crashed);
    const QString kept = drawings() + "/backup-kept-20260101-000000";
    QDir().mkpath(kept);
    for (const QString& p :
         {orphan, open, DrawingFolder::backupDirectory(), loneTwin, crashed, kept, crashed + "_bak", design})
        ageTree(p, old);
    setModified(stray.fileName(), old);

    GalleryModel model;
    model.canvasOpened(QFileInfo(open).fileName());
    std::optional<DrawingsLibrary::CleanupResult> result;
    model.cleanedUp = [&](const DrawingsLibrary::CleanupResult& r) { result = r; };
    model.viewDidLoad();
    settle();
    // The crash-left design is back from its twin at once, before the gallery first lists.
    EXPECT_EQ(titleOf(crashed), "crashed mid-save");
    EXPECT_FALSE(QFileInfo::exists(crashed + "_bak"));
    Scheduler::shared().advance(3.9);
    settle();
    EXPECT_FALSE(result.has_value());
    EXPECT_TRUE(QFileInfo::exists(orphan));
    Scheduler::shared().advance(0.2);
    settle();
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(QFileInfo::exists(orphan));
    EXPECT_FALSE(QFileInfo::exists(stray.fileName()));
    for (const QString& p : {design, busy, open, DrawingFolder::backupDirectory(), loneTwin, kept})
        EXPECT_TRUE(QFileInfo::exists(p)) << p.toStdString();
    EXPECT_EQ(titleOf(crashed), "crashed mid-save");
    EXPECT_TRUE(result->recovered.isEmpty()) << "nothing left to settle";
    model.populateDrawings(); // as the gallery does when it first shows
    EXPECT_EQ(model.drawings().size(), 2);
}

// Another running instance with a canvas open holds the drawings folder: this one
// neither recovers nor cleans up. A lock left by a dead process is taken over.
TEST(GalleryCleanup, AnotherInstancesLiveWorkIsLeftAlone) {
    TestEnv env;
    const QString orphan = drawings() + '/' + Uuid::makeString();
    QDir().mkpath(orphan);
    ageTree(orphan, QDateTime::currentDateTimeUtc().addSecs(-3600));
    writeDesign("backup", Qt::green, "backup");
    const QString id = Uuid::makeString();
    UserDefaults::standard().setString("autosaveNameString", id);

    // A lock file naming a live process (this test's parent shell stands in for the other
    // instance; the lock records a pid that is alive and not ours).
    QDir().mkpath(env.documents());
    {
        QProcess sleeper;
        sleeper.start("sleep", {"30"});
        ASSERT_TRUE(sleeper.waitForStarted());
        QFile f(DrawingsLock::lockFilePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::number(sleeper.processId()) + "\nsleep\n" + QSysInfo::machineHostName().toUtf8() +
                "\n");
        f.close();
        EXPECT_EQ(DrawingsLibrary::checkBackupSave().outcome, DrawingsLibrary::Recovery::Locked);
        EXPECT_TRUE(DrawingsLibrary::cleanupOrphanedDrawings({}, QDateTime::currentDateTimeUtc()).locked);
        EXPECT_TRUE(QFileInfo::exists(orphan));
        EXPECT_TRUE(QFileInfo::exists(DrawingFolder::backupDirectory()));
        sleeper.kill();
        sleeper.waitForFinished();
    }
    // Its process is gone: the stale lock is taken over.
    EXPECT_EQ(DrawingsLibrary::checkBackupSave().outcome, DrawingsLibrary::Recovery::Restored);
    EXPECT_FALSE(DrawingsLibrary::cleanupOrphanedDrawings({}, QDateTime::currentDateTimeUtc()).locked);
    EXPECT_FALSE(QFileInfo::exists(orphan));
    EXPECT_FALSE(DrawingsLock::heldHere());
}
