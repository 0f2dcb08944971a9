/*
 * Tests the OpenRaster path both ways. A design's layers are encoded into a zip archive, decoded
 * back into a document and placed into a design again, and names, visibility, transparency, scale
 * and pixels are compared at scales 1 and 2. Fixture archives are read too: one picture built
 * independently is checked against its JSON description, and damaged archives must be refused with
 * an error naming the fault. The last two tests build an OpenRaster::Document by hand and check
 * how placeInDesign fits a larger picture into the target area with a notice, and how it centres a
 * smaller one.
 */
#include "document/OpenRaster.h"
#include "document/OpenRasterImport.h"
#include "document/ZipArchive.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/TestEnv.h"

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtGui/QPainter>
#include <gtest/gtest.h>
#include <random>

namespace {
// Fixture files live in the openraster folder under the path given by POSTERLY_TEST_FIXTURES.
QString fixture(const QString& name) {
    return QString(POSTERLY_TEST_FIXTURES) + "/openraster/" + name;
}

// A layer picture with every kind of pixel the round trip must keep: opaque,
// half and barely covered, fully transparent, in many colours.
Image noisyLayer(QSize pixels, double scale, unsigned seed) {
    QImage q(pixels, QImage::Format_ARGB32_Premultiplied);
    // A fixed seed gives each layer the same pixels on every run, and the seeds i + 1 make the
    // layers differ from one another.
    std::mt19937 rng(seed);
    for (int y = 0; y < q.height(); ++y)
        for (int x = 0; x < q.width(); ++x) {
            // About one pixel in four (rng() % 4 == 0) is fully transparent; the rest get any
            // alpha from 0 to 255, including the barely covered ones that premultiplication rounds
            // hardest.
            const int a = int(rng() % 4 == 0 ? 0 : rng() % 256);
            q.setPixel(x, y, qPremultiply(qRgba(int(rng() % 256), int(rng() % 256), int(rng() % 256), a)));
        }
    q.setDevicePixelRatio(scale);
    return Image(std::move(q));
}

std::shared_ptr<WBDrawingLayer> layer(const QString& name, bool visible, int transparency) {
    auto l = std::make_shared<WBDrawingLayer>();
    l->layerID = "7D3A1F20-4B6C-4E8D-9F01-23456789ABC" + QString::number(transparency % 10);
    l->layerName = name;
    l->visible = visible;
    l->transparency = transparency;
    return l;
}

// The parameter is the display scale that TestEnv and the layer images use.
class OpenRasterRoundTrip : public ::testing::TestWithParam<double> {};

TEST_P(OpenRasterRoundTrip, DesignThroughArchiveAndBackKeepsEveryLayer) {
    const double scale = GetParam();
    TestEnv env(scale);
    // Pixel size grows with the scale: 37 x 23 at 1.0 and 74 x 46 at 2.0.
    const QSize pixels = QSize(37, 23) * scale;
    DrawingSnapshot design;
    // The names hold XML-special characters, an empty string and non-ASCII text, and the
    // transparencies 0, 37, 100 and 1 cover both ends and the steps next to them.
    design.layers = {layer("Top <&> \"quoted\"", true, 0), layer("", false, 37),
                     layer(u8"Ébauche ✎", true, 100), layer("Bottom", true, 1)};
    for (unsigned i = 0; i < design.layers.size(); ++i)
        design.images.push_back(noisyLayer(pixels, scale, i + 1));

    QString error;
    const QByteArray archive = OpenRaster::encode(design, &error);
    ASSERT_FALSE(archive.isEmpty()) << error.toStdString();
    // Readers recognise the format by the stored first entry: its name at byte
    // 30 and its content right after it.
    EXPECT_EQ(archive.mid(30, 8), "mimetype");
    // A zip local header is 30 bytes, followed by the name and then the extra field. Finding the
    // content at 38, just after the 8-byte name, requires an empty extra field and a stored,
    // uncompressed entry.
    EXPECT_EQ(archive.mid(38, 16), OpenRaster::kMimeType);

    // The bytes are reopened as a plain zip so the required entries are checked without going
    // through decode.
    auto zip = ZipReader::open(archive, &error);
    ASSERT_TRUE(zip);
    for (const char* name : {"stack.xml", "mergedimage.png", "Thumbnails/thumbnail.png"})
        EXPECT_TRUE(zip->find(name)) << name;
    QImage merged;
    // The read is capped at 1 << 20 bytes, and the merged image must have the design's full pixel
    // size.
    ASSERT_TRUE(merged.loadFromData(*zip->read("mergedimage.png", 1 << 20, &error)));
    EXPECT_EQ(merged.size(), pixels);

    const OpenRaster::Document read = OpenRaster::decode(archive);
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    EXPECT_EQ(read.size, pixels);
    EXPECT_TRUE(read.notices.isEmpty());
    // The target area is the whole picture at the same size and scale, so nothing is fitted and no
    // notice is expected.
    const auto back = OpenRasterImport::placeInDesign(read, pixels, QRect(QPoint(0, 0), pixels), scale);
    EXPECT_TRUE(back.notices.isEmpty());
    ASSERT_EQ(back.design.layers.size(), design.layers.size());
    for (std::size_t i = 0; i < design.layers.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back.design.layers[i]->layerName, design.layers[i]->layerName);
        EXPECT_EQ(back.design.layers[i]->visible, design.layers[i]->visible);
        EXPECT_EQ(back.design.layers[i]->transparency, design.layers[i]->transparency);
        EXPECT_EQ(back.design.images[i].scale(), scale);
        EXPECT_TRUE(imagesMatch(back.design.images[i], design.images[i]));
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, OpenRasterRoundTrip, ::testing::Values(1.0, 2.0));

// Each of the 101 transparency values goes through the opacity text and back, so the text must
// keep enough digits to recover the same integer.
TEST(OpenRaster, EveryTransparencyReadsBackAsWritten) {
    for (int t = 0; t <= 100; ++t)
        EXPECT_EQ(OpenRaster::transparencyForOpacity(OpenRaster::opacityText(t).toDouble()), t);
}

// Written by an independent script (make_fixtures.py beside the file) from
// the format's description: offsets, a hidden and a half-transparent layer,
// a layer partly outside the picture and a stack nested in the root stack.
TEST(OpenRaster, ReadsAnIndependentlyWrittenPictureWithNestedStack) {
    // The JSON beside the archive gives the expected size, the notice trigger and, for each layer,
    // its name, visibility, transparency and filled rectangles.
    QFile described(fixture("layered.json"));
    ASSERT_TRUE(described.open(QIODevice::ReadOnly)) << fixture("layered.json").toStdString();
    const QJsonObject expected = QJsonDocument::fromJson(described.readAll()).object();
    const OpenRaster::Document read = OpenRaster::readFile(fixture("layered.ora"));
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    EXPECT_EQ(read.size, QSize(expected["width"].toInt(), expected["height"].toInt()));
    // The layer that reaches past the picture's edge is cut to it, and said so.
    EXPECT_EQ(read.notices, QStringList{"Parts of layer \"Edge\" outside the picture were left out."});
    const QJsonArray layers = expected["layers"].toArray();
    ASSERT_EQ(read.layers.size(), std::size_t(layers.size()));
    for (qsizetype i = 0; i < layers.size(); ++i) {
        const QJsonObject want = layers[i].toObject();
        SCOPED_TRACE(want["name"].toString().toStdString());
        const OpenRaster::Layer& got = read.layers[std::size_t(i)];
        EXPECT_EQ(got.name, want["name"].toString());
        EXPECT_EQ(got.visible, want["visible"].toBool());
        EXPECT_EQ(got.transparency, want["transparency"].toInt());
        // The expected layer is painted in straight ARGB32, then converted to premultiplied to
        // compare with the decoded layer.
        QImage straight(read.size, QImage::Format_ARGB32);
        straight.fill(Qt::transparent);
        QPainter p(&straight);
        // Source mode makes each rectangle's colour, alpha included, replace what lies below
        // instead of blending with it.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QJsonValue& r : want["rects"].toArray()) {
            // Each rectangle entry is [x, y, width, height, [r, g, b, a]].
            const QJsonArray a = r.toArray(), c = a[4].toArray();
            p.fillRect(QRect(a[0].toInt(), a[1].toInt(), a[2].toInt(), a[3].toInt()),
                       QColor(c[0].toInt(), c[1].toInt(), c[2].toInt(), c[3].toInt()));
        }
        p.end();
        EXPECT_TRUE(
            imagesMatch(got.image.qimage(), straight.convertToFormat(QImage::Format_ARGB32_Premultiplied)));
    }
}

