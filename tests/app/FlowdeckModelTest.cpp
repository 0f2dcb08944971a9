#include "app/shell/FlowdeckModel.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {
FlowdeckModel phoneDeck(int items, double width = 375) {
    FlowdeckModel m(false);
    m.setBoundsSize({width, 500});
    m.setNumberOfItems(items);
    return m;
}

// Runs the timer from `from` until it stops (at most 5 s), 60 steps a second.
double runTimer(FlowdeckModel& m, double from) {
    double t = from;
    for (int i = 0; i < 300; ++i) {
        t += 1.0 / 60;
        if (!m.step(t))
            break;
    }
    return t;
}
} // namespace

TEST(FlowdeckMath, VisibleItemsAndClamping) {
    FlowdeckModel five = phoneDeck(5);
    EXPECT_EQ(five.itemWidth, 250);
    // ceil(375 / 62.5) + 2 = 8, limited to the 5 items.
    EXPECT_EQ(five.numberOfVisibleItems(), 5);
    FlowdeckModel many = phoneDeck(200);
    EXPECT_EQ(many.numberOfVisibleItems(), 8);
    FlowdeckModel wide = phoneDeck(200, 2000); // ceil(2000 / 62.5) + 2 = 34 -> at most 30
    EXPECT_EQ(wide.numberOfVisibleItems(), 30);
    many.setScrollOffset(100.4, 0);
    EXPECT_EQ(many.currentItemIndex(), 100);
    const std::vector<int> visible = many.indexesForVisibleItems();
    ASSERT_EQ(visible.size(), 8u);
    EXPECT_EQ(visible.front(), 96); // current - 8 / 2
    EXPECT_EQ(visible.back(), 103);
    many.setScrollOffset(199, 0);
    EXPECT_EQ(many.indexesForVisibleItems().front(), 192); // limited to n - v

    FlowdeckModel empty = phoneDeck(0);
    EXPECT_EQ(empty.currentItemIndex(), -1);
    EXPECT_EQ(empty.clampedOffset(3), -1);
    EXPECT_TRUE(empty.indexesForVisibleItems().empty());
    EXPECT_EQ(five.clampedIndex(9), 4);
    EXPECT_EQ(five.clampedOffset(-0.3), 0);
    five.wrapEnabled = true;
    EXPECT_EQ(five.clampedIndex(-1), 4);
    EXPECT_DOUBLE_EQ(five.clampedOffset(6.5), 1.5);
    EXPECT_DOUBLE_EQ(five.offsetForItemAtIndex(4), -1); // across the seam
}

