#include "document/DrawingFolder.h"
#include "document/LayerListArchive.h"
#include "tests/canvas/StorageFixtures.h"
#include "tests/support/TestEnv.h"

#include <QtCore/QBuffer>
#include <QtCore/QCoreApplication>
#include <QtCore/QProcess>
#include <QtGui/QImageWriter>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace storage_fixtures;

// A save killed at any point leaves a folder that opens as the old design or
// the new one, complete. The save runs in a child process (this test binary,
// re-run on the child test below) that dies right after its Nth file-system
// step, for every N until the save gets through. Besides our own writer, the
// table has a program that writes the layer list before the pictures and
// writes files in place: its folder is complete only once every picture the
// list names is there and decodes, until then the "_bak" twin must win.

namespace {
constexpr int kKilledExitCode = 77;
const char* kFolderVar = "POSTERLY_KILL_FOLDER";
const char* kStepVar = "POSTERLY_KILL_AFTER_STEP";
const char* kWriterVar = "POSTERLY_KILL_WRITER";

int g_steps = 0, g_killAt = 0;
void fileStep() {
    if (++g_steps == g_killAt)
        std::_Exit(kKilledExitCode);
}

// Writes a file without a temporary name, in two halves.
void writeInPlace(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::_Exit(3);
    f.write(bytes.left(bytes.size() / 2));
    f.flush();
    fileStep();
    f.write(bytes.mid(bytes.size() / 2));
    f.close();
    fileStep();
}

QByteArray encoded(const Image& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image.qimage());
    return bytes;
}

// The other program: folder aside, title and flat picture, the layer list, then the pictures.
void listFirstWrite(const QString& folder, const DrawingSnapshot& design, const Image& flat) {
    const QString bak = DrawingFolder::bakTwin(folder);
    QDir().rename(folder, bak);
    fileStep();
    QDir().mkpath(folder);
    fileStep();
    writeInPlace(folder + "/title.txt", design.title->toUtf8());
    writeInPlace(folder + "/flat.png", encoded(flat, "jpeg"));
    writeInPlace(folder + "/layers.txt", LayerListArchive::encode(design.layers));
    for (std::size_t i = 0; i < design.layers.size(); ++i)
        if (!design.images[i].isNull())
            writeInPlace(DrawingFolder::layerImagePath(folder, design.layers[i]->layerID),
                         encoded(design.images[i], "png"));
    QDir(bak).removeRecursively();
    fileStep();
}
} // namespace

TEST(DrawingFolderKill, ChildWrite) {
    const QString folder = qEnvironmentVariable(kFolderVar);
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as the child of SaveKilledAtEveryStep";
    g_killAt = qEnvironmentVariableIntValue(kStepVar);
    if (qEnvironmentVariable(kWriterVar) == "list-first") {
        listFirstWrite(folder, designB(), picture(8));
        return;
    }
    DrawingFolder::setFileOperationHook([](const QString&) { fileStep(); });
    EXPECT_TRUE(DrawingFolder::write(folder, designB(), picture(8)));
    DrawingFolder::setFileOperationHook(nullptr);
}

TEST(DrawingFolderKill, SaveKilledAtEveryStep) {
    for (const char* writer : {"ours", "list-first"}) {
        SCOPED_TRACE(writer);
        int oldSeen = 0, newSeen = 0;
        bool finished = false;
        for (int step = 1; step < 100 && !finished; ++step) {
            SCOPED_TRACE(step);
            TestEnv env;
            const QString folder =
                DrawingFolder::drawingsDirectory() + "/2B9E4C1A-8D7F-4A3B-B6E5-0C1D2E3F4A5B";
            ASSERT_TRUE(DrawingFolder::write(folder, designA(), picture(6)));
            ASSERT_TRUE(QDir().mkpath(folder + "/undo/0"));

            QProcess child;
            QProcessEnvironment environment = childTestEnvironment();
            environment.insert(kFolderVar, folder);
            environment.insert(kStepVar, QString::number(step));
            environment.insert(kWriterVar, writer);
            child.setProcessEnvironment(environment);
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.setStandardOutputFile(QProcess::nullDevice());
            child.start(QCoreApplication::applicationFilePath(),
                        {"--gtest_filter=DrawingFolderKill.ChildWrite"});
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
        EXPECT_GT(newSeen, 0);
    }
}
