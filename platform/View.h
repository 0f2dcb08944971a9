#pragma once
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtGui/QImage>
#include <QtGui/QTransform>
#include <functional>
#include <memory>
#include <vector>

class QPainter;

// A rectangle in a tree of views: the model the screens are built from.
// Geometry follows the touch-screen toolkit: a centre and a bounds size in the
// parent's coordinates, plus a transform applied about the centre. frame() is
// meaningful while the transform is the identity.
class View : public std::enable_shared_from_this<View> {
public:
    View() = default;
    explicit View(QRectF frame);
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    QRectF frame() const;
    void setFrame(const QRectF& frame);
    QRectF bounds() const { return QRectF(QPointF(0, 0), size_); }
    QPointF center() const { return center_; }
    void setCenter(QPointF center);
    const QTransform& transform() const { return transform_; }
    void setTransform(const QTransform& t);

    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);
    double alpha() const { return alpha_; }
    void setAlpha(double alpha);
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    // A tiled image behind the view's content (none by default).
    const QImage& backgroundPattern() const { return pattern_; }
    void setBackgroundPattern(const QImage& tile);
    bool userInteractionEnabled() const { return interaction_; }
    void setUserInteractionEnabled(bool on) { interaction_ = on; }
    // Follows the parent's size when the parent's frame changes.
    bool resizesWithParent() const { return resizes_; }
    void setResizesWithParent(bool on) { resizes_ = on; }

    View* superview() const { return parent_; }
    const std::vector<std::shared_ptr<View>>& subviews() const { return children_; }
    void addSubview(std::shared_ptr<View> view);                       // front-most
    void insertSubview(std::shared_ptr<View> view, std::size_t index); // 0 = back-most
    void removeFromSuperview();
    void removeAllSubviews();
    View* viewWithTag(int tag); // this view or a descendant
    View* root();

    // Points between this view's coordinates and its parent's / the root's.
    QTransform toParent() const;
    QPointF convertFromRoot(QPointF rootPoint) const;
    QPointF convertToRoot(QPointF local) const;

    // Draws this view's own content into its bounds (painter in local coordinates).
    virtual void drawContent(QPainter& painter) const;
    // Draws this view and its visible subviews, with frames, transforms and alphas.
    void renderTree(QPainter& painter) const;
    // Renders into a painter set up in this view's local coordinates (as a
    // snapshot of the view itself, ignoring its own hidden flag and alpha).
    void renderContentAndSubviews(QPainter& painter) const;

    // Something visible changed; the display hook of the nearest view that has one (the root) is
    // told which part, in that view's coordinates (an empty rectangle: all of it).
    void setNeedsDisplay();
    void setNeedsDisplayInRect(const QRectF& local);
    void setDisplayHook(std::function<void(const QRectF&)> hook) { displayHook_ = std::move(hook); }

protected:
    // Draws the visible subviews, back-most first.
    virtual void renderSubviews(QPainter& painter) const;
    // Told on the way to the display hook: `child` is the subview the change came through, null
    // when this view itself changed (its subviews, geometry or content).
    virtual void contentDidChange(const View* child) { (void)child; }

private:
    QPointF center_;
    QSizeF size_;
    QTransform transform_;
    bool hidden_ = false;
    double alpha_ = 1.0;
    int tag_ = 0;
    bool interaction_ = true;
    bool resizes_ = false;
    QImage pattern_;
    View* parent_ = nullptr;
    std::vector<std::shared_ptr<View>> children_;
    // Geometry or subviews changed: the old place needs drawing too, so all of it is marked.
    void setNeedsDisplayEverywhere();
    void notify(const QRectF* local);
    std::function<void(const QRectF&)> displayHook_;
};