// Worked by hand from the layout: h = w (s x + t c / 2), z = -|c| w / 2, angle -c t pi / 2,
// seen with m34 = -0.002 (w' = 1 - 0.002 z).
TEST(FlowdeckMath, CoverFlowTransformsAtSampleOffsets) {
    FlowdeckModel m = phoneDeck(10);
    const double turn = -0.9 * std::numbers::pi / 2;
    const struct {
        double offset;
        double shift, depth, angle;
    } rows[] = {
        {0, 0, 0, 0},
        {1, 175, -125, turn},   // 250 x (0.25 + 0.45)
        {2, 237.5, -125, turn}, // 250 x (0.5 + 0.45)
        {-1, -175, -125, -turn},
        {0.5, 87.5, -62.5, turn / 2}, // 250 x (0.125 + 0.225), depth 0.5 x 125
    };
    for (const auto& r : rows) {
        const Transform3D t = m.itemTransformForOffset(r.offset);
        // The item's centre goes to (shift, 0) seen from depth z.
        const double w = 1 - 0.002 * r.depth;
        const QPointF centre = t.project({0, 0});
        EXPECT_NEAR(centre.x(), r.shift / w, 1e-9) << r.offset;
        EXPECT_NEAR(centre.y(), 0, 1e-9);
        EXPECT_NEAR(t.m[3][0], r.shift, 1e-9) << r.offset;
        EXPECT_NEAR(t.m[3][2], r.depth, 1e-9) << r.offset;
        EXPECT_NEAR(t.m[0][0], std::cos(r.angle), 1e-12) << r.offset;
        EXPECT_NEAR(t.m[0][2], -std::sin(r.angle), 1e-12) << r.offset;
    }
    // At offset 1 the item's right edge (x = 125) is turned towards the viewer:
    // z = 125 sin(81°) - 125 = -1.54, x = 125 cos(81°) + 175 = 194.55, seen at w = 1.00309.
    const QPointF edge = m.itemTransformForOffset(1).project({125, 0});
    const double z = 125 * std::sin(0.45 * std::numbers::pi) - 125;
    EXPECT_NEAR(edge.x(), (125 * std::cos(0.45 * std::numbers::pi) + 175) / (1 - 0.002 * z), 1e-9);
    EXPECT_NEAR(edge.x(), 193.95, 0.01);
    // Tablets space the items 0.7 widths apart: offset 2 -> 330 x (1.4 + 0.45) = 610.5.
    FlowdeckModel pad(true);
    pad.setBoundsSize({1024, 700});
    pad.setNumberOfItems(10);
    EXPECT_NEAR(pad.itemTransformForOffset(2).m[3][0], 610.5, 1e-9);
    EXPECT_EQ(pad.itemCentre(), QPointF(512, 700 / 3.6));
    EXPECT_EQ(m.itemCentre(), QPointF(187.5, 500 / 1.65));
    // Drawing order: the farther items first, the centred one last.
    m.setScrollOffset(3, 0);
    const std::vector<int> order = m.depthSorted({1, 2, 3, 4, 5});
    EXPECT_EQ(order.back(), 3);
    EXPECT_TRUE(order[0] == 1 || order[0] == 5);
}

TEST(FlowdeckMotion, DragMovesTwoItemsPerItemWidth) {
    FlowdeckModel m = phoneDeck(10);
    m.dragBegan(0, 0);
    m.dragChanged(-125, -100, 0.1);
    EXPECT_NEAR(m.scrollOffset(), 1.0, 1e-12);
    // Past the first item the resistance grows: half a bounce distance out, moves count half.
    FlowdeckModel edge = phoneDeck(10);
    edge.dragBegan(0, 0);
    edge.dragChanged(62.5, 10, 0.1); // to -0.5
    EXPECT_NEAR(edge.scrollOffset(), -0.5, 1e-12);
    edge.dragChanged(125, 10, 0.2); // 62.5 more at factor 0.5 -> -0.75
    EXPECT_NEAR(edge.scrollOffset(), -0.75, 1e-12);
    // Released: springs back to item 0.
    edge.dragEnded(0.3);
    EXPECT_TRUE(edge.scrolling());
    runTimer(edge, 0.3);
    EXPECT_NEAR(edge.scrollOffset(), 0, 1e-9);
}

TEST(FlowdeckMotion, FlickDeceleratesToAnItemBoundary) {
    FlowdeckModel m = phoneDeck(10);
    m.setScrollOffset(2.2, 0);
    m.dragBegan(0, 0);
    // velocity -1500 pt/s -> startVelocity 1500 / 250 = 6 items per second
    m.dragChanged(0, -1500, 0.05);
    int decelerations = 0, ends = 0;
    m.carouselWillBeginDecelerating = [&] { ++decelerations; };
    m.carouselDidEndDecelerating = [&] { ++ends; };
    m.dragEnded(0.1);
    EXPECT_TRUE(m.decelerating());
    EXPECT_NEAR(m.decelerationDistance(), 2.0, 1e-12); // v / 3
    EXPECT_NEAR(m.endOffset(), 5, 1e-12);              // 4.2 rounded up
    EXPECT_NEAR(m.scrollDuration(), 2.8 / 3.0, 1e-12); // |(5 - 2.2) / (6 x 0.5)|
    EXPECT_EQ(decelerations, 1);
    // Half-way in time: 2.2 + 6 t - (6 / T) t^2 / 2.
    const double T = 2.8 / 3.0, t = T / 2;
    m.step(0.1 + t);
    EXPECT_NEAR(m.scrollOffset(), 2.2 + 6 * t - 3 / T * t * t, 1e-9);
    runTimer(m, 0.1 + t);
    EXPECT_EQ(ends, 1);
    EXPECT_NEAR(m.scrollOffset(), 5, 1e-9);
    EXPECT_EQ(m.currentItemIndex(), 5);
}

