/*
 * Computes the cover flow from a fractional scroll offset measured in items, where a whole number
 * centres that item; each item's transform, visibility and depth order follow from its distance to
 * that offset. Drags, flicks, timed scrolls and timer steps all change scrollOffset_ and then go
 * through didScroll, which clamps or bounces the offset, starts the settle toggle when the rounded
 * index changes, and calls the view's hooks. Animations keep their start, end and time fields and
 * move only in step, which the caller's timer runs on the same clock; timerWanted asks for that
 * timer to start or stop.
 */
#include "app/shell/FlowdeckModel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double kErrorMargin = 0.000001;
// Velocities here are in items per second: startVelocity_ is the pan velocity divided by
// itemWidth.
constexpr double kSpeedThreshold = 2.0;
constexpr double kDecelerateThreshold = 0.1;
constexpr double kScrollDistanceThreshold = 0.1;
constexpr double kDecelerationMultiplier = 30.0;
// The toggle settle lasts between these two durations, shorter for faster flicks (see step).
constexpr double kMinToggleDuration = 0.2;
constexpr double kMaxToggleDuration = 0.4;
// A near-instant animated scroll, used when the offset is already on an item so the
// scroll-animation hooks still run.
constexpr double kQuickCentreDuration = 0.01;
// The item centre sits at the bounds height divided by this: a phone view 660 high centres at 400.
constexpr double kPhoneCentreDivisor = 1.65;
constexpr double kPadCentreDivisor = 3.6;
} // namespace

// --- Transform3D ------------------------------------------------------------------

Transform3D Transform3D::translation(double x, double y, double z) {
    // Row-vector convention: the translation goes in the fourth row.
    Transform3D t;
    t.m[3][0] = x;
    t.m[3][1] = y;
    t.m[3][2] = z;
    return t;
}

// With row vectors, x' = x cos a + z sin a and z' = z cos a - x sin a.
Transform3D Transform3D::rotationY(double a) {
    Transform3D t;
    t.m[0][0] = std::cos(a);
    t.m[0][2] = -std::sin(a);
    t.m[2][0] = std::sin(a);
    t.m[2][2] = std::cos(a);
    return t;
}

// Plain row-by-column product; for row vectors, p * (a * b) applies a first, then b.
Transform3D operator*(const Transform3D& a, const Transform3D& b) {
    Transform3D r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double s = 0;
            for (int k = 0; k < 4; ++k)
                s += a.m[i][k] * b.m[k][j];
            r.m[i][j] = s;
        }
    return r;
}

// The point has z = 0, so the third row drops out; when w is not positive the coordinates are
// returned undivided.
QPointF Transform3D::project(QPointF p) const {
    const double x = p.x() * m[0][0] + p.y() * m[1][0] + m[3][0];
    const double y = p.x() * m[0][1] + p.y() * m[1][1] + m[3][1];
    const double w = p.x() * m[0][3] + p.y() * m[1][3] + m[3][3];
    return w > 0 ? QPointF(x / w, y / w) : QPointF(x, y);
}

// --- Layout -------------------------------------------------------------------------

FlowdeckModel::FlowdeckModel(bool pad) : pad_(pad) {
    itemWidth = pad ? kPadItemWidth : kPhoneItemWidth;
}

// A negative count becomes 0. With no items layOutItemViews sets the offset to -1 (clampedOffset's
// empty value), so the first items snap the deck back to item 0.
void FlowdeckModel::setNumberOfItems(int n) {
    n_ = std::max(0, n);
    if (n_ > 0 && scrollOffset_ < 0)
        scrollToItemAtIndex(0, false, 0);
}

// previousScrollOffset_ is taken first, so didScroll reports a scroll only if this pass moved the
// offset.
void FlowdeckModel::layOutItemViews(double now) {
    offsetMultiplier = kOffsetMultiplier;
    previousScrollOffset_ = scrollOffset_;
    if (!scrolling_ && !decelerating_) {
        if (scrollToItemBoundary && currentItemIndex() != -1)
            scrollToItemAtIndex(currentItemIndex(), true, now);
        else
            scrollOffset_ = clampedOffset(scrollOffset_);
    }
    didScroll(now);
}

// With wrapping, a negative index wraps to the end: -1 of 5 items gives 4. With no items, -1.
int FlowdeckModel::clampedIndex(int index) const {
    if (n_ == 0)
        return -1;
    if (wrapEnabled)
        return ((index % n_) + n_) % n_;
    return std::clamp(index, 0, std::max(n_ - 1, 0));
}

