#include "canvas/model/DrawingFolder.h"
#include "tests/canvas/StorageFixtures.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QProcess>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace storage_fixtures;

// A save killed at any point leaves a folder that opens as the old design or
// the new one, complete. The save runs in a child process (this test binary,
// re-run on the child test below) that dies right after its Nth file-system
// step, for every N until the save gets through.

namespace {
constexpr int kKilledExitCode = 77;
const char* kFolderVar = "POSTERLY_KILL_FOLDER";
const char* kStepVar = "POSTERLY_KILL_AFTER_STEP";
} // namespace

TEST(DrawingFolderKill, ChildWrite) {
    const QString folder = qEnvironmentVariable(kFolderVar);
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as the child of SaveKilledAtEveryStep";
    const int killAt = qEnvironmentVariableIntValue(kStepVar);
    int steps = 0;
    DrawingFolder::setFileOperationHook([&](const QString&) {
        if (++steps == killAt)
            std::_Exit(kKilledExitCode);
    });
    EXPECT_TRUE(DrawingFolder::write(folder, designB(), picture(8)));
    DrawingFolder::setFileOperationHook(nullptr);
}

TEST(DrawingFolderKill, SaveKilledAtEveryStep) {
    int oldSeen = 0, newSeen = 0;
    bool finished = false;
    for (int step = 1; step < 100 && !finished; ++step) {
        SCOPED_TRACE(step);
        TestEnv env;
        const QString folder = DrawingFolder::drawingsDirectory() + "/2B9E4C1A-8D7F-4A3B-B6E5-0C1D2E3F4A5B";
        ASSERT_TRUE(DrawingFolder::write(folder, designA(), picture(6)));
        ASSERT_TRUE(QDir().mkpath(folder + "/undo/0"));

        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(kFolderVar, folder);
        environment.insert(kStepVar, QString::number(step));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.setStandardOutputFile(QProcess::nullDevice());
        child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=DrawingFolderKill.ChildWrite"});
        ASSERT_TRUE(child.waitForFinished(60000));
        ASSERT_EQ(child.exitStatus(), QProcess::NormalExit);
        ASSERT_TRUE(child.exitCode() == 0 || child.exitCode() == kKilledExitCode) << child.exitCode();
        finished = child.exitCode() == 0;

        const DrawingFolder::ReadResult r = DrawingFolder::read(folder);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_TRUE(r.warnings.isEmpty()) << r.warnings.join('\n').toStdString();
        EXPECT_TRUE(QFileInfo::exists(folder + "/flat.png"));
        EXPECT_FALSE(QFileInfo::exists(DrawingFolder::bakTwin(folder)));
        const bool isOld = sameDesign(r.design, designA());
        const bool isNew = sameDesign(r.design, designB());
        EXPECT_TRUE(isOld || isNew);
        EXPECT_TRUE(!finished || isNew);
        oldSeen += isOld;
        newSeen += isNew;
    }
    EXPECT_TRUE(finished);
    EXPECT_GT(oldSeen, 3); // the kills covered the whole write
    EXPECT_GT(newSeen, 1);
}
