#pragma once
#include <QtCore/QPointF>
#include <QtCore/QSizeF>
#include <array>
#include <functional>
#include <vector>

// A 4 x 4 transform acting on row vectors (p' = p * M), as the item
// transforms of the cover flow are written: translation in m41..m43 and the
// perspective term in m34.
struct Transform3D {
    std::array<std::array<double, 4>, 4> m{};

    Transform3D() {
        for (int i = 0; i < 4; ++i)
            m[i][i] = 1;
    }

    static Transform3D translation(double x, double y, double z);
    static Transform3D rotationY(double radians);
    // a * b: a applies first.
    friend Transform3D operator*(const Transform3D& a, const Transform3D& b);
    // The point (x, y, 0) in the item's plane, seen on the screen (perspective divided).
    QPointF project(QPointF p) const;
    // Sum of the third column, the depth key of the sort.
    double depthKey() const { return m[0][2] + m[1][2] + m[2][2] + m[3][2]; }
};

// The cover flow's layout and motion without views: item offsets and
// transforms, which items are visible, dragging, flicks with deceleration,
// timed scrolling and the settle after an index change, all on a clock the
// caller passes in (seconds). The view that shows it (Flowdeck) owns the
// item views, the 60 Hz timer and the input; this model tells it what to do
// through the callbacks.
class FlowdeckModel {
public:
    // Hooks of the data source and the delegate roles. Empty ones are not called.
    std::function<void()> carouselWillBeginScrollingAnimation;
    std::function<void()> carouselDidEndScrollingAnimation;
    std::function<void()> carouselDidScroll;
    std::function<void()> carouselCurrentItemIndexDidChange;
    std::function<void()> carouselWillBeginDragging;
    std::function<void(bool willDecelerate)> carouselDidEndDragging;
    std::function<void()> carouselWillBeginDecelerating;
    std::function<void()> carouselDidEndDecelerating;
    // The view re-places its items (load, unload, transform) after every scroll update.
    std::function<void()> itemsNeedPlacing;
    std::function<void()> depthOrderChanged;
    // The timer must run (true) or may stop (false).
    std::function<void(bool)> timerWanted;

    // Layout constants of the cover flow (type 7).
    static constexpr double kTilt = 0.9;
    static constexpr double kPhoneSpacing = 0.25;
    static constexpr double kPadSpacing = 0.7;
    static constexpr double kVisibleCountSpacing = 0.25;
    static constexpr double kOffsetMultiplier = 2.0;
    static constexpr double kPhoneItemWidth = 250;
    static constexpr double kPadItemWidth = 330;
    static constexpr int kMaxVisibleItems = 30;
    static constexpr double kAnimatedScrollDuration = 0.4;

    explicit FlowdeckModel(bool pad = false);

    // Fields (the view's properties).
    bool scrollEnabled = true;
    bool pagingEnabled = false;
    bool wrapEnabled = false;
    bool bounces = true;
    bool stopAtItemBoundary = true;
    bool scrollToItemBoundary = true;
    bool centerItemWhenSelected = true;
    double perspective = -0.002;
    double decelerationRate = 0.95;
    double scrollSpeed = 1.0;
    double bounceDistance = 1.0;
    double offsetMultiplier = kOffsetMultiplier;
    double itemWidth = 0;
    QSizeF viewpointOffset{0, 0};
    QSizeF contentOffset{0, 0};

    bool pad() const { return pad_; }
    double spacing() const { return pad_ ? kPadSpacing : kPhoneSpacing; }
    void setBoundsSize(QSizeF size) { bounds_ = size; }
    QSizeF boundsSize() const { return bounds_; }

    // Data.
    void setNumberOfItems(int n);
    int numberOfItems() const { return n_; }
    // A layout pass: offset multiplier, item width, and the current item centred (animated)
    // unless something moves already.
    void layOutItemViews(double now);

    // Positions.
    double scrollOffset() const { return scrollOffset_; }
    int currentItemIndex() const;
    // The item a running animated scroll ends on, else the current one: a key pressed again
    // while the deck moves steps on from there, so three quick presses move three items.
    int targetItemIndex() const;
    int clampedIndex(int index) const;
    double clampedOffset(double offset) const;
    double offsetForItemAtIndex(int index) const;
    int numberOfVisibleItems() const;
    // The indexes that have views, ascending.
    std::vector<int> indexesForVisibleItems() const;
    // The fade options of the cover flow (-inf .. +inf) leave every item opaque.
    double itemAlpha(double /*offset*/) const { return 1.0; }
    // The container's centre in the view.
    QPointF itemCentre() const;
    Transform3D baseTransform() const;
    Transform3D itemTransformForOffset(double offset) const;
    // Indexes in drawing order: the back first, the front-most (centred) last.
    std::vector<int> depthSorted(const std::vector<int>& indexes) const;

    // Motion state.
    bool dragging() const { return dragging_; }
    bool decelerating() const { return decelerating_; }
    bool scrolling() const { return scrolling_; }
    bool didDrag() const { return didDrag_; }
    double startVelocity() const { return startVelocity_; }
    double endOffset() const { return endOffset_; }
    double scrollDuration() const { return scrollDuration_; }
    double toggle() const { return toggle_; }

    void setScrollOffset(double offset, double now);
    void setCurrentItemIndex(int index, double now) { setScrollOffset(index, now); }
    void scrollByOffset(double delta, double duration, double now);
    void scrollToOffset(double offset, double duration, double now);
    void scrollToItemAtIndex(int index, double duration, double now) { scrollToOffset(index, duration, now); }
    void scrollToItemAtIndex(int index, bool animated, double now) {
        scrollToItemAtIndex(index, animated ? kAnimatedScrollDuration : 0.0, now);
    }
    void scrollByNumberOfItems(int count, double duration, double now);

    // A new touch stops scrolling and deceleration.
    void touchBegan();
    // The pan: translation and velocity along the scroll direction, in points (per second).
    void dragBegan(double translation, double now);
    void dragChanged(double translation, double velocity, double now);
    void dragEnded(double now);
    // The timer step; false when the timer may stop.
    bool step(double now);
    // Items to show as selected after a tap on item `index` (-1: beside the items).
    void tapOnItem(int index, double now);

    // Ease in and out: (2p)^3 / 2, then (2p - 2)^3 / 2 + 1.
    static double easeInOut(double p);
    // How far a flick at this velocity carries, in items.
    double decelerationDistance() const;

private:
    void didScroll(double now);
    void startDecelerating(double now);
    bool shouldDecelerate() const;
    bool shouldScroll() const;
    void settleOnCurrentItem(double now);
    void wantTimer();

    bool pad_;
    QSizeF bounds_;
    int n_ = 0;
    double scrollOffset_ = 0;
    double previousScrollOffset_ = 0;
    int previousItemIndex_ = 0;
    bool dragging_ = false, decelerating_ = false, scrolling_ = false, didDrag_ = false;
    double startOffset_ = 0, endOffset_ = 0, scrollDuration_ = 0, startTime_ = 0;
    double startVelocity_ = 0, previousTranslation_ = 0;
    double toggle_ = 0, toggleTime_ = 0;
};
