#include "canvas/model/LayerListArchive.h"
#include "tests/canvas/StorageFixtures.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <gtest/gtest.h>

using namespace storage_fixtures;

// The headless commands of the built application, run as a user would, with
// no display.

namespace {
QString posterlyBinary() {
    const QString dir = QCoreApplication::applicationDirPath();
    for (const QString& candidate : {dir + "/../app/posterly", dir + "/../../app/posterly"})
        if (QFileInfo(candidate).isExecutable())
            return QFileInfo(candidate).canonicalFilePath();
    return {};
}

struct Result {
    int exitCode = -1;
    QByteArray out, err;
};

Result posterly(const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(var);
    p.setProcessEnvironment(env);
    p.start(posterlyBinary(), args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return {};
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

QString writeDesign(const TestEnv& env, const DrawingSnapshot& d) {
    const QString folder = env.documents() + "/design";
    EXPECT_TRUE(DrawingFolder::write(folder, d, Image()));
    return folder;
}

class CommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        if (posterlyBinary().isEmpty())
            GTEST_SKIP() << "the posterly binary is not built";
    }
    TestEnv env;
};
} // namespace

TEST_F(CommandLine, InfoDescribesTheDesign) {
    const Result r = posterly({"info", writeDesign(env, designA())});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(r.out).object();
    EXPECT_EQ(json["title"].toString(), *designA().title);
    EXPECT_EQ(json["warnings"].toArray().size(), 0);
    const QJsonArray layers = json["layers"].toArray();
    ASSERT_EQ(layers.size(), 3);
    const QJsonObject middle = layers[1].toObject();
    EXPECT_EQ(middle["layerID"].toString(), designA().layers[1]->layerID);
    EXPECT_EQ(middle["layerName"].toString(), designA().layers[1]->layerName);
    EXPECT_FALSE(middle["visible"].toBool());
    EXPECT_EQ(middle["transparency"].toInt(), 40);
    EXPECT_EQ(middle["width"].toInt(), 0);
    EXPECT_EQ(layers[0].toObject()["width"].toInt(), 64);
    EXPECT_EQ(layers[0].toObject()["height"].toInt(), 48);
}

TEST_F(CommandLine, InfoReportsEachSkippedLayerAndUnreadableFile) {
    DrawingSnapshot d = designA();
    d.title.reset();
    const QString folder = writeDesign(env, d);
    d.layers[1]->layerID = "../../outside";
    putFile(folder + "/layers.txt", LayerListArchive::encode(d.layers));
    putFile(folder + '/' + d.layers[0]->layerID + ".png", "garbage");

    const Result r = posterly({"info", folder});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(r.out).object();
    EXPECT_TRUE(json["title"].isNull());
    EXPECT_EQ(json["layers"].toArray().size(), 2);
    EXPECT_EQ(json["layers"].toArray()[0].toObject()["width"].toInt(), 0);
    EXPECT_EQ(json["warnings"].toArray().size(), 2) << r.out.toStdString();
}

TEST_F(CommandLine, AnInterruptedSaveIsReadFromItsTwinWithoutRepairing) {
    const QString folder = writeDesign(env, designA());
    ASSERT_TRUE(QDir().rename(folder, DrawingFolder::bakTwin(folder)));
    ASSERT_TRUE(QDir().mkpath(folder));
    const Result r = posterly({"info", folder});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(r.out).object()["layers"].toArray().size(), 3);
    EXPECT_TRUE(QFileInfo::exists(DrawingFolder::bakTwin(folder)));
    EXPECT_EQ(entries(folder), QStringList());
}

TEST_F(CommandLine, BadFoldersFailWithAMessage) {
    const QString empty = env.documents() + "/empty";
    QDir().mkpath(empty);
    const QString garbage = env.documents() + "/garbage";
    QDir().mkpath(garbage);
    putFile(garbage + "/layers.txt", "bplist00 but not really");
    const QString out = env.documents() + "/out.png";
    struct Case {
        QStringList args;
        int exitCode;
    } cases[] = {
        {{"info", env.documents() + "/missing"}, 1},
        {{"info", empty}, 1},
        {{"info", garbage}, 1},
        {{"info"}, 2},
        {{"export", garbage, out}, 1},
        {{"export", empty, out}, 1},
        {{"export", empty, env.documents() + "/out.gif"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Result r = posterly(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.contains("posterly: ") || r.err.contains("usage: ")) << r.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(out));
    }
}

// The export is the canvas's own flattened image of the design.
TEST_F(CommandLine, ExportWritesTheFlattenedDesign) {
    DrawingSnapshot d = designA();
    const QSize layerArea(1524, 880); // the desktop window's layer area
    d.images = {picture(1, layerArea), Image(), picture(2, layerArea)};
    const QString folder = writeDesign(env, d);

    const QString png = env.documents() + "/out.png", jpg = env.documents() + "/out.jpg";
    const Result r = posterly({"export", folder, png});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    ASSERT_EQ(posterly({"export", folder, jpg}).exitCode, 0);
    EXPECT_TRUE(fileBytes(jpg).startsWith("\xFF\xD8\xFF"));

    WBDrawingViewController canvas(QSizeF(1024, 768));
    canvas.setSizeSaveView();
    canvas.showLoadedLayers(DrawingFolder::read(folder).design);
    const Image expected = canvas.getFlattenedImageOfDrawing();
    EXPECT_TRUE(imagesMatch(Image(QImage(png)), expected));
}

// A custom size fits the design inside it with its aspect kept; a PDF is a
// one-page document; sizes that cannot be used fall back with a warning or
// are refused.
TEST_F(CommandLine, ExportSizesAndPdf) {
    DrawingSnapshot d = designA();
    const QSize layerArea(1524, 880);
    d.images = {picture(1, layerArea), Image(), picture(2, layerArea)};
    const QString folder = writeDesign(env, d);
    const QString out = env.documents() + "/sized.png";
    struct Case {
        QString size;
        int exitCode;
        QSize expected;
        bool warns;
    } cases[] = {
        {"1000x500", 0, QSize(753, 500), false}, // the design is 1024 x 680 points
        {"512X512", 0, QSize(512, 340), false},  {"0x500", 0, QSize(1024, 680), false},
        {"1000x0", 0, QSize(1024, 680), true},   {"-5x100", 0, QSize(1024, 680), true},
        {"wide", 2, QSize(0, 0), false}, // nothing written
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size.toStdString());
        QFile::remove(out);
        const Result r = posterly({"export", folder, out, "--size", c.size});
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        EXPECT_EQ(QImage(out).size(), c.expected);
        EXPECT_EQ(r.err.contains("warning: "), c.warns) << r.err.toStdString();
    }
    const QString pdf = env.documents() + "/design.pdf";
    ASSERT_EQ(posterly({"export", folder, pdf}).exitCode, 0);
    EXPECT_TRUE(fileBytes(pdf).startsWith("%PDF-"));
    EXPECT_EQ(posterly({"export", folder, pdf, "--size"}).exitCode, 2);
}
