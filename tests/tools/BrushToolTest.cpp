/*
 * Checks how the brush tool stamps pattern images onto a layer: which pattern names it accepts,
 * what a tap, a stroke or a repeated point leaves, how a coloured stamp comes out exactly, and how
 * stamps are spaced along a fast drag. The fixture tests get their own TestEnv, store the pattern
 * name and colour flag in user defaults, and drive the tool with begin, move and end touches. They
 * then compare the layer with an image built by hand from the pattern file. The shipped resources
 * must be found, or SetUp fails at once.
 */
#include "platform/ImageView.h"
#include "platform/Resources.h"
#include "platform/UserDefaults.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/TestEnv.h"
#include "tools/WBBrushTool.h"
#include "tools/WBToolSettings.h"

#include <QtGui/QImageReader>
#include <QtGui/QPainter>
#include <gtest/gtest.h>

namespace {
// The layer size in points, used by the fixture's layers and by every expected image built from
// expectedStamp.
const QSizeF kLayer(120, 100);

// The pattern file as the picker ships it, read straight from disk.
QImage patternFile(const QString& name) {
    QImage img = QImageReader(Resources::directory() + "/" + name).read();
    // Premultiplied like the layer, so painting it onto the expected image matches the way the
    // tool's stamps combine.
    return img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// What one stamp of width w centred on c must leave on an empty layer: the
// pattern resized to w x w, either as it is or as its alpha in `colour`.
QImage expectedStamp(const QString& name, int w, QPointF c, std::optional<QColor> colour) {
    // Smooth scaling to exactly w by w, ignoring the pattern's own aspect.
    QImage stamp = patternFile(name).scaled(w, w, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Each pixel keeps only its alpha and takes the colour's RGB, premultiplied: for green at
    // alpha 128, qPremultiply gives (0,128,0,128).
    if (colour) {
        for (int y = 0; y < stamp.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(stamp.scanLine(y));
            for (int x = 0; x < stamp.width(); ++x)
                line[x] =
                    qPremultiply(qRgba(colour->red(), colour->green(), colour->blue(), qAlpha(line[x])));
        }
    }
    QImage out(kLayer.toSize(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    // The stamp's top-left corner is the centre less half the width: w 40 at (60,50) lands at
    // (40,30).
    p.drawImage(QPointF(c.x() - w / 2.0, c.y() - w / 2.0), stamp);
    return out;
}

class BrushTool : public ::testing::Test {
protected:
    // Runs after the TestEnv member is built, so the lookup happens inside the test's own
    // environment.
    void SetUp() override {
        ASSERT_FALSE(Resources::pathFor("brush1.png").isEmpty()) << "set POSTERLY_RESOURCES";
    }

    // A fresh layer, a green primary colour with no transparency, and a touch that begins and ends
    // at one point. This gives the image a single tap leaves.
    Image tap(QPointF at, int width = 40) {
        auto layer = std::make_shared<ImageView>(QRectF(QPointF(0, 0), kLayer));
        WBToolSettings s;
        s.primaryColor = Color{0, 1, 0, 1};
        s.lineWidth = width;
        s.transparency = 0;
        // The callback counts completed strokes; the first test expects one per tap.
        WBBrushTool tool([&] { ++completions; });
        tool.touchBeganInImageViewWithSettings(Touch(at, at), layer, &s);
        tool.touchEnded(Touch(at, at));
        return layer->image();
    }

    // nullopt removes the key, so the absent-name case can be tested as well as the stored ones.
    void store(std::optional<QString> name, bool colourable) {
        auto& d = UserDefaults::standard();
        if (name)
            d.setString(WBBrushTool::kPatternNameKey, *name);
        else
            d.removeObjectForKey(WBBrushTool::kPatternNameKey);
        d.setBool(WBBrushTool::kColorBrushKey, colourable);
    }
    // Stamps only where the pointer reports, not between.
    void stampAtEventsOnly() { UserDefaults::standard().setDouble(WBBrushTool::kStampSpacingKey, 0); }

    // Constructed before each test and destroyed after it, so the pattern settings that store()
    // writes don't carry into the next test.
    TestEnv env;
    int completions = 0;
};
} // namespace

TEST_F(BrushTool, TapStampsOncePatternInItsOwnColoursOrAsAPrimaryColourSilhouette) {
    struct Case {
        QString name;
        bool colourable;
    };
    const Case cases[] = {{"brush5.png", false},
                          {"color_brush3.png", true},
                          {"color_brush3.png", false}, // a colourable name with the flag off: own colours
                          {"brush213.png", false},
                          {"color_brush166.png", true}};
    const QPointF at(60, 50);
    for (const Case& c : cases) {
        store(c.name, c.colourable);
        const Image img = tap(at);
        // Only colourable cases expect the silhouette, in opaque green to match the primary colour
        // set in tap().
        const auto colour = c.colourable ? std::optional<QColor>(QColor(0, 255, 0)) : std::nullopt;
        // A second stamp would darken every semi-transparent edge pixel.
        EXPECT_TRUE(imagesMatch(img.qimage(), expectedStamp(c.name, 40, at, colour), 1, "brush-tap"))
            << c.name.toStdString() << " colourable " << c.colourable;
    }
    // Every tap ended once, so the callback ran once per case.
    EXPECT_EQ(completions, int(std::size(cases)));
}

TEST_F(BrushTool, NamesOutsideTheBundledPatternsFallBackToTheFirstPattern) {
    const QPointF at(60, 50);
    const QImage brush1 = expectedStamp("brush1.png", 30, at, std::nullopt);
    // Covers an absent key, an empty name, paths, numbers outside the sets, an unrelated file and
    // a leading zero. Each one must draw brush1 at width 30.
    const std::optional<QString> names[] = {std::nullopt,
                                            QString(),
                                            QString("../brush2.png"),
                                            QString("brush0.png"),
                                            QString("brush214.png"),
                                            QString("color_brush167.png"),
                                            QString("tab.png"),
                                            QString("/tmp/brush2.png"),
                                            QString("brush02.png")};
    for (const auto& name : names) {
        store(name, false);
        EXPECT_TRUE(imagesMatch(tap(at, 30).qimage(), brush1, 1, "brush-fallback"))
            << name.value_or("(absent)").toStdString();
    }
}

TEST_F(BrushTool, OnlyBrushPatternShapedNamesWithinTheSetsAreAccepted) {
    // By these cases, names are case-sensitive, have no leading zeros and no path parts or extra
    // suffix, and run from brush1 to brush213 and from color_brush1 to color_brush166.
    const std::pair<const char*, bool> cases[] = {
        {"brush1.png", true},         {"brush213.png", true},     {"color_brush1.png", true},
        {"color_brush166.png", true}, {"brush214.png", false},    {"color_brush167.png", false},
        {"brush0.png", false},        {"brush007.png", false},    {"brush1.png.png", false},
        {"Brush1.png", false},        {"../brush1.png", false},   {"brush1.PNG", false},
        {"prew_brush1.png", false},   {"brush1.png/../x", false}, {"", false}};
    for (const auto& [name, ok] : cases)
        EXPECT_EQ(WBBrushTool::isBundledPatternName(name), ok) << name;
}

TEST_F(BrushTool, EveryMoveAndTheEndStampAndAStrokeReachesTheLayerAtItsOpacity) {
    store("brush7.png", false);
    // With zero spacing, no stamps are filled in between the reported points, so the expected
    // image needs only the event positions.
    stampAtEventsOnly();
    auto layer = std::make_shared<ImageView>(QRectF(QPointF(0, 0), kLayer));
    WBToolSettings s;
    s.lineWidth = 20;
    s.transparency = 50;
    WBBrushTool tool(nullptr);
    tool.touchBeganInImageViewWithSettings(Touch({20, 20}, {20, 20}), layer, &s);
    tool.touchMoved(Touch({50, 20}, {20, 20}));
    tool.touchMoved(Touch({80, 20}, {50, 20}));
    tool.touchEnded(Touch({80, 70}, {80, 20}));

    // Three stamps (none at the begin), laid into the scratch at full
    // strength, then merged at half opacity.
    QImage stamps(kLayer.toSize(), QImage::Format_ARGB32_Premultiplied);
    stamps.fill(Qt::transparent);
    {
        QPainter p(&stamps);
        for (QPointF c : {QPointF(50, 20), QPointF(80, 20), QPointF(80, 70)})
            p.drawImage(QPointF(0, 0), expectedStamp("brush7.png", 20, c, std::nullopt));
    }
    QImage expected(kLayer.toSize(), QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::transparent);
    {
        QPainter p(&expected);
        p.setOpacity(0.5);
        p.drawImage(QPointF(0, 0), stamps);
    }
    EXPECT_TRUE(imagesMatch(layer->image().qimage(), expected, 1, "brush-stroke"));
    // The begin point (20,20) gets no stamp, and the nearest one, centred at (50,20) with width
    // 20, spans x 40 to 60, so its alpha stays 0.
    EXPECT_EQ(alphaAt(layer->image(), 20, 20), 0);
}

TEST_F(BrushTool, EndingWhereTheLastMoveWasStampsThatPlaceTwice) {
    store("color_brush2.png", true);
    stampAtEventsOnly();
    auto layer = std::make_shared<ImageView>(QRectF(QPointF(0, 0), kLayer));
    WBToolSettings s;
    s.lineWidth = 40;
    WBBrushTool tool(nullptr);
    tool.touchBeganInImageViewWithSettings(Touch({60, 50}, {60, 50}), layer, &s);
    tool.touchMoved(Touch({60, 50}, {60, 50}));
    tool.touchEnded(Touch({60, 50}, {60, 50}));
    // The same stamp painted over itself darkens its semi-transparent pixels, which is what the
    // move and the end at one point must leave.
    QImage twice = expectedStamp("color_brush2.png", 40, {60, 50}, s.primaryColor.toQColor());
    {
        QPainter p(&twice);
        p.drawImage(QPointF(0, 0),
                    expectedStamp("color_brush2.png", 40, {60, 50}, s.primaryColor.toQColor()));
    }
    EXPECT_TRUE(imagesMatch(layer->image().qimage(), twice, 2, "brush-twice"));
    // Also checks that a single stamp fails at the same tolerance, so the test can tell once from
    // twice.
    EXPECT_FALSE(imagesMatch(layer->image().qimage(),
                             expectedStamp("color_brush2.png", 40, {60, 50}, s.primaryColor.toQColor()), 2,
                             "brush-once"));
}

TEST_F(BrushTool, AColourableStampWithASemiTransparentColourIsExactWhateverTheMemoryHeld) {
    // A pattern with an opaque left half and a clear right half, its own size as the width so nothing is
    // resampled.
    QImage pattern(64, 64, QImage::Format_ARGB32_Premultiplied);
    pattern.fill(Qt::transparent);
    // The left 32 columns are opaque black and the right 32 stay fully transparent; width 64
    // equals the pattern size, so no scaling blurs the edge.
    QPainter(&pattern).fillRect(0, 0, 32, 64, Qt::black);
    struct Case {
        QColor colour;
        quint32 heapGarbage; // what the freed memory the stamp may reuse holds
    };
    // The last case is fully transparent white, whose premultiplied value is 0, so the whole stamp
    // must be 0.
    const Case cases[] = {{QColor(255, 0, 0, 128), 0xFFFFFFFFu},
                          {QColor(255, 0, 0, 128), 0x80FF00FFu},
                          {QColor(0, 0, 255, 128), 0x12345678u},
                          {QColor(255, 255, 255, 0), 0xFFFFFFFFu}};
    for (const Case& c : cases) {
        {
            // The image is filled and freed inside its own scope, so a same-sized buffer the stamp
            // allocates next may hold this value.
            QImage garbage(64, 64, QImage::Format_ARGB32_Premultiplied);
            garbage.fill(c.heapGarbage);
        }
        const QImage stamp = WBBrushTool::preparedTemplate(Image(pattern), true, c.colour, 64).qimage();
        ASSERT_EQ(stamp.size(), QSize(64, 64));
        // For red at alpha 128 this is (128,0,0,128). Every left pixel must equal it exactly, and
        // every right pixel must be 0.
        const QRgb inside = qPremultiply(c.colour.rgba());
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                ASSERT_EQ(stamp.pixel(x, y), x < 32 ? inside : 0u)
                    << c.colour.name(QColor::HexArgb).toStdString() << " garbage " << std::hex
                    << c.heapGarbage << " at " << std::dec << x << "," << y;
    }
}

// A fast drag reports few positions far apart: the stamps still follow the whole path, a quarter
// of their width apart unless set otherwise, at scale 1 and 2.
TEST(BrushToolStamps, AFastDragStampsAllAlongThePath) {
    const QSizeF layerSize(460, 60);
    struct Case {
        double scale;
        std::optional<double> spacing; // fraction of the width; none: the default
        int stamps;                    // along the 400 points, the end's own stamp apart
    } cases[] = {{1, std::nullopt, 40}, {2, std::nullopt, 40}, {1, 0.5, 20}, {2, 1.0, 10}};
    for (const Case& c : cases) {
        TestEnv env(c.scale);
        ASSERT_FALSE(Resources::pathFor("brush1.png").isEmpty());
        UserDefaults::standard().setString(WBBrushTool::kPatternNameKey, "color_brush2.png");
        UserDefaults::standard().setBool(WBBrushTool::kColorBrushKey, true);
        if (c.spacing)
            UserDefaults::standard().setDouble(WBBrushTool::kStampSpacingKey, *c.spacing);
        auto layer = std::make_shared<ImageView>(QRectF(QPointF(0, 0), layerSize));
        WBToolSettings s;
        s.lineWidth = 40;
        s.transparency = 0;
        WBBrushTool tool(nullptr);
        tool.touchBeganInImageViewWithSettings(Touch({30, 30}, {30, 30}), layer, &s);
        tool.touchMoved(Touch({430, 30}, {30, 30}));
        tool.touchEnded(Touch({430, 30}, {430, 30}));
        const Image img = layer->image();
        ASSERT_FALSE(img.isNull());
        // Ink across the whole path: no column between the first stamp and the end is bare.
        int bare = 0;
        // Columns from 40 to 420 points, converted to pixels with the scale: 80 to 840 at scale 2.
        for (int x = int(40 * c.scale); x < int(420 * c.scale); ++x) {
            bool inked = false;
            for (int y = 0; y < img.pixelSize().height() && !inked; ++y)
                inked = alphaAt(img, x, y) > 0;
            bare += inked ? 0 : 1;
        }
        // At 10 stamps, centres are 40 points apart with width 40, so the bare-column check is
        // skipped.
        if (c.stamps >= 20) { // stamps half their width apart or closer overlap
            EXPECT_EQ(bare, 0) << "scale " << c.scale;
        }
        // The stamps are evenly spaced: drawn again by hand at the expected places they match.
        QImage expected(img.pixelSize(), QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::transparent);
        {
            QPainter p(&expected);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            // Drawing is in points and scaled to pixels, so one expected layout serves both
            // scales.
            p.scale(c.scale, c.scale);
            const Image stamp = WBBrushTool::preparedTemplate(Resources::imageNamed("color_brush2.png"), true,
                                                              s.primaryColor.toQColor(), 40);
            // With 40 stamps the step is 10, so centres run from x 40 to 430, none at the begin
            // point 30.
            const double step = 400.0 / c.stamps;
            for (int i = 1; i <= c.stamps; ++i)
                p.drawImage(QRectF(30 + step * i - 20, 10, 40, 40), stamp.qimage());
            // The end's own stamp lands on the last step's centre again, at 430.
            p.drawImage(QRectF(430 - 20, 10, 40, 40), stamp.qimage());
        }
        // A tolerance of 3 allows for resampling differences between the tool's drawing and this
        // hand-drawn layout.
        EXPECT_TRUE(imagesMatch(img.qimage(), expected, 3, "brush-continuous")) << "scale " << c.scale;
    }
}