TEST(FlowdeckMotion, SlowReleaseCentresTheNearerItemIn0_4Seconds) {
    FlowdeckModel m = phoneDeck(10);
    m.setScrollOffset(3, 0);
    m.dragBegan(0, 0);
    m.dragChanged(-40, -200, 0.5); // 0.32 items, 0.8 items per second
    EXPECT_NEAR(m.scrollOffset(), 3.32, 1e-12);
    m.dragEnded(0.5);
    EXPECT_FALSE(m.decelerating());
    EXPECT_TRUE(m.scrolling());
    EXPECT_NEAR(m.scrollDuration(), 0.4, 1e-12);
    // The ease: at a quarter of the time 0.5 x 0.5^3 of the way.
    m.step(0.6);
    EXPECT_NEAR(m.scrollOffset(), 3.32 - 0.32 * 0.0625, 1e-9);
    m.step(0.9);
    EXPECT_NEAR(m.scrollOffset(), 3, 1e-12);
    EXPECT_FALSE(m.scrolling());
    // A fast release more than 0.1 from the item goes one further that way instead.
    FlowdeckModel f = phoneDeck(10);
    f.setScrollOffset(3, 0);
    f.bounces = true;
    f.decelerationRate = 1.0; // no deceleration distance: the release rule decides
    f.dragBegan(0, 0);
    f.dragChanged(-30, -750, 0.1); // 0.24 items at 3 items per second
    f.dragEnded(0.1);
    runTimer(f, 0.1);
    EXPECT_NEAR(f.scrollOffset(), 4, 1e-9);
}

TEST(FlowdeckMotion, TapsCentreAndReportIndexChanges) {
    FlowdeckModel m = phoneDeck(6);
    std::vector<int> changes;
    m.carouselCurrentItemIndexDidChange = [&] { changes.push_back(m.currentItemIndex()); };
    m.tapOnItem(2, 0);
    EXPECT_TRUE(m.scrolling());
    EXPECT_NEAR(m.scrollDuration(), 0.4, 1e-12);
    runTimer(m, 0);
    EXPECT_NEAR(m.scrollOffset(), 2, 1e-12);
    EXPECT_EQ(changes, (std::vector<int>{1, 2}));
    // A touch stops a running animation where it is.
    m.scrollToItemAtIndex(5, true, 10);
    m.step(10.1);
    m.touchBegan();
    EXPECT_FALSE(m.scrolling());
    EXPECT_FALSE(m.step(10.2) && m.scrolling());
    EXPECT_NEAR(FlowdeckModel::easeInOut(0.25), 0.0625, 1e-12);
    EXPECT_NEAR(FlowdeckModel::easeInOut(0.75), 0.9375, 1e-12);
}

// Keys pressed quickly one after another each move one item on from where the deck is heading.
TEST(FlowdeckMotion, AScrollHeadingSomewhereStepsOnFromThere) {
    FlowdeckModel m = phoneDeck(10);
    EXPECT_EQ(m.targetItemIndex(), 0) << "standing still: the current item";
    for (int press = 1; press <= 3; ++press) {
        m.scrollToItemAtIndex(m.clampedIndex(m.targetItemIndex() + 1), true, 0.01 * press);
        m.step(0.01 * press + 0.005);
        EXPECT_EQ(m.targetItemIndex(), press);
    }
    EXPECT_LT(m.currentItemIndex(), 3) << "still on its way";
    runTimer(m, 0.05);
    EXPECT_EQ(m.currentItemIndex(), 3);
    EXPECT_EQ(m.targetItemIndex(), 3);
}