// With wrapping, -0.5 of 5 items gives 4.5.
double FlowdeckModel::clampedOffset(double offset) const {
    if (n_ == 0)
        return -1;
    if (wrapEnabled)
        return offset - std::floor(offset / n_) * n_;
    return std::clamp(offset, 0.0, double(std::max(n_ - 1, 0)));
}

// The nearest item: lround takes 2.5 to 3.
int FlowdeckModel::currentItemIndex() const {
    return clampedIndex(int(std::lround(scrollOffset_)));
}

int FlowdeckModel::targetItemIndex() const {
    return scrolling_ ? clampedIndex(int(std::lround(endOffset_))) : currentItemIndex();
}

// Signed distance in items from the scroll offset; with wrapping, the shorter way round: 10 items,
// offset 9, index 0 gives -9, then 1.
double FlowdeckModel::offsetForItemAtIndex(int index) const {
    double offset = index - scrollOffset_;
    if (wrapEnabled) {
        if (offset > n_ / 2.0)
            offset -= n_;
        else if (offset < -n_ / 2.0)
            offset += n_;
    }
    return offset;
}

// Phone example: width 375 and item width 250 give ceil(375 / 62.5) + 2 = 8, capped at 30 and at
// the item count.
int FlowdeckModel::numberOfVisibleItems() const {
    if (itemWidth <= 0)
        return 0;
    const int count = int(std::ceil(bounds_.width() / (kVisibleCountSpacing * itemWidth))) + 2;
    return std::max(0, std::min({count, kMaxVisibleItems, n_}));
}

std::vector<int> FlowdeckModel::indexesForVisibleItems() const {
    const int v = numberOfVisibleItems();
    std::vector<int> out;
    if (v == 0)
        return out;
    // A window of v items around the current one; without wrapping it is pushed inside the range:
    // 10 items, v = 8, current 9 gives first 5, moved to 2, so items 2..9.
    int first = currentItemIndex() - v / 2;
    if (!wrapEnabled)
        first = std::min(std::max(first, 0), n_ - v);
    for (int i = 0; i < v; ++i) {
        const int index = wrapEnabled ? clampedIndex(first + i) : first + i;
        if (itemAlpha(offsetForItemAtIndex(index)) != 0)
            out.push_back(index);
    }
    // With wrapping the window can cross the seam (8, 9, 0, 1); sorting gives 0, 1, 8, 9.
    std::sort(out.begin(), out.end());
    return out;
}

QPointF FlowdeckModel::itemCentre() const {
    return {contentOffset.width() + bounds_.width() * 0.5,
            contentOffset.height() + bounds_.height() / (pad_ ? kPadCentreDivisor : kPhoneCentreDivisor)};
}

// The viewpoint shift applies first, then the perspective term in m[2][3] makes w depend on depth.
Transform3D FlowdeckModel::baseTransform() const {
    Transform3D base;
    base.m[2][3] = perspective;
    return Transform3D::translation(-viewpointOffset.width(), -viewpointOffset.height(), 0) * base;
}

// c caps the tilt and the push back at the neighbours, while the horizontal place keeps growing
// with x. Phone, x = 2: h = 250 * (0.5 + 0.45) = 237.5, z = -125; x = 0 gives no turn and no
// shift.
Transform3D FlowdeckModel::itemTransformForOffset(double x) const {
    const double c = std::clamp(x, -1.0, 1.0);
    const double h = itemWidth * (spacing() * x + kTilt * c * 0.5);
    const double z = -std::fabs(c) * itemWidth * 0.5;
    // Turned about its own vertical axis first, then moved, then seen through the base.
    return Transform3D::rotationY(-c * kTilt * std::numbers::pi / 2) * Transform3D::translation(h, 0, z) *
           baseTransform();
}

// Ascending depth key, ties broken by horizontal distance from the current item; stable_sort keeps
// the input order for full ties. Each comparison rebuilds both transforms.
std::vector<int> FlowdeckModel::depthSorted(const std::vector<int>& indexes) const {
    std::vector<int> out = indexes;
    const double currentX = itemTransformForOffset(offsetForItemAtIndex(currentItemIndex())).m[3][0];
    std::stable_sort(out.begin(), out.end(), [&](int a, int b) {
        const Transform3D ta = itemTransformForOffset(offsetForItemAtIndex(a));
        const Transform3D tb = itemTransformForOffset(offsetForItemAtIndex(b));
        const double ka = ta.depthKey(), kb = tb.depthKey();
        if (std::fabs(ka - kb) > kErrorMargin)
            return ka < kb;
        // Farther from the current item first, so the nearer one ends on top.
        return std::fabs(ta.m[3][0] - currentX) > std::fabs(tb.m[3][0] - currentX);
    });
    return out;
}

