/*
 * Tests FilterService::apply on small premultiplied images. Expected values are worked out for
 * each colour filter, and the checks cover alpha on semi-transparent and clear pixels, bloom and
 * gloom blurs on a transparent layer, tone curve points, and the geometry of vignette and
 * pixellate, whose centre is measured from the bottom edge. The photo-effect looks are checked
 * only through relations between channels. PXSplineCalculator and PXSplineInterpolator are also
 * tested directly. The helpers solid, toLinear, toSrgb and byte compute expected values without
 * calling the service.
 */
#include "effects/FilterService.h"
#include "effects/PXSplineCalculator.h"
#include "tests/support/ImageCompare.h"

#include <QtCore/QPointF>
#include <cmath>
#include <gtest/gtest.h>

namespace {

Image solid(QRgb colour, int w = 2, int h = 2) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(colour);
    return Image(img);
}

// Independent forms of the transfer curves, in double precision.
double toLinear(double c) {
    // This is the sRGB decoding curve: linear below 0.04045, a 2.4 power above it.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
// This is the encoding direction, linear below 0.0031308.
double toSrgb(double c) {
    return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}
// The value is clamped to 0..1, then rounded to 0..255; for example 0.5 gives 127.5, which lround
// takes to 128.
int byte(double v) {
    return int(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}

} // namespace

// Every named filter on a one-colour image, against values worked out by hand
// (or by the short formulas above). Tolerance 1 for float rounding.
TEST(FilterService, ColourFiltersOnKnownColours) {
    struct Case {
        const char* filter;
        FilterService::Inputs inputs;
        QRgb in;
        QColor expected;
    };
    // g is grey 128 as a fraction, about 0.502.
    const double g = 128 / 255.0;
    // The expected values follow these sums. Posterize fits floor(v * levels) / (levels - 1): 100
    // at 4 levels gives 1.57, then 1, then 85. Saturation 0 on red gives Rec. 709 luma, 0.2126 *
    // 255 = 54. Contrast 2 maps (v - 0.5) * 2 + 0.5, so 64 gives 0.002, which becomes 1, and 192
    // clamps to 255. Gamma 2 gives 0.502^2, which becomes 64. Bloom is a screen, 1 - (1 -
    // 0.502)^2, which becomes 192. Exposure doubles the linear value (2^EV).
    const Case cases[] = {
        {"CIColorInvert", {}, qRgb(10, 20, 30), QColor(245, 235, 225)},
        // sepia rows .393 .769 .189 / .349 .686 .168 / .272 .534 .131 on grey 100
        {"CISepiaTone", {}, qRgb(100, 100, 100), QColor(135, 120, 94)},
        {"CISepiaTone", {{"inputIntensity", 0.5}}, qRgb(100, 100, 100), QColor(118, 110, 97)},
        {"CIColorPosterize", {{"inputLevels", 4}}, qRgb(100, 200, 255), QColor(85, 255, 255)},
        {"CIColorPosterize", {{"inputLevels", 4}}, qRgb(0, 60, 150), QColor(0, 0, 170)},
        {"CIColorPosterize", {{"inputLevels", 2}}, qRgb(100, 200, 127), QColor(0, 255, 0)},
        {"CIColorPosterize", {{"inputLevels", 10}}, qRgb(30, 130, 250), QColor(28, 142, 255)},
        // a third of a turn about the grey axis takes red to green, green to blue
        {"CIHueAdjust", {{"inputAngle", 2 * M_PI / 3}}, qRgb(255, 0, 0), QColor(0, 255, 0)},
        {"CIHueAdjust", {{"inputAngle", 2 * M_PI / 3}}, qRgb(0, 255, 0), QColor(0, 0, 255)},
        {"CIHueAdjust", {{"inputAngle", M_PI}}, qRgb(128, 128, 128), QColor(128, 128, 128)},
        {"CIColorControls", {{"inputSaturation", 0}}, qRgb(255, 0, 0), QColor(54, 54, 54)},
        {"CIColorControls", {{"inputSaturation", 1}}, qRgb(200, 30, 90), QColor(200, 30, 90)},
        {"CIColorControls", {{"inputContrast", 2}}, qRgb(64, 128, 192), QColor(1, 128, 255)},
        {"CIExposureAdjust",
         {{"inputEV", 1}},
         qRgb(128, 128, 128),
         QColor::fromRgb(byte(toSrgb(toLinear(g) * 2)), byte(toSrgb(toLinear(g) * 2)),
                         byte(toSrgb(toLinear(g) * 2)))},
        {"CIExposureAdjust", {{"inputEV", 0}}, qRgb(12, 128, 250), QColor(12, 128, 250)},
        {"CIGammaAdjust", {{"inputPower", 2}}, qRgb(128, 128, 128), QColor(64, 64, 64)},
        {"CIGammaAdjust", {{"inputPower", 0.25}}, qRgb(128, 128, 128), QColor(215, 215, 215)},
        {"CIGammaAdjust", {{"inputPower", 2.25}}, qRgb(128, 0, 255), QColor(54, 0, 255)},
        {"CISRGBToneCurveToLinear", {}, qRgb(128, 0, 255), QColor(byte(toLinear(g)), 0, 255)},
        {"CILinearToSRGBToneCurve", {}, qRgb(55, 0, 255), QColor(byte(toSrgb(55 / 255.0)), 0, 255)},
        // L' = L + s L (1 - L)^2 on grey 64: L = 0.251 -> 0.392 (s = 1) or 0.110 (s = -1)
        {"CIHighlightShadowAdjust", {{"inputShadowAmount", 1}}, qRgb(64, 64, 64), QColor(100, 100, 100)},
        {"CIHighlightShadowAdjust", {{"inputShadowAmount", -1}}, qRgb(64, 64, 64), QColor(28, 28, 28)},
        {"CIHighlightShadowAdjust", {}, qRgb(64, 30, 200), QColor(64, 30, 200)},
        // uniform picture: the blur is the picture itself; screen / multiply at k = 1
        {"CIBloom", {{"inputIntensity", 1}}, qRgb(128, 128, 128), QColor(192, 192, 192)},
        {"CIGloom", {{"inputIntensity", 1}}, qRgb(128, 128, 128), QColor(64, 64, 64)},
        {"CIBloom", {{"inputIntensity", 0}}, qRgb(128, 30, 200), QColor(128, 30, 200)},
        // plain black-and-white: Rec. 709 luma of red
        {"CIPhotoEffectMono", {}, qRgb(255, 0, 0), QColor(54, 54, 54)},
        {"CIPhotoEffectMono", {}, qRgb(0, 0, 255), QColor(18, 18, 18)},
    };
    // Each result is read at pixel (1, 1): every channel must be within 1 and alpha exactly 255.
    for (const Case& c : cases) {
        const Image out = FilterService::apply(c.filter, solid(c.in), c.inputs);
        ASSERT_FALSE(out.isNull()) << c.filter;
        const QColor got = pixelAt(out, 1, 1);
        const QColor want = c.expected;
        EXPECT_TRUE(std::abs(got.red() - want.red()) <= 1 && std::abs(got.green() - want.green()) <= 1 &&
                    std::abs(got.blue() - want.blue()) <= 1 && got.alpha() == 255)
            << c.filter << " got " << got.red() << "," << got.green() << "," << got.blue() << " want "
            << want.red() << "," << want.green() << "," << want.blue();
    }
}

TEST(FilterService, PremultipliedPixelsKeepTheirAlpha) {
    // straight (200, 100, 0) at alpha 128 inverts to straight (55, 155, 255)
    const Image out = FilterService::apply("CIColorInvert", solid(qPremultiply(qRgba(200, 100, 0, 128))));
    // The premultiplied result is the inverted straight colour times 128/255: 55 gives 27.6, which
    // becomes 28; 155 gives 77.8, which becomes 78; 255 gives 128.
    const QRgb p = out.qimage().pixel(0, 0);
    EXPECT_EQ(qAlpha(p), 128);
    EXPECT_NEAR(qRed(p), 28, 1);
    EXPECT_NEAR(qGreen(p), 78, 1);
    EXPECT_EQ(qBlue(p), 128);
    // A fully clear input must come out as exactly zero, not a coloured pixel with alpha 0.
    const Image clear = FilterService::apply("CISepiaTone", solid(0));
    EXPECT_EQ(clear.qimage().pixel(1, 1), 0u);
}

// A grey square on a clear layer: the blur reaches into the clear margin, but
// the margin stays clear and the square's edge blends only with the square's
// own colour, not with the black of clear pixels (no dark or grey halo).
TEST(FilterService, BloomAndGloomOnATransparentLayer) {
    struct Case {
        const char* filter;
        int alpha;    // of the square
        int expected; // straight grey inside the square
    };
    // The expected straight grey is the same at alpha 128 as at 255, so the result must not depend
    // on coverage. 192 and 64 are the screen and multiply of grey 128 with itself.
    const Case cases[] = {{"CIBloom", 255, 192}, {"CIGloom", 255, 64}, {"CIBloom", 128, 192}, {"CIGloom", 128, 64}};
    for (const Case& c : cases) {
        QImage img(40, 40, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        const QRect square(10, 10, 20, 20);
        for (int y = square.top(); y <= square.bottom(); ++y)
            for (int x = square.left(); x <= square.right(); ++x)
                img.setPixel(x, y, qPremultiply(qRgba(128, 128, 128, c.alpha)));
        const Image out =
            FilterService::apply(c.filter, Image(img), {{"inputRadius", 4}, {"inputIntensity", 1}});
        ASSERT_FALSE(out.isNull()) << c.filter;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                const QRgb p = out.qimage().pixel(x, y);
                if (!square.contains(x, y)) {
                    // Outside the square every pixel must stay exactly zero, so the blur must not
                    // spread alpha or colour into the margin.
                    ASSERT_EQ(p, 0u) << c.filter << " at " << x << "," << y;
                    continue;
                }
                ASSERT_EQ(qAlpha(p), c.alpha) << c.filter << " at " << x << "," << y;
                // Colour is checked after unpremultiplying, so the edge pixels are judged by their
                // straight grey.
                const QRgb straight = qUnpremultiply(p);
                ASSERT_NEAR(qRed(straight), c.expected, 2) << c.filter << " at " << x << "," << y;
                ASSERT_NEAR(qBlue(straight), c.expected, 2) << c.filter << " at " << x << "," << y;
            }
    }
}

// An unknown name and a null Image both give a null result. The list that follows names every
// filter has() must report.
TEST(FilterService, UnknownNamesAndNoInputGiveNoImage) {
    EXPECT_TRUE(FilterService::apply("CINoSuchFilter", solid(0xff102030)).isNull());
    EXPECT_TRUE(FilterService::apply("CISepiaTone", Image()).isNull());
    for (const char* name : {"CISepiaTone",
                             "CIVignetteEffect",
                             "CIHueAdjust",
                             "CIHighlightShadowAdjust",
                             "CIBloom",
                             "CIGloom",
                             "CIColorPosterize",
                             "CIPixellate",
                             "CIColorControls",
                             "CIToneCurve",
                             "CIExposureAdjust",
                             "CIGammaAdjust",
                             "CISRGBToneCurveToLinear",
                             "CILinearToSRGBToneCurve",
                             "CIColorInvert",
                             "CIPhotoEffectInstant",
                             "CIPhotoEffectProcess",
                             "CIPhotoEffectTransfer",
                             "CIPhotoEffectChrome",
                             "CIPhotoEffectFade",
                             "CIPhotoEffectTonal",
                             "CIPhotoEffectNoir",
                             "CIPhotoEffectMono"})
        EXPECT_TRUE(FilterService::has(name)) << name;
}

TEST(FilterService, ToneCurveThroughFivePoints) {
    // A 256 x 1 ramp holds grey x at column x, so column x reads the curve at x / 255.
    QImage ramp(256, 1, QImage::Format_ARGB32_Premultiplied);
    for (int x = 0; x < 256; ++x)
        ramp.setPixel(x, 0, qRgb(x, x, x));
    // The points become inputPoint0, inputPoint1 and so on, in the order given.
    auto curve = [&](std::initializer_list<QPointF> pts) {
        FilterService::Inputs in;
        int i = 0;
        for (QPointF p : pts)
            in.insert(QStringLiteral("inputPoint%1").arg(i++), p);
        return FilterService::apply("CIToneCurve", Image(ramp), in).qimage();
    };
    // the default points are the identity
    EXPECT_TRUE(imagesMatch(FilterService::apply("CIToneCurve", Image(ramp)).qimage(), ramp));
    // five points on y = 0.2 + 0.4 x give that line
    const QImage line = curve({{0, 0.2}, {0.25, 0.3}, {0.5, 0.4}, {0.75, 0.5}, {1, 0.6}});
    // For example, column 128 expects 0.2 + 0.4 * 0.502 = 0.401, which becomes 102.
    for (int x : {0, 64, 128, 200, 255})
        EXPECT_NEAR(qRed(line.pixel(x, 0)), byte(0.2 + 0.4 * x / 255.0), 1) << x;
    // an S-curve passes through its points and stays flat outside the first and last
    // (between them it is the natural spline the curve editor draws, which may swing a little)
    const QImage s = curve({{0.1, 0.05}, {0.25, 0.1}, {0.5, 0.5}, {0.75, 0.9}, {0.9, 0.95}});
    // These come from the points. Columns 10 and 26 lie at or before x = 0.1 and stay at 0.05 *
    // 255, which becomes 13. Column 64 gives 0.1 * 255, which becomes 26. Column 191 gives 0.9 *
    // 255, which becomes 229. Columns 230 and 240 lie at or past 0.9 and stay at 0.95 * 255, which
    // becomes 242.
    const struct {
        int x, y;
    } through[] = {{10, 13}, {26, 13}, {64, 26}, {128, 128}, {191, 229}, {230, 242}, {240, 242}};
    for (auto p : through)
        EXPECT_NEAR(qRed(s.pixel(p.x, 0)), p.y, 2) << p.x;
}

TEST(FilterService, VignetteDarkensBeyondTheRadius) {
    // 100 x 100 white, centre (50, 50), radius 50, intensity 0.9 as the filter tool sets it:
    // the corner pixel is 70.0 from the centre: smoothstep(25, 75, 70.0) = 0.972, 1 - 0.9 * 0.972 = 0.125
    const Image out = FilterService::apply(
        "CIVignetteEffect", solid(0xffffffff, 100, 100),
        {{"inputCenter", QPointF(50, 50)}, {"inputIntensity", 0.9}, {"inputRadius", 50.0}});
    EXPECT_EQ(pixelAt(out, 50, 50), QColor(Qt::white));
    // Pixel (35, 60) is about 18 from the centre, inside the 25 where the smoothstep is still 0.
    EXPECT_EQ(pixelAt(out, 35, 60), QColor(Qt::white));
    // 0.125 * 255 = 31.9, so the corner reads 32.
    EXPECT_NEAR(pixelAt(out, 0, 0).red(), 32, 1);
    EXPECT_NEAR(pixelAt(out, 99, 99).red(), 32, 1);
    // Along the diagonal from the centre outward the red value must never rise.
    int last = 256;
    for (int i = 50; i < 100; i += 5) {
        EXPECT_LE(pixelAt(out, i, i).red(), last);
        last = pixelAt(out, i, i).red();
    }
    // the centre is counted from the bottom edge
    const Image low = FilterService::apply(
        "CIVignetteEffect", solid(0xffffffff, 100, 100),
        {{"inputCenter", QPointF(50, 10)}, {"inputIntensity", 1.0}, {"inputRadius", 20.0}});
    // Counted from the bottom, y = 10 is row 89 from the top, so that pixel sits at the centre.
    // Row 10 from the top is 80 away, past 1.5 * 20, and turns black at intensity 1.
    EXPECT_EQ(pixelAt(low, 50, 89), QColor(Qt::white));
    EXPECT_EQ(pixelAt(low, 50, 10).red(), 0);
}

TEST(FilterService, PixellateTakesTheColourAtEachSquaresCentre) {
    QImage img(4, 4, QImage::Format_ARGB32_Premultiplied);
    // Pixel (x, y) holds (60x, 60y, 0), so each source pixel can be told apart.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            img.setPixel(x, y, qRgb(x * 60, y * 60, 0));
    // squares of 2 from the top-left corner (centre (0, 4) from the bottom): each takes pixel (1|3, 1|3)
    const Image out = FilterService::apply("CIPixellate", Image(img),
                                           {{"inputCenter", QPointF(0, 4)}, {"inputScale", 2.0}});
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(out.qimage().pixel(x, y), img.pixel(x < 2 ? 1 : 3, y < 2 ? 1 : 3)) << x << "," << y;
    // A scale of 0 must leave the image unchanged.
    const Image same = FilterService::apply("CIPixellate", Image(img), {{"inputScale", 0.0}});
    EXPECT_TRUE(imagesMatch(same.qimage(), img));
}

TEST(FilterService, BloomAndGloomKeepTheInputSize) {
    // The odd 37 x 23 size checks that the blur neither rounds nor pads the size. The single white
    // pixel at (18, 11) sits near the middle.
    QImage img(37, 23, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::black);
    img.setPixel(18, 11, 0xffffffff);
    for (const char* name : {"CIBloom", "CIGloom"}) {
        const Image out =
            FilterService::apply(name, Image(img), {{"inputRadius", 4.0}, {"inputIntensity", 1.0}});
        EXPECT_EQ(out.pixelSize(), img.size()) << name;
    }
    // bloom spreads the light into the dark neighbours
    const Image bloom =
        FilterService::apply("CIBloom", Image(img), {{"inputRadius", 2.0}, {"inputIntensity", 1.0}});
    // Pixel (20, 11) is two to the right of the white pixel, within the radius of 2.
    EXPECT_GT(pixelAt(bloom, 20, 11).red(), 0);
}

// The looks are ours; each must keep its character.
TEST(FilterService, PhotoEffectLooksKeepTheirCharacter) {
    // Each look runs on a 2 x 2 solid and reads pixel (0, 0).
    auto look = [](const char* name, QRgb c) { return pixelAt(FilterService::apply(name, solid(c)), 0, 0); };
    const QRgb orange = qRgb(220, 140, 60), dark = qRgb(40, 40, 40), mid = qRgb(128, 128, 128);
    // These three looks must give pure grey, with all channels equal.
    for (const char* grey : {"CIPhotoEffectMono", "CIPhotoEffectNoir", "CIPhotoEffectTonal"}) {
        const QColor c = look(grey, orange);
        EXPECT_TRUE(c.red() == c.green() && c.green() == c.blue()) << grey;
    }
    // On dark grey, Noir must come out darker than Mono, and Tonal brighter.
    EXPECT_LT(look("CIPhotoEffectNoir", dark).red(), look("CIPhotoEffectMono", dark).red());
    EXPECT_GT(look("CIPhotoEffectTonal", dark).red(), look("CIPhotoEffectMono", dark).red());
    // Fade must lift pure black to at least 25.
    EXPECT_GE(look("CIPhotoEffectFade", qRgb(0, 0, 0)).red(), 25);
    const QColor chrome = look("CIPhotoEffectChrome", orange);
    // Chrome must widen the orange's red-blue gap beyond the input's 220 - 60 = 160.
    EXPECT_GT(chrome.red() - chrome.blue(), 220 - 60);
    // Instant must warm mid grey, Process must cool dark grey, and Transfer must order mid grey
    // red > green > blue.
    const QColor instant = look("CIPhotoEffectInstant", mid);
    EXPECT_GT(instant.red(), instant.blue() + 10);
    const QColor process = look("CIPhotoEffectProcess", dark);
    EXPECT_GT(process.blue(), process.red() + 10);
    const QColor transfer = look("CIPhotoEffectTransfer", mid);
    EXPECT_GT(transfer.red(), transfer.green());
    EXPECT_GT(transfer.green(), transfer.blue());
}

TEST(Spline, NaturalSplineThroughKnotsAndLines) {
    const double ys[] = {0, 1, 0, 2, 2};
    // Knot i lies at position i, so getValue(i) must return ys[i].
    const PXSplineCalculator s(ys, 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(s.getValue(i), ys[i], 1e-12) << i;
    // five collinear points: the spline is the line itself
    const PXSplineInterpolator line({{0, 0.1}, {0.2, 0.3}, {0.4, 0.5}, {0.6, 0.7}, {0.8, 0.9}});
    // Across t from 0 to 1, x runs 0.8 * t from the first point's x to the last, and y stays 0.1
    // above x.
    for (double t = 0; t <= 1.0001; t += 0.05) {
        const QPointF p = line.interpolatedPoint(t);
        EXPECT_NEAR(p.y() - p.x(), 0.1, 1e-12) << t;
        EXPECT_NEAR(p.x(), 0.8 * t, 1e-12) << t;
    }
    // t below 0 holds at the first point; t above 1 holds at the last point's y.
    EXPECT_EQ(line.interpolatedPoint(-3), QPointF(0, 0.1));
    EXPECT_NEAR(line.interpolatedPoint(7).y(), 0.9, 1e-12);
    // natural ends: no curvature at the first and last knot
    const double h = 1e-4;
    // The second difference with h = 1e-4 approximates the second derivative at knot 0. A natural
    // spline has none there, and the tolerance of 1e-2 allows for the finite-difference error.
    EXPECT_NEAR((s.getValue(2 * h) - 2 * s.getValue(h) + s.getValue(0)) / (h * h), 0, 1e-2);
}
