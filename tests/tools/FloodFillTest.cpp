/*
 * Tests the bucket fill through FloodFill's public calls. Pictures are written as rows of
 * characters and turned into premultiplied pixels through a legend. A parameterised table pairs
 * each before picture, scale, tap and colour with the after picture and the single log line the
 * fill must write. Standalone tests cover how the replacement colour is truncated, a long winding
 * region, the source image staying untouched, null or zero-sized input, and filling an empty
 * layer. LogCapture gathers the "Iterations: N" lines so each test can compare them exactly.
 */
#include "tools/FloodFill.h"

#include "platform/Log.h"
#include "tests/support/ImageCompare.h"

#include <QtCore/QtNumeric>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {
// Raw premultiplied pixels, as the buffer holds them.
constexpr QRgb px(int r, int g, int b, int a) {
    // Channels are stored as given, with no premultiplication, so r, g and b must not exceed a for
    // a valid premultiplied pixel.
    return qRgba(r, g, b, a);
}

const Color kRed{1, 0, 0, 1};
const Color kWhite{1, 1, 1, 1};

// One character per pixel in the pictures below.
const std::map<char, QRgb> kLegend = {
    {'.', px(0, 0, 0, 0)},         // transparent
    {'#', px(0, 0, 0, 255)},       // black line
    {'w', px(255, 255, 255, 255)}, // white
    {'R', px(255, 0, 0, 255)},     // opaque red, the replacement at transparency 0
    {'r', px(127, 0, 0, 127)},     // red at transparency 50
    {'f', px(0, 0, 0, 51)},        // faint black fringe, similar to transparent
    {'F', px(204, 0, 0, 214)},     // 'f' blended once with opaque red
    {'t', px(0, 0, 0, 120)},       // alpha 101..254 pixels: 't' is the seed ...
    {'u', px(0, 0, 0, 101)},       // ... 'u' differs by 19 ...
    {'v', px(0, 0, 0, 220)},       // ... 'v' by exactly 100 (still similar) ...
    {'x', px(0, 0, 0, 221)},       // ... and 'x' by 101 (not similar)
    {'g', px(50, 50, 50, 100)},    // a soft shadow ...
    {'G', px(65, 65, 65, 85)},     // ... blended once with white at transparency 70, still similar to 'g'
};

// The width comes from the first row, so every row must be at least that long, and a character
// missing from kLegend makes at() throw. The device pixel ratio carries the scale into Image, so a
// 4 by 2 picture at scale 2 is 2 by 1 points.
QImage picture(const std::vector<std::string>& rows, double scale = 1) {
    QImage image(int(rows.front().size()), int(rows.size()), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, kLegend.at(rows[size_t(y)][size_t(x)]));
    image.setDevicePixelRatio(scale);
    return image;
}

struct FillCase {
    const char* name;
    std::vector<std::string> before;
    double scale;
    // For example, at scale 2 the tap (1.6, 0.2) on a 2 by 1 point layer lands on pixel (3, 0),
    // the transparent column that the expected picture fills.
    QPointF tap; // points
    Color primary;
    int transparency;
    std::vector<std::string> after;
    QString log; // empty: no log line
};

// When a case fails, gtest prints its name instead of the raw bytes of the struct.
void PrintTo(const FillCase& c, std::ostream* os) {
    *os << c.name;
}

class FloodFillTable : public ::testing::TestWithParam<FillCase> {};

// Besides an exact pixel match, the fill must keep the pixel size and scale. It must log exactly
// one iteration line, or none when it does not run (seed off the image, not a number, or similar
// to the replacement).
TEST_P(FloodFillTable, FillsExactlyTheRegion) {
    const FillCase& c = GetParam();
    const Image layer(picture(c.before, c.scale));
    LogCapture log;
    const Image result = FloodFill::floodFillAtPoint(layer, c.tap, layer.size(), c.primary, c.transparency);
    EXPECT_TRUE(imagesMatch(result, Image(picture(c.after, c.scale)), 0, c.name));
    EXPECT_EQ(result.pixelSize(), layer.pixelSize());
    EXPECT_EQ(result.scale(), c.scale);
    EXPECT_EQ(log.lines(), c.log.isEmpty() ? QStringList() : QStringList{c.log});
}

