/*
 * Checks the editor's tool models against the FilterService calls they are expected to make:
 * catalogue filters found through PXToolRegistry, effect parameters turned into filter inputs,
 * slider ranges and pinch rules, the adjustment chain, tone-curve control points, and the blur
 * focus shapes and gestures. Most checks build the expected image by calling FilterService::apply
 * directly with hand-computed inputs and require pixelsEqual, so a change in how a model derives
 * an input value shows as a mismatch. picture() gives an opaque gradient whose pixels differ
 * across the frame, so distinct filters yield distinct images.
 */
#include "effects/FilterService.h"
#include "effects/ImageUtility.h"
#include "effects/PXAdjustmentModel.h"
#include "effects/PXBlurModel.h"
#include "effects/PXEffectCatalogue.h"
#include "effects/PXFilterBase.h"
#include "effects/PXToneCurveModel.h"
#include "effects/PXToolRegistry.h"
#include "tests/support/ImageCompare.h"

#include <QtGui/QPainter>
#include <gtest/gtest.h>

namespace {

// Red rises with x, green with y, and blue is (x * y) & 255; every pixel is opaque.
Image picture(int w = 40, int h = 30) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, (x * y) & 255));
    return Image(img);
}

} // namespace

TEST(FilterCatalogue, EntriesApplyTheirFilters) {
    const Image img = picture();
    auto root = PXToolRegistry::editorToolInfo();
    auto none = root->subToolInfoWithToolNameRecursive("PXDefaultEmptyFilter", true);
    // The empty filter entry returns the picture unchanged.
    EXPECT_TRUE(PXFilterBase::filteredImageWithToolInfo(img, *none).pixelsEqual(img));
    auto sepia = root->subToolInfoWithToolNameRecursive("PXDefaultSepiaFilter", true);
    EXPECT_TRUE(PXFilterBase::filteredImageWithToolInfo(img, *sepia)
                    .pixelsEqual(FilterService::apply("CISepiaTone", img)));
    // not a catalogue entry: no image
    auto blur = root->subToolInfoWithToolNameRecursive("PXBlurTool", false);
    EXPECT_TRUE(PXFilterBase::filteredImageWithToolInfo(img, *blur).isNull());
    // the vignette: centre of the image, half the shorter side, intensity 0.9 (square: half the side)
    const Image square = picture(60, 60);
    // For a 60x60 picture the expected centre is (30, 30) and the radius 30.
    const Image v = PXFilterBase::filteredImageWithFilterName(square, "CIVignetteEffect");
    const Image expected = FilterService::apply(
        "CIVignetteEffect", square,
        {{"inputCenter", QPointF(30, 30)}, {"inputRadius", 30.0}, {"inputIntensity", 0.9}});
    EXPECT_TRUE(v.pixelsEqual(expected));
    // every entry gives a distinct picture
    std::vector<Image> looks;
    // Each output is compared with every earlier one, so any two entries giving the same picture
    // fail.
    for (const auto& entry : *root->subToolInfoWithToolNameRecursive("PXFilterTool", false)->subtools) {
        const Image out = PXFilterBase::filteredImageWithToolInfo(img, *entry);
        ASSERT_FALSE(out.isNull()) << entry->toolName.toStdString();
        for (const Image& other : looks)
            EXPECT_FALSE(out.pixelsEqual(other)) << entry->toolName.toStdString();
        looks.push_back(out);
    }
}

