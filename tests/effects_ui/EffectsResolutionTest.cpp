// The editor works on the picture's own pixels: a layer at the screen's scale
// goes through it, and comes back from it, pixel for pixel.
#include "effects/ui/PXFilterTool.h"
#include "effects/ui/PXTextSettingView.h"
#include "effects/ui/PXTextTool.h"
#include "tests/effects_ui/EditorHarness.h"

#include <QtGui/QPainter>
#include <QtWidgets/QPlainTextEdit>

namespace {

// A one-pixel checkerboard of `points` at `scale`: any resampling shows.
Image checkerboard(QSize points, double scale) {
    Image img = Image::blank(QSizeF(points), scale);
    QImage& q = img.qimage();
    for (int y = 0; y < q.height(); ++y)
        for (int x = 0; x < q.width(); ++x)
            q.setPixel(x, y, (x + y) % 2 ? qRgba(200, 30, 60, 255) : qRgba(0, 0, 0, 0));
    return img;
}

bool samePixels(const Image& a, const Image& b) {
    QImage x = a.qimage(), y = b.qimage();
    x.setDevicePixelRatio(1);
    y.setDevicePixelRatio(1);
    return x.convertToFormat(QImage::Format_ARGB32_Premultiplied) ==
           y.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The alpha steps between neighbouring pixels of a picture.
struct Edges {
    double steepness = 0; // Σd² / Σd: near 255 where edges are hard, lower where they are smeared
    int pairs = 0;        // neighbours whose alpha differs
    int insideBlocks = 0; // of them, those inside one aligned 2×2 block: none when pixels are doubled
};

Edges edgesOf(const QImage& picture) {
    const QImage img = picture.convertToFormat(QImage::Format_ARGB32);
    Edges e;
    double sum = 0, squares = 0;
    auto step = [&](QRgb a, QRgb b, bool inside) {
        const int d = std::abs(qAlpha(a) - qAlpha(b));
        if (d == 0)
            return;
        sum += d;
        squares += double(d) * d;
        ++e.pairs;
        e.insideBlocks += inside;
    };
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            if (x + 1 < img.width())
                step(img.pixel(x, y), img.pixel(x + 1, y), x % 2 == 0);
            if (y + 1 < img.height())
                step(img.pixel(x, y), img.pixel(x, y + 1), y % 2 == 0);
        }
    e.steepness = sum > 0 ? squares / sum : 0;
    return e;
}

// The part of a picture that is not transparent, with a margin.
QRect inkBounds(const QImage& img, int margin) {
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) > 0)
                r |= QRect(x, y, 1, 1);
    return r.adjusted(-margin, -margin, margin, margin).intersected(img.rect());
}

class EffectsResolution : public EditorTest, public ::testing::WithParamInterface<double> {};

} // namespace

// "Done" with no change, and a tool left with "OK" and no change, hand back
// every pixel as it came.
TEST_P(EffectsResolution, ACheckerboardComesBackIdentical) {
    const double s = GetParam();
    Screen::setMainScale(s);
    const Image layer = checkerboard(QSize(90, 60), s);
    open(layer);
    EXPECT_EQ(editor_->originalImage().pixelSize(), layer.pixelSize());
    auto* tool = openTool<PXFilterTool>("PXFilterTool");
    ASSERT_TRUE(tool);
    ok(); // "None" is the filter
    editor_->pushedFinishBtn();
    ASSERT_EQ(delegate_.finished.size(), 1u);
    EXPECT_EQ(delegate_.finished[0].pixelSize(), layer.pixelSize());
    EXPECT_TRUE(samePixels(delegate_.finished[0], layer));
}

INSTANTIATE_TEST_SUITE_P(Scales, EffectsResolution, ::testing::Values(1.0, 2.0, 3.0));

// A caption typed in the text tool on a layer at scale 2 is drawn on the layer's own pixels:
// its edges are as hard as at scale 1, and finer than a point (neither the scale-1 caption
// smoothly enlarged, as the editor used to hand it back, nor its pixels doubled).
TEST_F(EditorTest, ACaptionAtScaleTwoIsSharp) {
    QImage caption[3];
    for (int s : {1, 2}) {
        Screen::setMainScale(s);
        open(Image::blank(QSizeF(400, 300), s));
        auto* tool = openTool<PXTextTool>("PXTextTool");
        ASSERT_NE(tool, nullptr);
        tool->addNewText();
        QTest::keyClicks(tool->settingView()->textView(), "Poster");
        tool->settingView()->didChangeFillColor(QColor(250, 200, 40));
        editor_->pushedDoneBtn(); // ends the typing
        ok();
        ASSERT_EQ(editor_->currentTool(), nullptr);
        caption[s] = editor_->originalImage().qimage();
        ASSERT_EQ(caption[s].size(), QSize(400, 300) * s);
        editor_.reset();
        settle(30);
    }
    Screen::setMainScale(1);
    const Edges one = edgesOf(caption[1]), two = edgesOf(caption[2]);
    ASSERT_GT(one.pairs, 200) << "a caption was drawn";
    EXPECT_GT(two.pairs, one.pairs * 3 / 2) << "twice the pixels along every edge";
    EXPECT_GT(two.steepness, one.steepness * 0.85) << "edges as hard as at scale 1";
    EXPECT_GT(two.insideBlocks, two.pairs / 4) << "detail finer than a point";

    // what the editor handed back before: the scale-1 caption enlarged, smoothly or by doubling
    const QImage smooth = caption[1].scaled(caption[2].size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage doubled = caption[1].scaled(caption[2].size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    EXPECT_LT(edgesOf(smooth).steepness, one.steepness * 0.85) << "the check tells a smoothed caption";
    EXPECT_EQ(edgesOf(doubled).insideBlocks, 0) << "the check tells a doubled caption";

    // before/after crops for looking at, when asked for
    const QString crops = qEnvironmentVariable("POSTERLY_CROPS");
    if (!crops.isEmpty()) {
        const QRect r = inkBounds(caption[2], 8);
        for (const auto& [name, img] : {std::pair{"caption-scale2-before.png", smooth}, {"caption-scale2-after.png", caption[2]}}) {
            QImage crop(r.size(), QImage::Format_ARGB32_Premultiplied);
            crop.fill(QColor(40, 60, 90));
            QImage part = img.copy(r);
            part.setDevicePixelRatio(1);
            QPainter(&crop).drawImage(QPoint(0, 0), part);
            crop.save(crops + "/" + name);
            crop.scaled(crop.size() * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                .save(crops + "/" + QString(name).replace(".png", "-x4.png"));
        }
    }
}