// Each archive has one fault; each is refused whole with a reason a person can act on.
TEST(OpenRaster, RefusesDamagedAndHostileArchives) {
    // Each case pairs a fixture with text that the error message must contain.
    const struct {
        const char* file;
        const char* reason;
    } cases[] = {
        {"bad_no_stack.ora", "no stack.xml"},
        {"bad_missing_layer.ora", "layer \"A\" cannot be read (\"data/gone.png\" is missing)"},
        {"bad_undecodable_layer.ora", "layer \"A\" cannot be read"},
        {"bad_dotdot_src.ora", "outside the archive (\"../../etc/passwd\")"},
        {"bad_dotdot_entry.ora", "outside the archive (\"../outside.png\")"},
        {"bad_huge_size.ora", "100000 x 100000"},
        {"bad_million_layers.ora", "more than 10000 layers"},
        {"bad_zip_bomb.ora", "\"data/a.png\" is larger than it can be"},
        {"bad_mimetype.ora", "not an OpenRaster picture"},
        {"bad_not_zip.ora", "not a zip archive"},
        {"no_such_file.ora", "does not exist"},
    };
    // Refused whole means ok is false and no layer is kept, not even the readable ones.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const OpenRaster::Document read = OpenRaster::readFile(fixture(c.file));
        EXPECT_FALSE(read.ok);
        EXPECT_TRUE(read.layers.empty());
        // The check is for a substring, so the message may say more than the listed reason.
        EXPECT_TRUE(read.error.contains(c.reason)) << read.error.toStdString();
    }
}

