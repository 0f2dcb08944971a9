#include "tests/tools/LiteralFloodFill.h"
#include "tools/FloodFill.h"

#include "platform/Log.h"
#include "tests/support/ImageCompare.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {
// Pixels are transparent or at least 101 opaque: there the step-by-step walk
// blends every pixel once, so both must give the same image.
QImage randomPicture(std::mt19937& rng, int maxWidth) {
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto randomColor = [&] {
        if (pick(0, 3) == 0)
            return qRgba(0, 0, 0, 0);
        const int a = pick(101, 255);
        return qRgba(pick(0, a), pick(0, a), pick(0, a), a);
    };
    QImage image(pick(3, maxWidth), pick(3, 16), QImage::Format_ARGB32_Premultiplied);
    const QRgb palette[3] = {randomColor(), randomColor(), randomColor()};
    image.fill(palette[0]);
    for (int r = 0; r < 6; ++r) {
        const int x0 = pick(0, image.width() - 1), y0 = pick(0, image.height() - 1);
        const int x1 = pick(x0, image.width() - 1), y1 = pick(y0, image.height() - 1);
        const QRgb c = palette[pick(0, 2)];
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                image.setPixel(x, y, c);
    }
    // Noise near the tolerance, so regions have ragged edges.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) == 0 || pick(0, 1) == 0)
                continue;
            const int a = std::clamp(qAlpha(p) + pick(-12, 12), 101, 255);
            auto channel = [&](int c) { return std::clamp(c + pick(-12, 12), 0, a); };
            image.setPixel(x, y, qRgba(channel(qRed(p)), channel(qGreen(p)), channel(qBlue(p)), a));
        }
    return image;
}

TEST(FloodFillDifferential, AgreesWithTheStepByStepWalk) {
    std::mt19937 rng(20240611);
    LogCapture quiet;
    const int transparencies[] = {0, 30, 50, 80};
    for (int trial = 0; trial < 80; ++trial) {
        // Some are wider than one 64-pixel mask word, so runs cross words.
        const Image layer(randomPicture(rng, trial % 2 ? 16 : 200));
        const QSize size = layer.pixelSize();
        const QPointF tap(std::uniform_int_distribution<int>(0, size.width() - 1)(rng) + 0.5,
                          std::uniform_int_distribution<int>(0, size.height() - 1)(rng) + 0.5);
        std::uniform_real_distribution<double> unit(0, 1);
        const Color primary{unit(rng), unit(rng), unit(rng), 1};
        const int transparency = transparencies[trial % 4];
        const Image ours = FloodFill::floodFillAtPoint(layer, tap, layer.size(), primary, transparency);
        const Image literal =
            LiteralFloodFill::floodFillAtPoint(layer, tap, layer.size(), primary, transparency);
        ASSERT_TRUE(imagesMatch(ours, literal, 0, "differential")) << "trial " << trial;
    }
}

// Why the walk was changed: a blended soft-shadow pixel stays similar to the
// target, so the step-by-step walk blends it again and again, bounces between
// two pixels until the iteration cap and leaves most of the region unfilled.
TEST(FloodFillDifferential, StepByStepWalkStopsAtTheCapWhereOursFillsAll) {
    QImage image(6, 4, QImage::Format_ARGB32_Premultiplied);
    image.fill(qRgba(50, 50, 50, 100));
    const Image layer(image);
    const Color white{1, 1, 1, 1};
    LogCapture quiet;
    int pops = 0;
    const Image literal =
        LiteralFloodFill::floodFillAtPoint(layer, {0.5, 0.5}, layer.size(), white, 70, &pops);
    EXPECT_EQ(pops, 20 * 6 * 4);
    EXPECT_EQ(literal.qimage().pixel(0, 3), qRgba(50, 50, 50, 100));
    const Image ours = FloodFill::floodFillAtPoint(layer, {0.5, 0.5}, layer.size(), white, 70);
    QImage expected(6, 4, QImage::Format_ARGB32_Premultiplied);
    expected.fill(qRgba(65, 65, 65, 85));
    EXPECT_TRUE(imagesMatch(ours.qimage(), expected));
}
// The fill must equal the plainest reading of its rules: a breadth-first
// search over the original pixels, then each region pixel blended once. The
// pictures have faint pixels (alpha 1..100, which blend), bands of equal rows,
// pockets of the target colour cut off from the seed, and widths across
// several 64-pixel words.
TEST(FloodFillDifferential, AgreesWithAPlainSearchAndOneBlendPerPixel) {
    std::mt19937 rng(77031);
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    LogCapture quiet;
    for (int trial = 0; trial < 60; ++trial) {
        QImage image(pick(1, 210), pick(1, 40), QImage::Format_ARGB32_Premultiplied);
        QRgb palette[3];
        for (QRgb& c : palette) {
            const int a = pick(0, 3) == 0 ? pick(0, 100) : pick(0, 255);
            c = qRgba(pick(0, a), pick(0, a), pick(0, a), a);
        }
        for (int y = 0; y < image.height(); ++y) {
            if (y > 0 && pick(0, 2) == 0) { // a row equal to the one above
                std::memcpy(image.scanLine(y), image.constScanLine(y - 1), size_t(image.width()) * 4);
                continue;
            }
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, palette[pick(0, 9) < 6 ? 0 : pick(1, 2)]);
        }
        const QPoint seed(pick(0, image.width() - 1), pick(0, image.height() - 1));
        const QRgb replacement = FloodFill::replacementColor(
            Color{pick(0, 255) / 255.0, pick(0, 255) / 255.0, pick(0, 255) / 255.0, 1}, pick(0, 100));

        QImage expected = image;
        const QRgb target = image.pixel(seed);
        if (!FloodFill::isColorsSimilar(target, replacement)) {
            std::vector<char> seen(size_t(image.width()) * size_t(image.height()), 0);
            std::vector<QPoint> queue{seed};
            seen[size_t(seed.y()) * size_t(image.width()) + size_t(seed.x())] = 1;
            for (size_t next = 0; next < queue.size(); ++next) {
                const QPoint p = queue[next];
                expected.setPixel(p, FloodFill::blendColor(image.pixel(p), replacement));
                for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint q = p + d;
                    if (!image.valid(q))
                        continue;
                    char& s = seen[size_t(q.y()) * size_t(image.width()) + size_t(q.x())];
                    if (!s && FloodFill::isColorsSimilar(image.pixel(q), target)) {
                        s = 1;
                        queue.push_back(q);
                    }
                }
            }
        }
        QImage ours = image;
        FloodFill::floodfill(ours, seed, replacement);
        ASSERT_TRUE(imagesMatch(ours, expected, 0, "plain search")) << "trial " << trial;
    }
}
} // namespace