TEST(EffectCatalogue, ControlsBecomeFilterInputs) {
    const Image img = picture(40, 30); // w = 40, h = 30, s = 1
    struct Case {
        PXEffectParams params;
        const char* filter;
        FilterService::Inputs inputs;
    };
    // startFor fills the effect's start values; the cases then override only the fields they name.
    PXEffectParams spot = PXEffectParams::startFor("PXSpotEffect");
    spot.x = 0.25, spot.y = 0.2, spot.r = 1;
    PXEffectParams hue = PXEffectParams::startFor("PXHueEffect");
    hue.value = 1.5;
    PXEffectParams shadow = PXEffectParams::startFor("PXHighlightShadowEffect");
    shadow.value = 0.7;
    PXEffectParams bloom = PXEffectParams::startFor("PXBloomEffect");
    PXEffectParams gloom = PXEffectParams::startFor("PXGloomEffect");
    gloom.radius = 1, gloom.intensity = 0.3;
    // The expected radii follow the shorter side of 30: bloom's start radius 0.5 gives 30 * 0.5 *
    // 0.05 = 0.75, gloom's radius 1 gives 1.5, and the spot's r = 1 gives 16.5.
    const Case cases[] = {
        // the spot's filter centre counts y from the bottom: (40 * 0.25, 30 * (1 - 0.2)); radius 30 * 0.5
        // * 1.1
        {spot, "CIVignetteEffect", {{"inputCenter", QPointF(10, 24)}, {"inputRadius", 16.5}}},
        {hue, "CIHueAdjust", {{"inputAngle", 1.5}}},
        {shadow, "CIHighlightShadowAdjust", {{"inputShadowAmount", 0.7}}},
        {bloom, "CIBloom", {{"inputRadius", 30 * 0.5 * 0.05}, {"inputIntensity", 1.0}}},
        {gloom, "CIGloom", {{"inputRadius", 30 * 1 * 0.05}, {"inputIntensity", 0.3}}},
        {PXEffectParams::startFor("PXPosterizeEffect"), "CIColorPosterize", {{"inputLevels", 4.0}}},
        {PXEffectParams::startFor("PXPixellateEffect"),
         "CIPixellate",
         {{"inputCenter", QPointF(20, 15)}, {"inputScale", 1.5}}},
    };
    for (const Case& c : cases) {
        const Image out = PXEffectCatalogue::applyEffect(c.params, img);
        EXPECT_EQ(out.pixelSize(), img.pixelSize()) << c.filter;
        EXPECT_TRUE(out.pixelsEqual(FilterService::apply(c.filter, img, c.inputs))) << c.filter;
    }
    EXPECT_TRUE(
        PXEffectCatalogue::applyEffect(PXEffectParams::startFor("PXEffectBase"), img).pixelsEqual(img));
}

TEST(EffectCatalogue, SliderRangesAndSpotPinch) {
    struct Case {
        const char* type;
        double min, max, start;
        bool continuous;
    };
    for (const Case c :
         {Case{"PXHueEffect", -M_PI, M_PI, 0, true}, Case{"PXHighlightShadowEffect", -1, 1, 0, true},
          Case{"PXPosterizeEffect", -10, -2, -4, false}, Case{"PXPixellateEffect", 0, 1, 0.5, false}}) {
        const auto r = PXEffectCatalogue::sliderFor(c.type);
        EXPECT_EQ(r.minimum, c.min) << c.type;
        EXPECT_EQ(r.maximum, c.max) << c.type;
        EXPECT_EQ(r.start, c.start) << c.type;
        EXPECT_EQ(r.continuous, c.continuous) << c.type;
    }
    // posterize: the right end is 2 levels, the left end 10
    const Image img = picture();
    for (double v : {-2.0, -10.0}) {
        PXEffectParams p = PXEffectParams::startFor("PXPosterizeEffect");
        p.value = v;
        EXPECT_TRUE(PXEffectCatalogue::applyEffect(p, img).pixelsEqual(
            FilterService::apply("CIColorPosterize", img, {{"inputLevels", -v}})));
    }
    struct Pinch {
        double start, scale, r;
    };
    // The expected radius is the start times the pinch scale, held to at most 1: 0.5 x 2 gives 1
    // and 0.5 x 100 is capped at 1, while 0.5 x 0.01 must come back as 0, not 0.005.
    for (const Pinch p : {Pinch{0.5, 1, 0.5}, Pinch{0.5, 2, 1.1}, Pinch{0.5, 100, 1}, Pinch{0.5, 0.01, 0},
                          Pinch{0, 0.5, 0}}) {
        EXPECT_NEAR(PXEffectCatalogue::spotRadiusForPinch(p.start, p.scale), std::min(p.r, 1.0), 1e-12)
            << p.start << " x" << p.scale;
    }
}

