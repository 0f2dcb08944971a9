#pragma once
#include "platform/View.h"

#include <QtGui/QImage>

// The view holding a design's layers, bottom first, each an image view that
// covers it. Drawing a region of it costs three images however many layers
// there are: the layers below the one being drawn on, composed once and kept;
// that layer itself; and the layers above it, also composed once and kept.
// The kept composites are made again when a layer other than the one being
// drawn on, its visibility or transparency changes, or when layers are added,
// removed or reordered. The layer being drawn on is the one whose content
// changed last, so nobody has to say which it is.
//
// Layers that are moved, turned, of other sizes or with views of their own
// (resize mode, an imported picture being placed) are drawn one by one as any
// view tree is; only the layer being drawn on may carry image views of its own
// over it whole (a tool's scratch image), composed with it on every frame.
class LayerStackView : public View {
public:
    using View::View;

    // Off: every layer is drawn on every frame (the way a plain view tree is).
    void setCachingEnabled(bool on);
    bool cachingEnabled() const { return caching_; }
    // Forgets the kept composites; the next frame makes them again.
    void dropCaches() const;
    // While the view is zoomed or turned: the part of the layers that is the design, drawn over
    // checks and cut out of the rest (empty: all of it, with nothing under it).
    void setPage(const QRectF& page);
    const QRectF& page() const { return page_; }

protected:
    void renderSubviews(QPainter& painter) const override;
    void contentDidChange(const View* child) override;

private:
    struct Layout {
        QSize pixels; // of every layer image
        double scale = 1;
    };
    // The layout shared by every layer, or nothing when the layers must be drawn one by one.
    bool sharedLayout(Layout& layout, std::size_t live) const;
    std::size_t liveIndex() const;
    void makeCaches(const Layout& layout, std::size_t live) const;
    // The layer drawn on and its scratch images, its `pixels` drawn at `at`.
    void composeLive(QPainter& p, std::size_t live, const QRect& pixels, const QRectF& at) const;
    // A picture of `size` over kept memory, valid until the next call.
    QImage frameBuffer(QSize size) const;

    bool caching_ = true;
    QRectF page_;
    QImage checks_;
    const View* live_ = nullptr; // the layer drawn on last
    mutable bool cachesValid_ = false;
    mutable std::size_t cachedLive_ = 0;
    mutable QImage below_; // null when nothing visible lies below
    mutable QImage above_; // null when nothing visible lies above
    mutable QImage frameStore_;
};