// --- Motion ---------------------------------------------------------------------------

double FlowdeckModel::easeInOut(double p) {
    // Both halves give 0.5 at p = 0.5; p = 0.25 gives 0.0625 and p = 0.75 gives 0.9375.
    return p < 0.5 ? 0.5 * std::pow(p * 2.0, 3.0) : 0.5 * std::pow(p * 2.0 - 2.0, 3.0) + 1.0;
}

// Uniform deceleration: distance v^2 / (2a) comes to v / (60 * (1 - rate)); at rate 0.95, a flick
// of 6 items per second carries 2 items. Zero velocity gives 0.
double FlowdeckModel::decelerationDistance() const {
    const double acceleration = -startVelocity_ * kDecelerationMultiplier * (1.0 - decelerationRate);
    return acceleration == 0 ? 0 : -std::pow(startVelocity_, 2.0) / (2.0 * acceleration);
}

bool FlowdeckModel::shouldDecelerate() const {
    return std::fabs(startVelocity_) > kSpeedThreshold &&
           std::fabs(decelerationDistance()) > kDecelerateThreshold;
}

// Fast enough and more than a tenth of an item away from the nearest item.
bool FlowdeckModel::shouldScroll() const {
    return std::fabs(startVelocity_) > kSpeedThreshold &&
           std::fabs(scrollOffset_ - currentItemIndex()) > kScrollDistanceThreshold;
}

void FlowdeckModel::wantTimer() {
    if (timerWanted)
        timerWanted(true);
}

void FlowdeckModel::didScroll(double now) {
    // Without wrapping and with bounces, the offset may go bounceDistance past either end and the
    // flick speed is dropped there: 5 items, bounce 1 allows -1..5.
    if (wrapEnabled || !bounces) {
        scrollOffset_ = clampedOffset(scrollOffset_);
    } else {
        const double lo = -bounceDistance, hi = std::max(n_ - 1, 0) + bounceDistance;
        if (scrollOffset_ < lo) {
            scrollOffset_ = lo;
            startVelocity_ = 0;
        } else if (scrollOffset_ > hi) {
            scrollOffset_ = hi;
            startVelocity_ = 0;
        }
    }
    // The index step, the shorter way round with wrapping: 10 items, from 9 to 0 gives -9, then 1.
    int difference = currentItemIndex() - previousItemIndex_;
    if (wrapEnabled && n_ > 0) {
        if (difference > n_ / 2)
            difference -= n_;
        else if (difference < -n_ / 2)
            difference += n_;
    }
    // A change of index sets toggle_ to +1 or -1; step eases it back to 0.
    if (difference != 0) {
        toggleTime_ = now;
        toggle_ = std::clamp(double(difference), -1.0, 1.0);
        wantTimer();
    }
    if (itemsNeedPlacing)
        itemsNeedPlacing();
    if (std::fabs(scrollOffset_ - previousScrollOffset_) > kErrorMargin && carouselDidScroll)
        carouselDidScroll();
    if (previousItemIndex_ != currentItemIndex() && carouselCurrentItemIndexDidChange)
        carouselCurrentItemIndexDidChange();
    // Updated last, so the hooks above still compare against the values from before this update.
    previousScrollOffset_ = scrollOffset_;
    previousItemIndex_ = currentItemIndex();
}

// Cancels any animation; the hooks run only if the offset actually changes.
void FlowdeckModel::setScrollOffset(double offset, double now) {
    scrolling_ = false;
    decelerating_ = false;
    startOffset_ = offset;
    endOffset_ = offset;
    if (std::fabs(scrollOffset_ - offset) > 0.0) {
        scrollOffset_ = offset;
        if (depthOrderChanged)
            depthOrderChanged();
        didScroll(now);
    }
}

void FlowdeckModel::scrollByOffset(double delta, double duration, double now) {
    if (duration > 0.0) {
        decelerating_ = false;
        scrolling_ = true;
        startTime_ = now;
        startOffset_ = scrollOffset_;
        scrollDuration_ = duration;
        endOffset_ = startOffset_ + delta;
        // Without wrapping an animated scroll ends inside the range, never past an end.
        if (!wrapEnabled)
            endOffset_ = clampedOffset(endOffset_);
        if (carouselWillBeginScrollingAnimation)
            carouselWillBeginScrollingAnimation();
        wantTimer();
    } else {
        setScrollOffset(scrollOffset_ + delta, now);
    }
}

