/*
 * Runs the built command-line binary as a separate process and checks its exit code, standard
 * output and standard error. Each test gets a fresh TestEnv, writes a design folder with
 * DrawingFolder::write or alters one by hand, runs info, export or place through
 * posterly_process::run, then parses the JSON or reads the written file. The cases expect exit
 * code 0 for success, 1 for a design that cannot be read and 2 for a usage mistake. The whole
 * fixture is skipped when no binary path is found.
 */
#include "document/LayerListArchive.h"
#include "tests/canvas/PosterlyBinary.h"
#include "tests/canvas/StorageFixtures.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

using namespace storage_fixtures;

// The headless commands of the built application, run as a user would, with
// no display.

namespace {
// An empty path means the binary was not built, which SetUp turns into a skip.
QString posterlyBinary() {
    return posterly_process::binary();
}

struct Result {
    int exitCode = -1;
    QByteArray out, err;
};

// A process that did not finish gives the default Result, exit code -1, which matches no expected
// code.
Result posterly(const QStringList& args) {
    const posterly_process::Result r = posterly_process::run(args);
    if (!r.finished)
        return {};
    return {r.exitCode, r.out, r.err};
}

// Always writes the same folder under documents, so a test that writes twice removes it first.
// EXPECT rather than ASSERT lets the helper still return the path.
QString writeDesign(const TestEnv& env, const DrawingSnapshot& d) {
    const QString folder = env.documents() + "/design";
    EXPECT_TRUE(DrawingFolder::write(folder, d, Image()));
    return folder;
}

class CommandLine : public ::testing::Test {
protected:
    // The skip happens before the test body, so no process is started.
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
    // The middle layer must come out hidden, at transparency 40 and with width 0, while the first
    // is 64 by 48.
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
    // The second layer's id is changed to one that leads outside the folder and the layer list is
    // rewritten; the first layer's image file is then replaced with bytes that are not an image.
    d.layers[1]->layerID = "../../outside";
    putFile(folder + "/layers.txt", LayerListArchive::encode(d.layers));
    putFile(folder + '/' + d.layers[0]->layerID + ".png", "garbage");

    const Result r = posterly({"info", folder});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(r.out).object();
    EXPECT_FALSE(json.contains("title")) << "a design without a title has no \"title\"";
    // The changed layer is left out, so 2 layers remain; the unreadable image keeps its layer with
    // width 0, and each problem adds one warning.
    EXPECT_EQ(json["layers"].toArray().size(), 2);
    EXPECT_EQ(json["layers"].toArray()[0].toObject()["width"].toInt(), 0);
    EXPECT_EQ(json["warnings"].toArray().size(), 2) << r.out.toStdString();
}

TEST_F(CommandLine, AnInterruptedSaveIsReadFromItsTwinWithoutRepairing) {
    const QString folder = writeDesign(env, designA());
    // Leaves the design only in its bak twin, with an empty folder in its place, as after an
    // interrupted save.
    ASSERT_TRUE(QDir().rename(folder, DrawingFolder::bakTwin(folder)));
    ASSERT_TRUE(QDir().mkpath(folder));
    const Result r = posterly({"info", folder});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(r.out).object()["layers"].toArray().size(), 3);
    // Reading must not repair anything: the twin stays and the folder stays empty.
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
    // Missing, empty and garbage folders exit 1; a missing folder argument and an unsupported
    // extension such as gif exit 2.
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
        // A failure prints nothing to stdout, prints an error or the usage to stderr, and never
        // creates out.png.
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.contains("posterly: ") || r.err.contains("usage: ")) << r.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(out));
    }
}

// The export is the canvas's own flattened image of the design.
TEST_F(CommandLine, ExportWritesTheFlattenedDesign) {
    DrawingSnapshot d = designA();
    const QSize layerArea(1524, 880); // the desktop window's layer area
    // Layers sized like the desktop layer area, with an empty middle image.
    d.images = {picture(1, layerArea), Image(), picture(2, layerArea)};
    const QString folder = writeDesign(env, d);

    const QString png = env.documents() + "/out.png", jpg = env.documents() + "/out.jpg";
    const Result r = posterly({"export", folder, png});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    ASSERT_EQ(posterly({"export", folder, jpg}).exitCode, 0);
    // The JPEG file must begin with the JPEG start-of-image marker.
    EXPECT_TRUE(fileBytes(jpg).startsWith("\xFF\xD8\xFF"));

    // The expected image is built in this process: a headless canvas sized for saving, loaded from
    // the same folder, then flattened.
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
    // From the 1024 by 680 design: at 1000x500 the height limits, 1024 × 500 / 680 ≈ 753 wide; at
    // 512x512 the width limits, giving half of 680, 340 high. 0x500 keeps the design size
    // silently, 1000x0 and a negative side keep it with a warning, and a non-number exits 2 with
    // nothing written.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size.toStdString());
        // Removes the previous case's file, so a refused size reads as an empty 0 by 0 image.
        QFile::remove(out);
        const Result r = posterly({"export", folder, out, "--size", c.size});
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        EXPECT_EQ(QImage(out).size(), c.expected);
        EXPECT_EQ(r.err.contains("warning: "), c.warns) << r.err.toStdString();
    }
    const QString pdf = env.documents() + "/design.pdf";
    ASSERT_EQ(posterly({"export", folder, pdf}).exitCode, 0);
    EXPECT_TRUE(fileBytes(pdf).startsWith("%PDF-"));
    // --size with no value after it is a usage mistake.
    EXPECT_EQ(posterly({"export", folder, pdf, "--size"}).exitCode, 2);
}