// clang-format off: one case per block reads as before / after pictures
INSTANTIATE_TEST_SUITE_P(
    Cases, FloodFillTable,
    ::testing::Values(
        FillCase{"DiagonalGapDoesNotLeak",
                 {"...#", "..#.", ".#..", "#..."},
                 1,
                 {0.5, 0.5},
                 kRed,
                 0,
                 {"RRR#", "RR#.", "R#..", "#..."},
                 "Iterations: 6"},
        FillCase{"SeedSimilarToReplacementChangesNothing",
                 {"ww#", "ww#"},
                 1,
                 {0.5, 0.5},
                 {0.9, 0.9, 0.9, 1},
                 0,
                 {"ww#", "ww#"},
                 ""},
        FillCase{"Transparency50GivesAlpha127",
                 {"..#w", "..#w"},
                 1,
                 {0.5, 0.5},
                 kRed,
                 50,
                 {"rr#w", "rr#w"},
                 "Iterations: 4"},
        FillCase{"Transparency50OnOpaquePixels",
                 {"..#w", "..#w"},
                 1,
                 {3.5, 0.5},
                 kRed,
                 50,
                 {"..#r", "..#r"},
                 "Iterations: 2"},
        FillCase{"TransparentPixelsTakeTheReplacementAndFringesBlend",
                 {".f.#", "..f#"},
                 1,
                 {0.5, 0.5},
                 kRed,
                 0,
                 {"RFR#", "RRF#"},
                 "Iterations: 6"},
        FillCase{"MostlyOpaquePixelsWithinToleranceTakeTheReplacement",
                 {"tuvxt"},
                 1,
                 {0.5, 0.5},
                 kRed,
                 0,
                 {"RRRxt"},
                 "Iterations: 3"},
        FillCase{"ScaleTwoMapsPointsToPixels",
                 {"ww#.", "ww#."},
                 2,
                 {1.6, 0.2},
                 kRed,
                 0,
                 {"ww#R", "ww#R"},
                 "Iterations: 2"},
        FillCase{
            "ScaleOneSameFill", {"ww#.", "ww#."}, 1, {3.2, 0.4}, kRed, 0, {"ww#R", "ww#R"}, "Iterations: 2"},
        FillCase{"FaintPixelsThatStaySimilarAreBlendedOnce",
                 {"gggggg", "gggggg", "gggggg", "gggggg"},
                 1,
                 {0.5, 0.5},
                 kWhite,
                 70,
                 {"GGGGGG", "GGGGGG", "GGGGGG", "GGGGGG"},
                 "Iterations: 24"},
        FillCase{"SeedLeftOfTheImage", {"..", ".."}, 1, {-0.5, 0.5}, kRed, 0, {"..", ".."}, ""},
        FillCase{"SeedRightOfTheImage", {"..", ".."}, 1, {2.0, 0.5}, kRed, 0, {"..", ".."}, ""},
        FillCase{"SeedFarAway", {"..", ".."}, 1, {1e300, 1e300}, kRed, 0, {"..", ".."}, ""},
        FillCase{"SeedNotANumber", {"..", ".."}, 1, {qQNaN(), 0.5}, kRed, 0, {"..", ".."}, ""}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(FloodFill, ReplacementIsPremultipliedByTruncation) {
    // Opaque red at transparency 0 stays full strength. At 50, alpha is 0.5 × 255 = 127.5,
    // truncated to 127, and red becomes 255 × 127 / 255 = 127.
    EXPECT_EQ(FloodFill::replacementColor(kRed, 0), px(255, 0, 0, 255));
    EXPECT_EQ(FloodFill::replacementColor(kRed, 50), px(127, 0, 0, 127));
    // Alpha is 0.7 × 255 = 178.5, truncated to 178. Red is 0.5 × 255 = 127.5, truncated to 127,
    // then 127 × 178 / 255 = 88.6, truncated to 88.
    EXPECT_EQ(FloodFill::replacementColor({0.5, 1, 0, 1}, 30), px(88, 178, 0, 178));
    // Settings out of range are kept in range instead of wrapping around.
    EXPECT_EQ(FloodFill::replacementColor(kRed, 150), px(0, 0, 0, 0));
    // Transparency above 100 gives a fully clear colour, and below 0 it gives a fully opaque one.
    EXPECT_EQ(FloodFill::replacementColor(kRed, -20), px(255, 0, 0, 255));
}

TEST(FloodFill, FollowsALongWindingCorridorButNotIntoAClosedPocket) {
    // Walls every 4 columns, open alternately at the bottom and the top, make
    // one serpentine corridor; the last corridor's top part is closed off.
    std::vector<std::string> before(20, std::string(40, '.'));
    // Walls stand at columns 4, 8, …, 36. Even k leaves rows 18 and 19 open and odd k leaves rows
    // 0 and 1 open, so the gaps alternate between bottom and top.
    for (int k = 0; k < 9; ++k)
        for (int y = k % 2 ? 2 : 0; y < (k % 2 ? 20 : 18); ++y)
            before[size_t(y)][size_t(4 * k + 4)] = '#';
    // The last corridor, columns 37 to 39, is entered from below through wall 36, so this bar cuts
    // off its rows 0 to 9.
    for (int x = 37; x < 40; ++x)
        before[10][size_t(x)] = '#';
    std::vector<std::string> after = before;
    // One pop per filled pixel is expected, so the count of pixels turned to 'R' is also the
    // number the log line must report.
    int open = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            if (after[size_t(y)][size_t(x)] == '.' && !(x >= 37 && y < 10)) {
                after[size_t(y)][size_t(x)] = 'R';
                ++open;
            }
    const Image layer(picture(before));
    LogCapture log;
    const Image result = FloodFill::floodFillAtPoint(layer, {0.5, 0.5}, layer.size(), kRed, 0);
    EXPECT_TRUE(imagesMatch(result, Image(picture(after)), 0, "corridor"));
    EXPECT_EQ(log.lines(), QStringList{QString("Iterations: %1").arg(open)});
}

// Qt gives a QImage a new cache key when its pixels change, so an unchanged key plus the
// still-clear pixel shows the fill wrote into a separate image.
TEST(FloodFill, LeavesTheSourceImageAlone) {
    const Image layer(picture({"..", ".."}));
    const qint64 key = layer.qimage().cacheKey();
    const Image result = FloodFill::floodFillAtPoint(layer, {0.5, 0.5}, layer.size(), kRed, 0);
    EXPECT_EQ(layer.qimage().cacheKey(), key);
    EXPECT_EQ(layer.qimage().pixel(0, 0), px(0, 0, 0, 0));
    EXPECT_EQ(result.qimage().pixel(0, 0), px(255, 0, 0, 255));
}

TEST(FloodFill, AbsentOrZeroSizedImageChangesNothing) {
    EXPECT_TRUE(FloodFill::floodFillAtPoint(Image(), {0, 0}, {10, 10}, kRed, 0).isNull());
    EXPECT_TRUE(FloodFill::floodFillAtPoint(Image(QImage()), {0, 0}, {10, 10}, kRed, 0).isNull());
    const Image layer(picture({".."}));
    // A zero view size gives no way to map the tap to a pixel, so the layer must come back
    // pixel-equal.
    EXPECT_TRUE(FloodFill::floodFillAtPoint(layer, {0, 0}, {0, 0}, kRed, 0).pixelsEqual(layer));
    QImage none;
    // On a null image, floodfill reports zero, the same count as when nothing is filled.
    EXPECT_EQ(FloodFill::floodfill(none, {0, 0}, px(255, 0, 0, 255)), 0);
}

TEST(FloodFill, EmptyLayerTakesTheColourWithItsOwnAlpha) {
    // The size is given in points, so 3 by 2 at scale 2 gives 6 by 4 pixels. Alpha 0.5 must come
    // out as 128 here, unlike the 127 that replacementColor's truncation gives.
    const Image filled = FloodFill::fillEmptyLayer({3, 2}, 2, {1, 0, 0, 0.5});
    ASSERT_EQ(filled.pixelSize(), QSize(6, 4));
    EXPECT_EQ(filled.scale(), 2);
    QImage expected(6, 4, QImage::Format_ARGB32_Premultiplied);
    expected.fill(px(128, 0, 0, 128));
    EXPECT_TRUE(imagesMatch(filled.qimage(), expected));
    // A zero size gives a null image rather than an empty one.
    EXPECT_TRUE(FloodFill::fillEmptyLayer({0, 0}, 2, kRed).isNull());
}
} // namespace