void FlowdeckModel::scrollToOffset(double offset, double duration, double now) {
    double delta = offset - scrollOffset_;
    if (wrapEnabled && n_ > 0) {
        // The shortest way round, across the seam when that is nearer.
        const double wrapped = offset - std::floor(offset / n_) * n_;
        const double from = clampedOffset(scrollOffset_);
        delta = wrapped - from;
        if (delta > n_ / 2.0)
            delta -= n_;
        else if (delta < -n_ / 2.0)
            delta += n_;
    }
    scrollByOffset(delta, duration, now);
}

void FlowdeckModel::scrollByNumberOfItems(int count, double duration, double now) {
    if (duration > 0.0) {
        // Lands on a whole item: offset 2.3 and count 1 give 3 - 2.3 = 0.7, ending on 3; count -1
        // gives 3 - 1 - 2.3 = -0.3, ending on 2.
        double offset = count > 0 ? std::floor(scrollOffset_) + count - scrollOffset_
                                  : std::ceil(scrollOffset_) + count - scrollOffset_;
        if (count == 0)
            offset = std::round(scrollOffset_) - scrollOffset_;
        scrollByOffset(offset, duration, now);
    } else {
        // The jump starts from previousItemIndex_, the index at the last scroll update, not from
        // the fractional offset.
        setScrollOffset(clampedIndex(previousItemIndex_ + count), now);
    }
}

void FlowdeckModel::touchBegan() {
    if (!scrollEnabled)
        return;
    // The deck stops where it is; nothing snaps it to an item here.
    dragging_ = false;
    scrolling_ = false;
    decelerating_ = false;
}

void FlowdeckModel::dragBegan(double translation, double /*now*/) {
    if (!scrollEnabled || n_ == 0)
        return;
    dragging_ = true;
    scrolling_ = false;
    decelerating_ = false;
    previousTranslation_ = translation;
    if (carouselWillBeginDragging)
        carouselWillBeginDragging();
}

void FlowdeckModel::dragChanged(double translation, double velocity, double now) {
    if (!dragging_)
        return;
    // Past an end the drag resists: 5 items, offset 4.5, bounce 1 gives factor 0.5; a full
    // bounceDistance past gives 0.
    double factor = 1.0;
    if (!wrapEnabled && bounces)
        factor = 1.0 - std::min(std::fabs(scrollOffset_ - clampedOffset(scrollOffset_)), bounceDistance) /
                           bounceDistance;
    startVelocity_ = -velocity * factor * scrollSpeed / itemWidth;
    // Dragging right lowers the offset. With the multiplier 2, 125 points move a phone deck (item
    // width 250) one item.
    scrollOffset_ -= (translation - previousTranslation_) * factor * offsetMultiplier / itemWidth;
    previousTranslation_ = translation;
    didScroll(now);
}

void FlowdeckModel::settleOnCurrentItem(double now) {
    if (std::fabs(scrollOffset_ - currentItemIndex()) < kErrorMargin)
        scrollToItemAtIndex(currentItemIndex(), kQuickCentreDuration, now);
    else
        scrollToItemAtIndex(currentItemIndex(), true, now);
}

void FlowdeckModel::dragEnded(double now) {
    if (!dragging_)
        return;
    dragging_ = false;
    // didDrag_ stays set only when the drag ends without a flick.
    didDrag_ = true;
    if (shouldDecelerate()) {
        didDrag_ = false;
        startDecelerating(now);
    }
    if (carouselDidEndDragging)
        carouselDidEndDragging(decelerating_);
    if (decelerating_) {
        if (carouselWillBeginDecelerating)
            carouselWillBeginDecelerating();
        return;
    }
    const bool pastAnEnd = std::fabs(scrollOffset_ - clampedOffset(scrollOffset_)) > kErrorMargin;
    // Snaps when boundary snapping is on or the offset sits past an end; a fast release moves one
    // item on in the direction of the flick.
    if (scrollToItemBoundary || pastAnEnd) {
        if (std::fabs(scrollOffset_ - currentItemIndex()) < kErrorMargin)
            scrollToItemAtIndex(currentItemIndex(), kQuickCentreDuration, now);
        else if (shouldScroll())
            scrollToItemAtIndex(currentItemIndex() + (startVelocity_ > 0 ? 1 : -1), true, now);
        else
            scrollToItemAtIndex(currentItemIndex(), true, now);
    } else if (depthOrderChanged) {
        depthOrderChanged();
    }
}

