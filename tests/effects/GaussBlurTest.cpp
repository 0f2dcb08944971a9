/*
 * Checks ImageUtility's Gaussian kernel builder and blur against hand-computed numbers and a plain
 * reference. The first test checks radius, sigma, weights and divisor over a range of levels and
 * picture sizes, including cases that collapse to a one-tap kernel. The second fills random
 * premultiplied images, takes the kernel from gaussKernel and requires gaussBlur to equal
 * referenceBlur exactly. The last two trace a single white dot through the kernel and check that
 * level zero, short sides and null images pass through unchanged.
 */
#include "effects/ImageUtility.h"
#include "tests/support/ImageCompare.h"

#include <QtCore/QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// The blur written out plainly: per pixel, per channel, clamped edges, each
// pass rounded to 8 bits.
QImage referenceBlur(const QImage& in, const std::vector<int16_t>& k, int div) {
    // r is the half-width of a 2r + 1 tap kernel, so a 5-weight kernel gives r = 2 and offsets
    // -2..2 index k[0]..k[4].
    const int r = int(k.size()) / 2, W = in.width(), H = in.height();
    // One one-dimensional pass: vertical chooses whether the offset moves along y or x; the output
    // is always premultiplied ARGB32.
    auto pass = [&](const QImage& src, bool vertical) {
        QImage out(W, H, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                int sum[4] = {0, 0, 0, 0};
                for (int i = -r; i <= r; ++i) {
                    // Clamping repeats the edge pixel for offsets past the border, so with r = 2
                    // the pixel at x = 0 reads column 0 three times.
                    const int sx = vertical ? x : std::clamp(x + i, 0, W - 1);
                    const int sy = vertical ? std::clamp(y + i, 0, H - 1) : y;
                    const QRgb p = src.pixel(sx, sy);
                    const int w = k[size_t(i + r)];
                    // Each channel, alpha included, is summed on its own from the premultiplied
                    // values, with the same weight.
                    sum[0] += w * qAlpha(p), sum[1] += w * qRed(p), sum[2] += w * qGreen(p),
                        sum[3] += w * qBlue(p);
                }
                // Adds half the divisor before integer division to round to nearest: 255 * 255 =
                // 65025, plus 211 is 65236, and 65236 / 423 = 154.
                auto q = [div](int s) { return (s + div / 2) / div; };
                // sum[0] holds alpha, so it goes last because qRgba takes red, green, blue, alpha.
                out.setPixel(x, y, qRgba(q(sum[1]), q(sum[2]), q(sum[3]), q(sum[0])));
            }
        return out;
    };
    // Vertical pass first, then horizontal, rounding to 8 bits between them; the exact comparison
    // relies on gaussBlur using the same order and rounding.
    return pass(pass(in, true), false);
}

} // namespace

TEST(GaussBlur, KernelSizesAndWeights) {
    struct Case {
        double level;
        QSizeF size;
        int radius;
        std::vector<int16_t> weights; // empty: only the ends and centre are checked
        int divisor;
    };
    const Case cases[] = {
        // r = floor(0.5 * 0.1 * 100) / 2 = 2, sigma = 2/3: 255 exp(-4.5) = 2.8, 255 exp(-1.125) = 82.8
        {0.5, {100, 100}, 2, {2, 82, 255, 82, 2}, 423},
        // r = floor(0.1 * 60) / 2 = 3, sigma = 1
        {1.0, {100, 60}, 3, {2, 34, 154, 255, 154, 34, 2}, 635},
        {1.7, {100, 60}, 3, {2, 34, 154, 255, 154, 34, 2}, 635}, // level clamped to 1
        // r = floor(0.3 * 0.1 * 800) / 2 = 12; the ends are always 255 exp(-4.5)
        {0.3, {1000, 800}, 12, {}, 0},
        // r = floor(0.5 * 0.1 * 1536) / 2 = 38: the benchmark's kernel
        {0.5, {2048, 1536}, 38, {}, 0},
        {0.0, {2048, 1536}, 0, {1}, 1},
        {1.0, {19, 500}, 0, {1}, 1}, // shorter side under 20 points
        {std::nan(""), {500, 500}, 0, {1}, 1},
        {-1.0, {500, 500}, 0, {1}, 1},
    };
    for (const Case& c : cases) {
        const auto k = ImageUtility::gaussKernel(c.level, c.size);
        SCOPED_TRACE(testing::Message()
                     << "level " << c.level << " size " << c.size.width() << "x" << c.size.height());
        EXPECT_EQ(k.radius, c.radius);
        // ASSERT ends the case before front() and weights[radius] are read from a vector of the
        // wrong length.
        ASSERT_EQ(k.weights.size(), size_t(2 * c.radius + 1));
        // Sigma is radius / 3 in every case, so a radius of 0 gives a sigma of 0.
        EXPECT_DOUBLE_EQ(k.sigma, c.radius / 3.0);
        if (!c.weights.empty()) {
            EXPECT_EQ(k.weights, c.weights);
            EXPECT_EQ(k.divisor, c.divisor);
        } else {
            EXPECT_EQ(k.weights.front(), 2);
            EXPECT_EQ(k.weights[size_t(c.radius)], 255);
            int sum = 0;
            for (auto w : k.weights)
                sum += w;
            // The divisor is the weight sum, so a flat area stays flat: 2 + 82 + 255 + 82 + 2 =
            // 423.
            EXPECT_EQ(k.divisor, sum);
        }
    }
}

