/*
 * Runs the built posterly binary as a child process to check its export-to-ORA and import commands
 * end to end. Each test writes a design folder into a temporary documents directory and points
 * import at it through POSTERLY_DOCUMENTS. Import prints the new design's id on stdout, and the
 * stored design is read back with DrawingFolder to compare records and pixels. Tests skip when no
 * binary is found. Bad input must exit 1 and leave the drawings folder empty, and a rejected
 * option must exit 2.
 */
#include "canvas/WBDrawingViewController.h"
#include "document/OpenRaster.h"
#include "tests/canvas/PosterlyBinary.h"
#include "tests/canvas/StorageFixtures.h"

#include <QtCore/QDir>
#include <gtest/gtest.h>

using namespace storage_fixtures;

// `posterly export <folder> out.ora` and `posterly import <file>`, run as a user would.

namespace {
QString fixture(const QString& name) {
    return QString(POSTERLY_TEST_FIXTURES) + "/openraster/" + name;
}

QStringList documentsEnvironment(const TestEnv& env) {
    return {"POSTERLY_DOCUMENTS=" + env.documents()};
}

// The layer container of the desktop window the commands lay a design out on, in points.
QSizeF layerArea() {
    // Builds a controller at the 1024 x 768 window size and reads its layer container bounds, so
    // expected sizes follow the controller's own layout.
    WBDrawingViewController canvas(QSizeF(1024, 768));
    return canvas.layerContainerView->bounds().size();
}

QStringList designsIn(const TestEnv& env) {
    // Skips . and .., so an empty list means import stored nothing.
    return QDir(env.documents() + "/drawings").entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
}

class OpenRasterCommands : public ::testing::TestWithParam<double> {
protected:
    void SetUp() override {
        if (posterly_process::binary().isEmpty())
            GTEST_SKIP() << "the posterly binary is not built";
    }
};

// The desktop window's layer area at the design's scale: a design made there
// goes out and comes back pixel for pixel, with every record.
TEST_P(OpenRasterCommands, ExportedDesignImportsBackUnchanged) {
    const double scale = GetParam();
    TestEnv env(scale);
    DrawingSnapshot d = designA();
    const QSize pixels = pixelSizeFor(layerArea(), scale);
    // The middle layer has no image; after the round trip it is expected as a fully transparent
    // image of the same pixel size.
    d.images = {picture(1, pixels), Image(), picture(2, pixels)};
    const QString folder = env.documents() + "/design";
    ASSERT_TRUE(DrawingFolder::write(folder, d, Image()));

    const QString ora = env.documents() + "/out.ora";
    const auto exported = posterly_process::run({"export", folder, ora});
    ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    const auto imported = posterly_process::run({"import", ora}, documentsEnvironment(env));
    ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    EXPECT_FALSE(imported.err.contains("warning")) << imported.err.toStdString();
    // stdout holds the id plus a newline. The drawings folder must then contain exactly that one
    // design.
    const QString id = QString::fromUtf8(imported.out).trimmed();
    EXPECT_EQ(designsIn(env), QStringList{id});

    const auto back = DrawingFolder::read(DrawingFolder::directoryFor(id));
    ASSERT_TRUE(back.ok) << back.error.toStdString();
    // The title comes from the ORA file name without its extension.
    EXPECT_EQ(back.design.title, "out");
    ASSERT_EQ(back.design.layers.size(), d.layers.size());
    for (std::size_t i = 0; i < d.layers.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back.design.layers[i]->layerName, d.layers[i]->layerName);
        EXPECT_EQ(back.design.layers[i]->visible, d.layers[i]->visible);
        EXPECT_EQ(back.design.layers[i]->transparency, d.layers[i]->transparency);
        QImage expected = d.images[i].isNull() ? QImage(pixels, QImage::Format_ARGB32_Premultiplied)
                                               : d.images[i].qimage();
        if (d.images[i].isNull())
            expected.fill(Qt::transparent);
        EXPECT_TRUE(imagesMatch(back.design.images[i].qimage(), expected));
    }
    // Import also writes a flattened picture beside the layers.
    EXPECT_TRUE(QFileInfo::exists(DrawingFolder::directoryFor(id) + "/flat.png"));
}

INSTANTIATE_TEST_SUITE_P(Scales, OpenRasterCommands, ::testing::Values(1.0, 2.0));

TEST(OpenRasterCommand, ImportRefusesBadFilesAndWritesNothing) {
    if (posterly_process::binary().isEmpty())
        GTEST_SKIP() << "the posterly binary is not built";
    TestEnv env;
    // One TestEnv serves all three files, so anything stored by an earlier refusal would fail the
    // later empty-folder checks.
    for (const char* name : {"bad_zip_bomb.ora", "bad_missing_layer.ora", "bad_huge_size.ora"}) {
        SCOPED_TRACE(name);
        const auto r = posterly_process::run({"import", fixture(name)}, documentsEnvironment(env));
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains(QString("posterly: \"%1\" cannot be imported: ").arg(name).toUtf8()))
            << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(designsIn(env).isEmpty());
    }
    // A path that does not exist is refused with exit code 1, the same as a bad archive.
    const auto picture =
        posterly_process::run({"import", env.documents() + "/missing.png"}, documentsEnvironment(env));
    EXPECT_EQ(picture.exitCode, 1);
    EXPECT_TRUE(designsIn(env).isEmpty());
}

// A picture becomes a one-layer design; a larger one is fitted with a warning.
TEST(OpenRasterCommand, ImportOfAPictureMakesAOneLayerDesign) {
    if (posterly_process::binary().isEmpty())
        GTEST_SKIP() << "the posterly binary is not built";
    TestEnv env;
    const QString png = env.documents() + "/Beach photo.png";
    QImage wide(8000, 100, QImage::Format_ARGB32);
    wide.fill(QColor(200, 100, 50));
    ASSERT_TRUE(wide.save(png));
    const auto r = posterly_process::run({"import", png}, documentsEnvironment(env));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("warning: The picture is larger than the design (8000 x 100 pixels)"))
        << r.err.toStdString();
    const auto back = DrawingFolder::read(DrawingFolder::directoryFor(QString::fromUtf8(r.out).trimmed()));
    ASSERT_TRUE(back.ok);
    ASSERT_EQ(back.design.layers.size(), 1u);
    EXPECT_EQ(back.design.layers[0]->layerName, "Beach photo");
    // The stored size is the layer area at scale 4, not the picture's 8000 x 100, matching the fit
    // the warning reports.
    EXPECT_EQ(back.pixelSizes[0], pixelSizeFor(layerArea(), 4));
}

TEST(OpenRasterCommand, ExportToOraTakesNoSize) {
    if (posterly_process::binary().isEmpty())
        GTEST_SKIP() << "the posterly binary is not built";
    TestEnv env;
    const QString folder = env.documents() + "/design";
    ASSERT_TRUE(DrawingFolder::write(folder, designA(), Image()));
    const auto r =
        posterly_process::run({"export", folder, env.documents() + "/out.ora", "--size", "100x100"});
    // Passing --size with an ORA target exits with 2 and creates no file.
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_FALSE(QFileInfo::exists(env.documents() + "/out.ora"));
}
} // namespace
