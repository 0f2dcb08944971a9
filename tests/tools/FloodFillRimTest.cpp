#include "tools/FloodFill.h"

#include "tests/support/ImageCompare.h"

#include <QtGui/QPainter>
#include <gtest/gtest.h>
#include <cmath>

namespace {
const Color kRed{1, 0, 0, 1};

// A smoothed black ring on white (or on nothing), at a scale, as a pen draws it.
Image ring(double scale, bool opaqueGround) {
    Image img = Image::blank(QSizeF(60, 60), scale);
    QPainter p(&img.qimage()); // in points: the image carries its scale
    if (opaqueGround)
        p.fillRect(QRectF(0, 0, 60, 60), Qt::white);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2.3));
    p.drawEllipse(QPointF(30.2, 29.7), 19.6, 17.3);
    return img;
}

// Pixels left showing more of the old ground than of the ring (so they read light against the
// fill) right beside the filled region: the seam.
int seamPixels(const QImage& filled, const QImage& before, QRgb replacement, QRgb ground) {
    const QRgb line = qRgba(0, 0, 0, 255);
    auto distance = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) +
               std::abs(qAlpha(a) - qAlpha(b));
    };
    int seam = 0;
    for (int y = 1; y < filled.height() - 1; ++y)
        for (int x = 1; x < filled.width() - 1; ++x) {
            const QRgb p = filled.pixel(x, y);
            if (p == replacement || p != before.pixel(x, y) || distance(p, ground) >= distance(p, line))
                continue;
            const bool besideFill = filled.pixel(x - 1, y) == replacement || filled.pixel(x + 1, y) == replacement ||
                                    filled.pixel(x, y - 1) == replacement || filled.pixel(x, y + 1) == replacement;
            seam += besideFill ? 1 : 0;
        }
    return seam;
}
} // namespace

TEST(FloodFillRim, RimColoursMixTheReplacementWithTheEdgeOnlyBetweenTheTwo) {
    const QRgb white = qRgba(255, 255, 255, 255), black = qRgba(0, 0, 0, 255), red = qRgba(255, 0, 0, 255);
    const QRgb clear = qRgba(0, 0, 0, 0);
    struct Case {
        const char* what;
        QRgb p, target, edge;
        std::optional<QRgb> out;
    } cases[] = {
        {"grey between white and black", qRgba(128, 128, 128, 255), white, black, qRgba(128, 0, 0, 255)},
        {"the edge itself", black, white, black, std::nullopt},
        {"nearly the edge", qRgba(20, 20, 20, 255), white, black, std::nullopt},
        {"another colour", qRgba(0, 200, 0, 255), white, black, std::nullopt},
        {"a colour off the grey line", qRgba(150, 110, 110, 255), white, black, std::nullopt},
        {"edge like the target", qRgba(240, 240, 240, 255), white, qRgba(250, 250, 250, 255), std::nullopt},
        {"half-covered on nothing", qRgba(0, 0, 0, 128), clear, black, qRgba(128, 0, 0, 255)},
    };
    for (const Case& c : cases) {
        const std::optional<QRgb> got = FloodFill::rimColor(c.p, c.target, c.edge, red);
        ASSERT_EQ(got.has_value(), c.out.has_value()) << c.what;
        if (got) {
            EXPECT_NEAR(qRed(*got), qRed(*c.out), 1) << c.what;
            EXPECT_NEAR(qGreen(*got), qGreen(*c.out), 1) << c.what;
            EXPECT_NEAR(qAlpha(*got), qAlpha(*c.out), 1) << c.what;
        }
    }
}

// Filling inside a smoothed ring leaves a light seam along it by the exact rule; growing into the
// rim removes it, touches nothing outside the ring, and with it off the fill is the exact rule.
TEST(FloodFillRim, GrowingIntoTheRimLeavesNoSeamAndNothingOutside) {
    for (double scale : {1.0, 2.0})
        for (bool opaque : {true, false}) {
            const Image before = ring(scale, opaque);
            const QPointF inside(30, 30);
            const QRgb replacement = FloodFill::replacementColor(kRed, 0);
            const Image exact = FloodFill::floodFillAtPoint(before, inside, QSizeF(60, 60), kRed, 0);
            const Image grown = FloodFill::floodFillAtPoint(before, inside, QSizeF(60, 60), kRed, 0, {true});
            const Image off = FloodFill::floodFillAtPoint(before, inside, QSizeF(60, 60), kRed, 0, {false});
            EXPECT_EQ(pixelHash(off), pixelHash(exact));
            const QString where = QString("scale %1, %2").arg(scale).arg(opaque ? "on white" : "on nothing");
            const QRgb ground = opaque ? qRgba(255, 255, 255, 255) : qRgba(0, 0, 0, 0);
            EXPECT_GT(seamPixels(exact.qimage(), before.qimage(), replacement, ground), 0) << where.toStdString();
            EXPECT_EQ(seamPixels(grown.qimage(), before.qimage(), replacement, ground), 0) << where.toStdString();
            // Outside the ring and its outer smoothing nothing changed.
            const QImage& g = grown.qimage();
            int changedOutside = 0, grownPixels = 0;
            for (int y = 0; y < g.height(); ++y)
                for (int x = 0; x < g.width(); ++x) {
                    const double dx = (x + 0.5) / scale - 30.2, dy = (y + 0.5) / scale - 29.7;
                    const double r = std::hypot(dx / 19.6, dy / 17.3);
                    const bool differs = g.pixel(x, y) != exact.qimage().pixel(x, y);
                    grownPixels += differs;
                    changedOutside += differs && r > 1.0;
                }
            EXPECT_EQ(changedOutside, 0) << where.toStdString();
            EXPECT_GT(grownPixels, 0) << where.toStdString();
        }
}