TEST(GaussBlur, MatchesThePlainTwoPassConvolution) {
    // A fixed seed makes the random images the same on every run.
    QRandomGenerator rng(7);
    struct Case {
        QSize size;
        double level;
    };
    for (const Case c :
         {Case{{40, 30}, 1.0}, Case{{64, 64}, 1.0}, Case{{120, 100}, 0.9}, Case{{200, 50}, 1.0}}) {
        QImage img(c.size, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                // Colour channels are drawn no higher than alpha, so each pixel is valid
                // premultiplied data.
                const int a = int(rng.bounded(256));
                img.setPixel(
                    x, y,
                    qRgba(int(rng.bounded(a + 1)), int(rng.bounded(a + 1)), int(rng.bounded(a + 1)), a));
            }
        const auto k = ImageUtility::gaussKernel(c.level, QSizeF(c.size));
        // Guards that the case really blurs; a radius of 0 would make the comparison trivial.
        ASSERT_GT(k.radius, 0);
        const Image out = ImageUtility::gaussBlur(Image(img), c.level);
        // Tolerance 0: every channel of every pixel must equal the reference.
        EXPECT_TRUE(imagesMatch(out.qimage(), referenceBlur(img, k.weights, k.divisor), 0, "blur"))
            << c.size.width() << "x" << c.size.height() << " level " << c.level;
    }
}

TEST(GaussBlur, ImpulseSpreadsByTheKernel) {
    // A white dot on black, 100x100 at level 0.5: kernel 2 82 255 82 2 / 423.
    QImage img(100, 100, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::black);
    img.setPixel(50, 50, 0xffffffff);
    const Image out = ImageUtility::gaussBlur(Image(img), 0.5);
    // centre: round(round(255 * 255 / 423) * 255 / 423) = round(154 * 255 / 423) = 93
    EXPECT_EQ(pixelAt(out, 50, 50).red(), 93);
    // one step right: round(154 * 82 / 423) = 30; diagonal: round(round(255 * 82 / 423) * 82 / 423) =
    // round(49 * 82 / 423) = 9
    EXPECT_EQ(pixelAt(out, 51, 50).red(), 30);
    // The diagonal gets the 82 weight in both passes.
    EXPECT_EQ(pixelAt(out, 51, 51).red(), 9);
    // Three steps from the dot lies past radius 2, so no weight reaches it.
    EXPECT_EQ(pixelAt(out, 53, 50).red(), 0);
    // Every tap sees the opaque black fill or the opaque dot, and the weights sum to the divisor,
    // so alpha stays at 255 * 423 / 423 = 255.
    EXPECT_EQ(pixelAt(out, 50, 50).alpha(), 255);
}

TEST(GaussBlur, LevelZeroAndSmallImagesComeBackUnchanged) {
    // 30x19 has a shorter side under 20 points, so even level 1.0 leaves the image unchanged.
    QImage img(30, 19, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgba(x * 8, y * 13, 40, 255));
    for (double level : {0.0, 1.0}) {
        const Image out = ImageUtility::gaussBlur(Image(img), level);
        EXPECT_TRUE(imagesMatch(out.qimage(), img)) << level;
    }
    // At 60x60 the size alone would allow a blur, so this checks that level 0 on its own gives the
    // identity.
    QImage big = img.scaled(60, 60);
    EXPECT_TRUE(imagesMatch(ImageUtility::gaussBlur(Image(big), 0).qimage(), big));
    // A null image comes back null.
    EXPECT_TRUE(ImageUtility::gaussBlur(Image(), 0.5).isNull());
}