TEST(Adjustment, StartValuesKeepTheTonesAndTheChainFollowsTheSliders) {
    const Image img = picture();
    // Default parameters leave the tones unchanged.
    EXPECT_TRUE(PXAdjustmentModel::filteredImage(img, {}).pixelsEqual(img));
    struct Case {
        PXAdjustmentParams params;
        double ev, power;
    };
    // In these cases the second field doubled gives the EV and the third squared gives the gamma
    // power: 1.5 gives 2.25 and -0.5 gives -1.
    for (const Case c : {Case{{1, 0, 0.5}, 0, 0.25}, Case{{1, 0, 1.5}, 0, 2.25}, Case{{1, 1, 1}, 2, 1},
                         Case{{0.3, -0.5, 1.2}, -1, 1.44}}) {
        // Saturation, then exposure, then gamma; the model must apply them in this order to match.
        Image expected =
            FilterService::apply("CIColorControls", img, {{"inputSaturation", c.params.saturation}});
        expected = FilterService::apply("CIExposureAdjust", expected, {{"inputEV", c.ev}});
        expected = FilterService::apply("CIGammaAdjust", expected, {{"inputPower", c.power}});
        EXPECT_TRUE(PXAdjustmentModel::filteredImage(img, c.params).pixelsEqual(expected)) << c.power;
    }
}

TEST(ToneCurve, PointsKeepTheirOrderAndReset) {
    PXToneCurveModel m;
    EXPECT_TRUE(m.isIdentity());
    struct Case {
        int index;
        QPointF viewPoint;
        QPointF expected;
    };
    // View y counts downward, so a view y of 0.2 becomes 0.8, and 1.4 would be -0.4, clamped to 0.
    const Case cases[] = {
        {2, {0.9, 0.2}, {0.70, 0.8}},  // past point 3 (0.75): stops 0.05 before it; y counted upwards
        {2, {0.1, 1.4}, {0.30, 0.0}},  // before point 1 (0.25): stops 0.05 after it; y clamped
        {0, {-0.5, -0.2}, {0.0, 1.0}}, // point 0 cannot go below x = 0
        {4, {1.7, 0.5}, {1.0, 0.5}},   // point 4 cannot go above x = 1
        {1, {0.6, 0.5}, {0.45, 0.5}},  // after the reset below: up to point 2 (0.5) - 0.05
    };
    for (const Case& c : cases) {
        // The reset puts point 2 back at x = 0.5 before point 1 is dragged.
        if (c.index == 1)
            m.resetPoints();
        m.setControlPointAtIndex(c.viewPoint, c.index);
        EXPECT_NEAR(m.point(c.index).x(), c.expected.x(), 1e-12) << c.index;
        EXPECT_NEAR(m.point(c.index).y(), c.expected.y(), 1e-12) << c.index;
    }
    const auto before = m.points();
    // Indices 5 and -1 are outside the points, and the points stay as they were.
    m.setControlPointAtIndex({0.5, 0.5}, 5);
    m.setControlPointAtIndex({0.5, 0.5}, -1);
    EXPECT_EQ(m.points(), before);
    m.resetPoints();
    EXPECT_TRUE(m.isIdentity());
    const Image img = picture();
    EXPECT_TRUE(PXToneCurveModel::filteredImage(img, m.points()).pixelsEqual(img));
    // the drawn curve: 102 points, from (0, p0.y) to (1, p4.y), the diagonal after a reset
    const auto curve = m.curveInView({200, 100});
    ASSERT_EQ(curve.size(), 102u);
    EXPECT_EQ(curve.front(), QPointF(0, 100));
    EXPECT_EQ(curve.back(), QPointF(200, 0));
    for (const QPointF& p : curve)
        EXPECT_NEAR(p.y(), 100 - p.x() / 2, 1e-9);
}

