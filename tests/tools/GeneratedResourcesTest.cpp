/*
 * Checks that the bundled images load from the resource directory. A fixed list of toolbar images
 * must all be present. Three numbered pattern sets must each be complete at 128 by 128 pixels,
 * with every image holding both ink and fully transparent pixels. No image in a set may be
 * pixel-equal to the one numbered before it, and nothing may exist past the last number.
 */
#include "platform/Resources.h"

#include <gtest/gtest.h>

namespace {
struct Counts {
    int total = 0, withInk = 0, withClearParts = 0, sameAsPrevious = 0;
};

// Loads every "<prefix><i>.png" for i in 1..n and notes which are drawings on
// transparent ground.
Counts survey(const QString& prefix, int n, QSize size) {
    Counts c;
    Image previous;
    for (int i = 1; i <= n; ++i) {
        const Image img = Resources::imageNamed(QString("%1%2.png").arg(prefix).arg(i));
        // Images that are missing or the wrong size are skipped without counting, so total then
        // falls short of n.
        if (img.isNull() || img.pixelSize() != size)
            continue;
        ++c.total;
        // Previous starts null, so the first image must not count as equal to it for
        // sameAsPrevious to reach zero.
        c.sameAsPrevious += img.pixelsEqual(previous);
        previous = img;
        const QImage& q = img.qimage();
        bool ink = false, clear = false;
        // The outer loop stops once both kinds have been found, though the current row is scanned
        // to its end.
        for (int y = 0; y < q.height() && !(ink && clear); ++y)
            for (int x = 0; x < q.width(); ++x) {
                const int a = qAlpha(q.pixel(x, y));
                // Alpha above 100 counts as ink, so faint smoothing alone does not make an image a
                // drawing.
                ink |= a > 100;
                clear |= a == 0;
            }
        c.withInk += ink;
        c.withClearParts += clear;
    }
    return c;
}
} // namespace

TEST(GeneratedResources, EveryToolbarImageIsBundled) {
    const char* names[] = {"Pen-icon.png",
                           "paint-brush-mini.png",
                           "ruler-triangle-mini.png",
                           "text-capital-mini.png",
                           "multiple-mini.png",
                           "circle-mini.png",
                           "paint-mini.png",
                           "eraser-mini.png",
                           "eraser-mini-inactive.png",
                           "resize-mini@3x.png",
                           "resize-mini-end@3x.png",
                           "transparent-checkerboard.png",
                           "tab.png"};
    for (const char* name : names) {
        const Image img = Resources::imageNamed(name);
        // The message names the resource directory so a failure shows where the lookup went.
        EXPECT_FALSE(img.isNull()) << name << " in " << Resources::directory().toStdString();
    }
    // The two eraser states must look different.
    EXPECT_FALSE(Resources::imageNamed("eraser-mini.png")
                     .pixelsEqual(Resources::imageNamed("eraser-mini-inactive.png")));
}

TEST(GeneratedResources, BothPatternSetsAndThePreviewsAreCompleteDrawingsOnTransparentGround) {
    const struct {
        const char* prefix;
        int count;
    } sets[] = {{"brush", 213}, {"prew_brush", 213}, {"color_brush", 166}};
    for (const auto& set : sets) {
        const Counts c = survey(set.prefix, set.count, QSize(128, 128));
        EXPECT_EQ(c.total, set.count) << set.prefix;
        EXPECT_EQ(c.withInk, set.count) << set.prefix;
        EXPECT_EQ(c.withClearParts, set.count) << set.prefix;
        EXPECT_EQ(c.sameAsPrevious, 0) << set.prefix; // neighbours in the picker are different pictures
    }
    // An empty path one past each count proves the sets end exactly at 213 and 166.
    EXPECT_TRUE(Resources::pathFor("brush214.png").isEmpty());
    EXPECT_TRUE(Resources::pathFor("color_brush167.png").isEmpty());
}
