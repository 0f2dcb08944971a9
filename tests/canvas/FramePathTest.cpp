// The layer stack draws the screen from two kept composites and the layer
// being drawn on. After every kind of change the kept composites must give
// exactly the pixels that composites made afresh give, and those must be the
// pixels of drawing every layer one by one (to the rounding of composing
// before scaling).
#include "platform/LayerStackView.h"
#include "platform/Queues.h"
#include "platform/Screen.h"
#include "tests/canvas/CanvasHarness.h"

#include <QtGui/QPainter>
#include <functional>
#include <gtest/gtest.h>

namespace {
// The layer area as a window at `zoom` shows it, limited to a clip as the frame path is.
QImage show(const View& container, const QRectF& clip = QRectF(), double zoom = 0.8) {
    const QSizeF size = container.bounds().size() * zoom;
    QImage out(size.toSize(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::white);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.scale(zoom, zoom);
    if (!clip.isEmpty())
        p.setClipRect(clip);
    container.renderContentAndSubviews(p);
    return out;
}

int largestDifference(const QImage& a, const QImage& b) {
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return worst;
}

void scribble(CanvasHarness& h, std::size_t layer, double y) {
    h.canvas->activeLayerIndex = layer;
    h.stroke({{200, y}, {320, y + 40}, {480, y - 30}, {640, y + 20}});
    MainQueue::drain();
}

// A stroke begun and moved but not ended, drawn at 40% transparency.
void beginScribble(CanvasHarness& h, std::size_t layer, double y) {
    h.canvas->activeLayerIndex = layer;
    h.useTool("Pen");
    h.canvas->toolSettings->transparency = 40;
    h.begin({220, y});
    h.move({340, y + 50});
    h.move({470, y - 20});
}

// A few lines in the layer's own colour.
Image drawing(const WBDrawingViewController& c, int index) {
    Image image = Image::blank(c.layerContainerView->bounds().size(), Screen::mainScale());
    QPainter p(&image.qimage());
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor::fromHsv(index * 80, 200, 220, 160 + 30 * index), 14));
    for (int k = 0; k < 3; ++k)
        p.drawLine(QPointF(150 + 40 * index, 200 + 50 * k), QPointF(700 - 30 * k, 260 + 40 * index));
    return image;
}

struct Change {
    const char* name;
    std::function<void(CanvasHarness&)> apply;
};
} // namespace

TEST(FramePath, KeptCompositesShowExactlyWhatAFullRepaintShows) {
    const Change changes[] = {
        {"a stroke on the layer drawn on", [](CanvasHarness& h) { scribble(h, 1, 320); }},
        {"a stroke on a layer below", [](CanvasHarness& h) { scribble(h, 3, 300); }},
        // Mid-stroke the layer carries the stroke's scratch image, shown at the stroke's transparency.
        {"a see-through stroke under way on the layer drawn on",
         [](CanvasHarness& h) { beginScribble(h, 1, 300); }},
        {"a see-through stroke under way on a layer below",
         [](CanvasHarness& h) { beginScribble(h, 3, 330); }},
        {"a stroke on a layer above", [](CanvasHarness& h) { scribble(h, 0, 360); }},
        {"a layer below hidden",
         [](CanvasHarness& h) {
             h.canvas->layers[2]->visible = false;
             h.canvas->viewControllerDidChangeLayerVisibility(nullptr, h.canvas->layers[2]);
         }},
        {"a layer above made transparent",
         [](CanvasHarness& h) {
             h.canvas->layers[0]->transparency = 60;
             h.canvas->viewControllerDidChangeLayerTransparency(nullptr, h.canvas->layers[0]);
         }},
        {"the layer drawn on made transparent",
         [](CanvasHarness& h) {
             h.canvas->layers[1]->transparency = 40;
             h.canvas->viewControllerDidChangeLayerTransparency(nullptr, h.canvas->layers[1]);
         }},
        {"layers reordered",
         [](CanvasHarness& h) {
             auto& layers = h.canvas->layers;
             auto moved = layers[3];
             layers.erase(layers.begin() + 3);
             layers.insert(layers.begin(), moved);
             h.canvas->viewControllerDidMoveLayerToIndex(nullptr, moved, 0);
         }},
        {"undo",
         [](CanvasHarness& h) {
             h.canvas->undoActionTapped();
             MainQueue::drain();
         }},
        {"undo then redo",
         [](CanvasHarness& h) {
             h.canvas->undoActionTapped();
             MainQueue::drain();
             h.canvas->redoActionTapped();
             MainQueue::drain();
         }},
        {"resize mode moving the layer",
         [](CanvasHarness& h) {
             h.canvas->resizeTapped();
             WBDrawingViewController::PanGesture pan{{40, 25}, {}, false};
             h.canvas->handlePan(pan);
         }},
        {"resize mode ended",
         [](CanvasHarness& h) {
             h.canvas->resizeTapped();
             WBDrawingViewController::PanGesture pan{{-30, 10}, {}, false};
             h.canvas->handlePan(pan);
             h.canvas->resizeTapped();
             MainQueue::drain();
         }},
        {"a layer added", [](CanvasHarness& h) { h.canvas->addLayerTapped(); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        CanvasHarness h;
        while (h.canvas->layers.size() < 4)
            h.canvas->addLayerTapped();
        for (std::size_t i = 0; i < 4; ++i)
            h.canvas->layers[i]->imageView.lock()->setImage(drawing(*h.canvas, int(i)));
        scribble(h, 1, 280); // layer 1 is the one drawn on: the others are kept composites
        const View& container = *h.canvas->layerContainerView;
        auto* stack = dynamic_cast<LayerStackView*>(h.canvas->layerContainerView.get());
        ASSERT_NE(stack, nullptr);
        show(container); // the composites are made here

        change.apply(h);
        for (const QRectF& clip : {QRectF(), QRectF(180, 230, 300, 150)}) {
            const QImage kept = show(container, clip);
            stack->dropCaches();
            const QImage afresh = show(container, clip);
            EXPECT_TRUE(kept == afresh) << "differs by up to " << largestDifference(kept, afresh);
            // Drawing the layers one by one composes them in another order, which rounds differently;
            // shown pixel for pixel (no resampling on the way) the two agree to that rounding.
            const double unscaled = 1 / Screen::mainScale();
            const QImage composed = show(container, clip, unscaled);
            stack->setCachingEnabled(false);
            const QImage oneByOne = show(container, clip, unscaled);
            EXPECT_LE(largestDifference(composed, oneByOne), 2);
            stack->setCachingEnabled(true);
        }
    }
}
