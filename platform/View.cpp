/*
 * A parent owns its children through shared pointers, and each child keeps a raw pointer back to
 * its parent. toParent() composes the centre, size and transform for point conversion and drawing.
 * notify() carries changes upward to the nearest display hook, telling each view it passes
 * through.
 */
#include "platform/View.h"

#include <QtGui/QPainter>
#include <algorithm>

View::View(QRectF frame) {
    setFrame(frame);
}

View::~View() {
    // Children can outlive this view through other shared pointers, so their back pointers are
    // cleared.
    for (auto& c : children_)
        c->parent_ = nullptr;
}

QRectF View::frame() const {
    return QRectF(center_.x() - size_.width() / 2, center_.y() - size_.height() / 2, size_.width(),
                  size_.height());
}

void View::setFrame(const QRectF& frame) {
    const QSizeF old = size_;
    center_ = frame.center();
    size_ = frame.size();
    // Only a size change resizes children. The resizing ones keep their top-left and take the new
    // size, so a parent growing to 200 by 100 gives a child at (10,10) the frame (10,10,200,100).
    if (old != size_) {
        for (auto& c : children_)
            if (c->resizes_)
                c->setFrame(QRectF(c->frame().topLeft(), size_));
    }
    setNeedsDisplayEverywhere();
}

void View::setCenter(QPointF center) {
    center_ = center;
    setNeedsDisplayEverywhere();
}

void View::setTransform(const QTransform& t) {
    transform_ = t;
    setNeedsDisplayEverywhere();
}

void View::setHidden(bool hidden) {
    hidden_ = hidden;
    setNeedsDisplay();
}

void View::setAlpha(double alpha) {
    alpha_ = std::clamp(alpha, 0.0, 1.0);
    setNeedsDisplay();
}

void View::addSubview(std::shared_ptr<View> view) {
    insertSubview(std::move(view), children_.size());
}

void View::insertSubview(std::shared_ptr<View> view, std::size_t index) {
    if (!view || view.get() == this)
        return;
    // When the view moves within the same parent, it is taken out first, so the index counts among
    // the remaining children.
    if (view->parent_ == this) {
        auto it = std::find(children_.begin(), children_.end(), view);
        children_.erase(it);
    } else if (view->parent_) {
        view->removeFromSuperview();
    }
    // An index past the end appends.
    index = std::min(index, children_.size());
    view->parent_ = this;
    children_.insert(children_.begin() + std::ptrdiff_t(index), std::move(view));
    setNeedsDisplayEverywhere();
}

void View::removeFromSuperview() {
    View* p = parent_;
    if (!p)
        return;
    // The parent's vector may hold the last owning pointer, so erasing it could otherwise destroy
    // this view in the middle of the call.
    auto self = shared_from_this(); // keep alive while detaching
    auto it = std::find_if(p->children_.begin(), p->children_.end(),
                           [this](const std::shared_ptr<View>& c) { return c.get() == this; });
    if (it != p->children_.end())
        p->children_.erase(it);
    parent_ = nullptr;
    p->setNeedsDisplayEverywhere();
}

void View::removeAllSubviews() {
    for (auto& c : children_)
        c->parent_ = nullptr;
    children_.clear();
    setNeedsDisplayEverywhere();
}

View* View::viewWithTag(int tag) {
    if (tag_ == tag)
        return this;
    for (auto& c : children_)
        if (View* v = c->viewWithTag(tag))
            return v;
    return nullptr;
}

View* View::root() {
    View* v = this;
    while (v->parent_)
        v = v->parent_;
    return v;
}

QTransform View::toParent() const {
    // local -> parent: move the bounds centre to the origin, apply the
    // transform, then move to the centre in the parent.
    QTransform t;
    // For example, a 100 by 50 view centred at (200,100) with the identity transform maps local
    // (0,0) to (150,75).
    t.translate(-size_.width() / 2, -size_.height() / 2);
    t *= transform_;
    t *= QTransform::fromTranslate(center_.x(), center_.y());
    return t;
}

QPointF View::convertToRoot(QPointF local) const {
    const View* v = this;
    QPointF p = local;
    while (v->parent_) {
        p = v->toParent().map(p);
        v = v->parent_;
    }
    return p;
}

QPointF View::convertFromRoot(QPointF rootPoint) const {
    std::vector<const View*> chain;
    for (const View* v = this; v->parent_; v = v->parent_)
        chain.push_back(v);
    QPointF p = rootPoint;
    // Works from the outermost ancestor inward, each inverse undoing one toParent step.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        p = (*it)->toParent().inverted().map(p);
    return p;
}

void View::drawContent(QPainter&) const {}

void View::setBackgroundPattern(const QImage& tile) {
    pattern_ = tile;
    setNeedsDisplay();
}

void View::renderContentAndSubviews(QPainter& painter) const {
    if (!pattern_.isNull())
        painter.fillRect(bounds(), QBrush(pattern_));
    drawContent(painter);
    renderSubviews(painter);
}

void View::renderSubviews(QPainter& painter) const {
    for (const auto& c : children_)
        c->renderTree(painter);
}

void View::renderTree(QPainter& painter) const {
    // A hidden or fully transparent view skips its whole subtree.
    if (hidden_ || alpha_ <= 0)
        return;
    painter.save();
    // With combine set to true, this view's mapping stacks onto the painter's current transform.
    painter.setTransform(toParent(), true);
    painter.setOpacity(painter.opacity() * alpha_);
    renderContentAndSubviews(painter);
    painter.restore();
}

void View::setNeedsDisplay() {
    const QRectF all = bounds();
    notify(&all);
}

void View::setNeedsDisplayInRect(const QRectF& local) {
    // Parts outside the bounds are dropped, and nothing is reported if none remain.
    const QRectF area = local.intersected(bounds());
    if (!area.isEmpty())
        notify(&area);
}

void View::setNeedsDisplayEverywhere() {
    notify(nullptr);
}

void View::notify(const QRectF* local) {
    // A null pointer becomes an empty rectangle, which the hook reads as the whole view and which
    // is never mapped.
    QRectF area = local ? *local : QRectF();
    const View* child = nullptr;
    for (View* v = this; v; v = v->parent_) {
        v->contentDidChange(child);
        // The first hook found ends the walk. Without any hook, the walk only calls
        // contentDidChange on each view up to the root.
        if (v->displayHook_) {
            v->displayHook_(area);
            return;
        }
        if (local)
            area = v->toParent().mapRect(area);
        child = v;
    }
}