// The options every command-line program answers, and mistakes: nothing opens a window or makes a
// design folder, help and version go to stdout, a mistake prints the usage to stderr.
TEST_F(CommandLine, HelpVersionAndMistakes) {
    struct Case {
        QStringList args;
        int exitCode;
        const char* out; // what stdout holds ("" = nothing)
        const char* err; // what stderr holds ("" = nothing)
    } cases[] = {
        {{"--help"}, 0, "Usage: posterly", ""},
        {{"-h"}, 0, "Usage: posterly", ""},
        {{"--version"}, 0, "posterly ", ""},
        {{"-v"}, 0, "posterly ", ""},
        {{"--no-such-option"}, 2, "", "Usage: posterly"},
        {{"frobnicate"}, 2, "", "Usage: posterly"},
        {{"info", "--no-such-option", "x"}, 2, "", "Usage: posterly"},
        {{"info", "a", "b"}, 2, "", "Usage: posterly"},
        {{"--drawing"}, 2, "", "Usage: posterly"},
    };
    // HOME, XDG_DATA_HOME and the documents folder all point inside the test folder, so the check
    // for a drawings folder looks where the binary would make one.
    const QString home = env.documents() + "/home";
    const QString documents = env.documents() + "/docs";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const posterly_process::Result r = posterly_process::run(
            c.args, {"HOME=" + home, "XDG_DATA_HOME=" + home + "/data", "POSTERLY_DOCUMENTS=" + documents});
        ASSERT_TRUE(r.finished) << r.err.toStdString();
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        // An empty expected string means that stream must be empty; contains with an empty string
        // always holds, so then only the emptiness check matters.
        EXPECT_EQ(r.out.isEmpty(), !*c.out) << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(c.out)) << r.out.toStdString();
        EXPECT_EQ(r.err.isEmpty(), !*c.err) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.err)) << r.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(documents + "/drawings"));
    }
    // The usage names the commands and what `info` prints.
    const QByteArray help = posterly_process::run({"--help"}).out;
    for (const char* word : {"info", "export", "--drawing", "title", "layers", "warnings"})
        EXPECT_TRUE(help.contains(word)) << word;
}

// `place` prints the map search's places as one JSON array, best first, without a display; nothing
// found is an empty array and still a success.
TEST_F(CommandLine, PlacePrintsTheSearchsPlacesAsJson) {
    // The outlines' places are kept in the cache folder by the first search and read from there by
    // the next, with the same answer.
    QTemporaryDir cacheHome;
    // Every run here shares one cache folder through XDG_CACHE_HOME, so the second search can read
    // what the first kept.
    auto posterly = [&](const QStringList& args) {
        const posterly_process::Result r = posterly_process::run(args, {"XDG_CACHE_HOME=" + cacheHome.path()});
        return Result{r.finished ? r.exitCode : -1, r.out, r.err};
    };
    const Result firstRun = posterly({"place", "Bavaria"});
    const QString kept = cacheHome.path() + "/posterly/posterly/area-places.bin";
    EXPECT_TRUE(QFileInfo::exists(kept));
    const Result second = posterly({"place", "Bavaria"});
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_FALSE(second.out.trimmed().isEmpty());
    EXPECT_EQ(second.out, firstRun.out);

    // The query is passed as two arguments; the best match must be the town, with a null bbox.
    const Result paris = posterly({"place", "Paris,", "Texas"});
    ASSERT_EQ(paris.exitCode, 0) << paris.err.toStdString();
    const QJsonArray found = QJsonDocument::fromJson(paris.out).array();
    ASSERT_FALSE(found.isEmpty()) << paris.out.toStdString();
    const QJsonObject first = found[0].toObject();
    EXPECT_EQ(first["name"].toString(), "Paris");
    EXPECT_EQ(first["country"].toString(), "United States");
    EXPECT_EQ(first["kind"].toString(), "town");
    EXPECT_NEAR(first["latitude"].toDouble(), 33.66, 0.05);
    EXPECT_TRUE(first["bbox"].isNull());
    const QJsonObject france = QJsonDocument::fromJson(posterly({"place", "France"}).out).array()[0].toObject();
    EXPECT_EQ(france["kind"].toString(), "country");
    ASSERT_EQ(france["bbox"].toArray().size(), 4);
    // The bbox holds four numbers, the first smaller than the third.
    EXPECT_LT(france["bbox"].toArray()[0].toDouble(), france["bbox"].toArray()[2].toDouble());
    // A query that matches nothing still exits 0 and prints an empty array.
    const Result none = posterly({"place", "Qwxzvbn"});
    EXPECT_EQ(none.exitCode, 0);
    EXPECT_EQ(none.out.trimmed(), "[]");
    EXPECT_EQ(posterly({"place"}).exitCode, 2);
}

// "title" is the title file's text, "" for an empty file, and left out when the design has none.
TEST_F(CommandLine, InfoTitleIsTheTitleFileOrAbsent) {
    struct Case {
        std::optional<QString> title;
    } cases[] = {{QString("Flyer")}, {QString("")}, {std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.value_or("(none)").toStdString());
        DrawingSnapshot d = designB();
        d.title = c.title;
        // Removes the previous case's folder so its title file cannot linger into a case without
        // one.
        QDir(env.documents() + "/design").removeRecursively();
        const Result r = posterly({"info", writeDesign(env, d)});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QJsonObject json = QJsonDocument::fromJson(r.out).object();
        EXPECT_EQ(json.contains("title"), c.title.has_value()) << r.out.toStdString();
        if (c.title) {
            EXPECT_TRUE(json["title"].isString());
            EXPECT_EQ(json["title"].toString(), *c.title);
        }
        // No key is written as null, not even for a missing title.
        EXPECT_FALSE(r.out.contains("null"));
    }
}