// The design is 300 x 200 at scale 2, and the target area is 200 x 100 at (50, 50).
TEST(OpenRasterImport, APictureLargerThanTheDesignIsFittedIntoTheAreaWithANotice) {
    OpenRaster::Document big;
    big.ok = true;
    big.size = QSize(400, 100);
    QImage red(big.size, QImage::Format_ARGB32_Premultiplied);
    red.fill(Qt::red);
    big.layers.push_back({"Wide", true, 0, Image(red)});
    const auto r = OpenRasterImport::placeInDesign(big, QSize(300, 200), QRect(50, 50, 200, 100), 2);
    // The notice is kFittedNotice filled in with the picture's own width and height, 400 and 100.
    EXPECT_EQ(r.notices, QStringList{QString(OpenRasterImport::kFittedNotice).arg(400).arg(100)});
    const Image& got = r.design.images[0];
    // The placed image covers the whole design, not just the target area.
    EXPECT_EQ(got.pixelSize(), QSize(300, 200));
    EXPECT_EQ(got.scale(), 2);
    // 400 x 100 fitted into 200 x 100 is 200 x 50, centred: rows 75..124.
    EXPECT_EQ(alphaAt(got, 50, 75), 255);
    EXPECT_EQ(alphaAt(got, 249, 124), 255);
    // Row 74 lies just above the fitted band, row 125 just below it, and column 49 just left of
    // the area.
    EXPECT_EQ(alphaAt(got, 50, 74), 0);
    EXPECT_EQ(alphaAt(got, 150, 125), 0);
    EXPECT_EQ(alphaAt(got, 49, 100), 0);
}

// A 4 x 2 picture in a 10 x 10 area is offset by ((10 - 4) / 2, (10 - 2) / 2) = (3, 4), so it
// covers columns 3 to 6 and rows 4 to 5.
TEST(OpenRasterImport, ASmallerPictureKeepsItsPixelsCentred) {
    OpenRaster::Document small;
    small.ok = true;
    small.size = QSize(4, 2);
    QImage blue(small.size, QImage::Format_ARGB32_Premultiplied);
    blue.fill(Qt::blue);
    // The hidden flag and transparency 30 must reach the design layer unchanged.
    small.layers.push_back({"Dot", false, 30, Image(blue)});
    const auto r = OpenRasterImport::placeInDesign(small, QSize(10, 10), QRect(0, 0, 10, 10), 1);
    EXPECT_TRUE(r.notices.isEmpty());
    EXPECT_FALSE(r.design.layers[0]->visible);
    EXPECT_EQ(r.design.layers[0]->transparency, 30);
    EXPECT_EQ(alphaAt(r.design.images[0], 3, 4), 255);
    EXPECT_EQ(alphaAt(r.design.images[0], 6, 5), 255);
    // Column 2, column 7 and row 6 lie just outside the centred block.
    EXPECT_EQ(alphaAt(r.design.images[0], 2, 4), 0);
    EXPECT_EQ(alphaAt(r.design.images[0], 7, 5), 0);
    EXPECT_EQ(alphaAt(r.design.images[0], 3, 6), 0);
}
} // namespace