void FlowdeckModel::startDecelerating(double now) {
    double distance = decelerationDistance();
    startOffset_ = scrollOffset_;
    endOffset_ = startOffset_ + distance;
    // Paging ends on the next whole item from the start in the flick's direction; otherwise
    // stopAtItemBoundary rounds the natural end outward.
    if (pagingEnabled)
        endOffset_ = distance > 0 ? std::ceil(startOffset_) : std::floor(startOffset_);
    else if (stopAtItemBoundary)
        endOffset_ = distance > 0 ? std::ceil(endOffset_) : std::floor(endOffset_);
    if (!wrapEnabled) {
        if (bounces)
            endOffset_ = std::max(-bounceDistance, std::min(n_ - 1.0 + bounceDistance, endOffset_));
        else
            endOffset_ = clampedOffset(endOffset_);
    }
    distance = endOffset_ - startOffset_;
    startTime_ = now;
    // Slowing evenly from v to 0 covers v * T / 2, so T = distance / (v / 2): 2 items at 6 per
    // second take 2/3 s.
    scrollDuration_ = std::fabs(distance) / std::fabs(0.5 * startVelocity_);
    if (distance != 0.0) {
        decelerating_ = true;
        wantTimer();
    }
}

bool FlowdeckModel::step(double now) {
    if (std::fabs(toggle_) > kErrorMargin) {
        // spread is 1/|v| capped at 1: at 4 items per second the toggle lasts 0.2 + 0.2 * 0.25 =
        // 0.25 s.
        const double spread =
            startVelocity_ != 0 ? std::min(1.0, std::max(0.0, 1.0 / std::fabs(startVelocity_))) : 1.0;
        const double duration = kMinToggleDuration + (kMaxToggleDuration - kMinToggleDuration) * spread;
        const double delta = easeInOut(std::min(1.0, (now - toggleTime_) / duration));
        // The toggle eases from +1 or -1 to exactly 0 when delta reaches 1.
        toggle_ = toggle_ < 0.0 ? delta - 1.0 : 1.0 - delta;
        didScroll(now);
    }
    if (scrolling_) {
        const double p = std::min(1.0, (now - startTime_) / scrollDuration_);
        scrollOffset_ = startOffset_ + (endOffset_ - startOffset_) * easeInOut(p);
        didScroll(now);
        if (p >= 1.0) {
            scrolling_ = false;
            if (depthOrderChanged)
                depthOrderChanged();
            if (carouselDidEndScrollingAnimation)
                carouselDidEndScrollingAnimation();
        }
    } else if (decelerating_) {
        const double t = std::min(scrollDuration_, now - startTime_);
        const double acceleration = -startVelocity_ / scrollDuration_;
        // Position under constant deceleration; at t = T it reaches start + v * T / 2: v = 6, T =
        // 2/3 gives start + 2.
        scrollOffset_ = startOffset_ + startVelocity_ * t + 0.5 * acceleration * t * t;
        didScroll(now);
        // t is capped at scrollDuration_, so this holds exactly once the duration has passed.
        if (std::fabs(t - scrollDuration_) < kErrorMargin) {
            decelerating_ = false;
            if (carouselDidEndDecelerating)
                carouselDidEndDecelerating();
            const bool pastAnEnd = std::fabs(scrollOffset_ - clampedOffset(scrollOffset_)) > kErrorMargin;
            if (scrollToItemBoundary || pastAnEnd)
                settleOnCurrentItem(now);
            else if (depthOrderChanged)
                depthOrderChanged();
        }
    }
    // Busy while a scroll, a deceleration or a toggle is still running.
    const bool busy = scrolling_ || decelerating_ || std::fabs(toggle_) >= kErrorMargin;
    if (!busy && timerWanted)
        timerWanted(false);
    return busy;
}

void FlowdeckModel::tapOnItem(int index, double now) {
    // A tap beside the items re-centres the current item.
    if (index < 0) {
        scrollToItemAtIndex(currentItemIndex(), true, now);
        return;
    }
    // Another item is centred if centerItemWhenSelected; the current item is re-centred only with
    // boundary snapping.
    if ((index != currentItemIndex() && centerItemWhenSelected) ||
        (index == currentItemIndex() && scrollToItemBoundary))
        scrollToItemAtIndex(index, true, now);
}