TEST(Blur, FocusShapesAndGestures) {
    // The band rectangle comes out at twice the 300x200 view's scale, as its height of 400 (200 x
    // 2) shows.
    const PXBlurParams d = PXBlurParams::defaults({300, 200}, 600);
    EXPECT_EQ(d.circleFrame, QRectF(0, -50, 300, 300)); // side 1.5 x 200, centred
    // The band is as long as the view's diagonal, about 360.6 for 300x200, scaled by 2.
    const double diag = std::sqrt(300.0 * 300 + 200 * 200);
    EXPECT_NEAR(d.bandImageRect.width(), diag * 2, 1e-9);
    EXPECT_NEAR(d.bandImageRect.x(), (150 - diag / 2) * 2, 1e-9);
    EXPECT_EQ(d.bandImageRect.height(), 400);
    // Pinch scale multiplies, capped at 2 and floored at 0.2: 1 x 10 gives 2, 1 x 0.01 gives 0.2,
    // 0.5 x 2 gives 1.
    EXPECT_EQ(PXBlurModel::bandScaleForPinch(1, 10), 2);
    EXPECT_EQ(PXBlurModel::bandScaleForPinch(1, 0.01), 0.2);
    EXPECT_EQ(PXBlurModel::bandScaleForPinch(0.5, 2), 1);
    EXPECT_NEAR(PXBlurModel::bandRotationFor(1, 2), M_PI / 2, 1e-12);
    EXPECT_NEAR(PXBlurModel::bandRotationFor(-1, -2), -M_PI / 2, 1e-12);
    // the band follows the finger across its own direction
    EXPECT_NEAR(PXBlurModel::bandOffsetForPoint({150, 160}, {300, 200}, 0), 60, 1e-12);
    EXPECT_NEAR(PXBlurModel::bandOffsetForPoint({250, 100}, {300, 200}, M_PI / 2), -100, 1e-12);
    // circle pinch: at most 3 x the longer side, at least 0.3 x the shorter, centre kept
    EXPECT_EQ(PXBlurModel::circleFrameForPinch({100, 50, 100, 100}, 100, {300, 200}).width(), 900);
    EXPECT_EQ(PXBlurModel::circleFrameForPinch({100, 50, 100, 100}, 0.01, {300, 200}).width(), 60);
    // The frame's centre (100 + 50, 50 + 50) stays at (150, 100).
    EXPECT_EQ(PXBlurModel::circleFrameForPinch({100, 50, 100, 100}, 1.5, {300, 200}).center(),
              QPointF(150, 100));
}

TEST(Blur, NormalIsTheBlurAndFocusKeepsTheCentreSharp) {
    // Black and white stripes two pixels wide, so blurring changes almost every pixel.
    QImage stripes(120, 80, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x)
            stripes.setPixel(x, y, (x / 2) % 2 ? 0xffffffff : 0xff000000);
    const Image img(stripes);
    const Image blurred = ImageUtility::gaussBlur(img, 1.0);
    // The default parameters make the result exactly the blurred image.
    PXBlurParams p = PXBlurParams::defaults({120, 80}, 120);
    EXPECT_TRUE(PXBlurModel::buildResultImage(img, blurred, p).pixelsEqual(blurred));
    // circle: 1.5 x 80 = 120 wide frame in the centre; sharp at its centre, blurred at its edge
    p.type = PXBlurParams::Circle;
    const Image circle = PXBlurModel::buildResultImage(img, blurred, p);
    // The circle frame's centre keeps the sharp pixel, while the corner at (2, 2) takes the
    // blurred one.
    EXPECT_EQ(pixelAt(circle, 60, 40), pixelAt(img, 60, 40));
    EXPECT_EQ(pixelAt(circle, 2, 2), pixelAt(blurred, 2, 2));
    // band across the middle (40 % of the height sharp), blurred at the top and bottom
    p.type = PXBlurParams::Band;
    const Image band = PXBlurModel::buildResultImage(img, blurred, p);
    // Row 40 is the middle of the 80-pixel height, inside the sharp band; row 1 is at the top.
    EXPECT_EQ(pixelAt(band, 10, 40), pixelAt(img, 10, 40));
    EXPECT_EQ(pixelAt(band, 10, 1), pixelAt(blurred, 10, 1));
    // moved down by 30 points: the middle is blurred now, the lower part sharp
    p.bandOffset = 30;
    const Image moved = PXBlurModel::buildResultImage(img, blurred, p);
    EXPECT_EQ(pixelAt(moved, 10, 70), pixelAt(img, 10, 70));
    EXPECT_NE(pixelAt(moved, 11, 20), pixelAt(img, 11, 20));
}
