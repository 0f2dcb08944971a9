/*
 * Checks that zooming, turning and panning the canvas view changes only where things are shown,
 * never where tools draw. CanvasViewState is tested on its own for zoom limits, zoom steps and
 * right-angle snapping. Its transform is then applied to a headless canvas through setCanvasView,
 * and strokes are sent at the screen positions that shownAt works out for chosen layer points.
 * Marks, fill, text origin and photo start are read back in layer coordinates and compared with
 * those same points, or with the pixels of a canvas in the plain view.
 */
#include "platform/CanvasViewState.h"
#include "platform/LayerStackView.h"
#include "platform/Queues.h"
#include "tests/canvas/CanvasHarness.h"
#include "tools/WBPhotoTool.h"
#include "tools/WBTextTool.h"

#include <QtGui/QPainter>
#include <gtest/gtest.h>
#include <cmath>

namespace {
// Where a point of the layers is on the screen under `view`, worked out from the view's
// numbers alone (not from the views' own conversions, which are what is tested).
QPointF shownAt(const WBDrawingViewController& c, const CanvasViewState& view, QPointF layerPoint) {
    // The container frame's top-left turns a layer point into a root point of the plain view, and
    // the view transform then maps that to the screen; e.g. a frame at (0, 64) puts layer point
    // (10, 10) at root (10, 74) before zoom and turn.
    return view.transform().map(layerPoint + c.layerContainerView->frame().topLeft());
}

// Layer points are in points and the image is in pixels, so the point is multiplied by the image
// scale and truncated; at scale 2 the point (10.6, 3.2) reads pixel (21, 6).
int alphaAtPoint(const Image& img, QPointF layerPoint) {
    return alphaAt(img, int(layerPoint.x() * img.scale()), int(layerPoint.y() * img.scale()));
}

// Linear search by tool name, returning the first match, or nullptr when none matches, which the
// caller asserts against.
WBDrawingTool* tool(WBDrawingViewController& c, const QString& name) {
    for (auto& t : c.drawingTools)
        if (t->toolName == name)
            return t.get();
    return nullptr;
}
} // namespace

TEST(CanvasViewState, ZoomsAboutTheAnchorWithinItsRangeAndSnapsTurnsToRightAngles) {
    CanvasViewState v;
    v.setCentre({500, 400});
    // With a fit percent of 50 the zoom starts at 50 %, so a threefold zoom lands on 150 %.
    v.setFitPercent(50);
    const QPointF anchor(620, 333);
    // The layer point under the anchor before zooming; after the zoom it must map back onto the
    // anchor.
    const QPointF under = v.transform().inverted().map(anchor);
    v.zoomBy(3, anchor);
    EXPECT_DOUBLE_EQ(v.percent(), 150);
    EXPECT_NEAR(QLineF(v.transform().map(under), anchor).length(), 0, 1e-9) << "the anchor holds its point";
    // Factors far outside the range clamp to kMaxPercent and kMinPercent instead of failing.
    v.zoomBy(1000, anchor);
    EXPECT_DOUBLE_EQ(v.percent(), CanvasViewState::kMaxPercent);
    v.zoomBy(1e-6, anchor);
    EXPECT_DOUBLE_EQ(v.percent(), CanvasViewState::kMinPercent);
    v.setPercent(100, anchor);
    // Each step in from 100 % goes to the next stop: 150, then a stop at which nearest-neighbour
    // drawing turns on. Two steps out return to 100.
    v.stepIn(anchor);
    EXPECT_DOUBLE_EQ(v.percent(), 150);
    EXPECT_FALSE(v.nearestNeighbour());
    v.stepIn(anchor);
    EXPECT_TRUE(v.nearestNeighbour()) << "pixels show as squares from 200 %";
    v.stepOut(anchor);
    v.stepOut(anchor);
    EXPECT_DOUBLE_EQ(v.percent(), 100);

    struct Turn {
        double by, shown;
    } turns[] = {{3, 0}, {-4.9, 0}, {5.5, 5.5}, {37, 37}, {86, 90}, {94.9, 90}, {95.2, 95.2}, {-88, 270}, {183, 180}};
    for (const Turn& t : turns) {
        v.resetRotation();
        v.rotateBy(t.by, anchor);
        EXPECT_NEAR(v.angle(), t.shown, 1e-9) << t.by;
    }
    // Sticking at a right angle then leaving it: the drag's own sum decides.
    v.resetRotation();
    // Two turns of 3° in one drag: the first alone would snap to 0, but their sum of 6 is outside
    // the snap range, so the angle is 6.
    v.rotateBy(3, anchor);
    v.rotateBy(3, anchor);
    EXPECT_NEAR(v.angle(), 6, 1e-9);
    v.fit();
    EXPECT_TRUE(v.isFit());
    EXPECT_TRUE(v.transform().isIdentity());
}

// Every tool puts its mark where the pointer is, however the view is zoomed and turned; the
// layers' pixels are those of the plain view.
TEST(CanvasView, ToolsDrawWherePointerIsAtEveryZoomAndTurn) {
    // 18 combinations of screen scale, zoom and angle, each with a fresh harness so nothing drawn
    // in one case carries into the next.
    for (double scale : {1.0, 2.0}) {
        for (double percent : {25.0, 100.0, 800.0}) {
            for (double angle : {0.0, 90.0, 37.0}) {
                const QString where = QString("scale %1, %2 %, %3°").arg(scale).arg(percent).arg(angle);
                CanvasHarness h(QSizeF(1024, 768), scale);
                auto& c = *h.canvas;
                CanvasViewState view;
                view.setCentre(c.drawingBandCentre());
                view.setFitPercent(100); // percent = zoom here
                view.setPercent(percent, view.centre());
                view.rotateBy(angle, view.centre());
                // The pan moves the design off the screen centre, so an error in the pan part of
                // the transform would shift every mark.
                view.panBy({13, -7});
                c.setCanvasView(view.transform());
                // Points of the design near the middle, inside the band at 800 %.
                const QPointF mid = c.layerContainerView->convertFromRoot(c.drawingBandCentre());
                // the views' conversion agrees with the view's numbers
                ASSERT_NEAR(QLineF(shownAt(c, view, mid), c.drawingBandCentre()).length(), 0, 1e-6);
                // Two nearby layer points, 44 by 28 points apart; the rectangle is dragged from a
                // to b.
                const QPointF a = mid + QPointF(-20, -12), b = mid + QPointF(24, 16);
                auto at = [&](QPointF p) { return shownAt(c, view, p); };

                // Pen dot.
                h.useTool("Pen");
                c.toolSettings->lineWidth = 4;
                // A begin and an end at one point make a dot; at width 4 it covers a but not b.
                h.stroke({at(a), at(a)});
                EXPECT_EQ(alphaAtPoint(h.layerImage(c.activeLayerIndex), a), 255) << "pen, " << where.toStdString();
                EXPECT_EQ(alphaAtPoint(h.layerImage(c.activeLayerIndex), b), 0) << where.toStdString();
                // Leaves resize mode if the stroke turned it on, so each tool starts with the mode
                // off.
                if (c.isResizeModeOn())
                    c.resizeTapped();
                // Clears the dot so the rectangle's layer can be compared whole with the plain
                // canvas.
                c.clearActiveLayer();

                // Rectangle: the same pixels as the same drag in the plain view.
                h.useTool("Rectangle (stroke)");
                // The middle point gives the drag a move between its begin and its end.
                h.stroke({at(a), at((a + b) / 2), at(b)});
                const Image rect = h.layerImage(c.activeLayerIndex);
                {
                    // A second canvas in the plain view, where screen points are layer points plus
                    // the container origin; its rectangle must match pixel for pixel, tolerance 0.
                    CanvasHarness plain(QSizeF(1024, 768), scale);
                    plain.useTool("Rectangle (stroke)");
                    plain.canvas->toolSettings->lineWidth = 4;
                    const QPointF origin = plain.canvas->layerContainerView->frame().topLeft();
                    plain.stroke({a + origin, (a + b) / 2 + origin, b + origin});
                    EXPECT_TRUE(imagesMatch(rect.qimage(), plain.layerImage(plain.canvas->activeLayerIndex).qimage(), 0,
                                            "view-rectangle"))
                        << "rectangle, " << where.toStdString();
                    MainQueue::drain();
                }
                EXPECT_EQ(alphaAtPoint(rect, a), 255) << "rectangle corner, " << where.toStdString();
                if (c.isResizeModeOn())
                    c.resizeTapped();

                // Fill seed: inside the rectangle fills inside only.
                h.useTool("Fill (bucket)");
                // Six points in from corner a is past a stroke of width 4, so the seed lands
                // inside the outline. The midpoint must be filled, and a point 8 points outside
                // the corner must not.
                const QPointF inside = a + QPointF(6, 6);
                h.stroke({at(inside), at(inside)});
                MainQueue::drain();
                const Image filled = h.layerImage(c.activeLayerIndex);
                EXPECT_EQ(alphaAtPoint(filled, (a + b) / 2), 255) << "fill inside, " << where.toStdString();
                EXPECT_EQ(alphaAtPoint(filled, a - QPointF(8, 8)), 0) << "fill outside, " << where.toStdString();
                if (c.isResizeModeOn())
                    c.resizeTapped();

                // Text origin.
                h.useTool("Type Text");
                h.stroke({at(b), at(b)});
                auto* text = static_cast<WBTextTool*>(tool(c, "Type Text"));
                ASSERT_NE(text, nullptr);
                // The text tool keeps its point in layer coordinates, so it must equal b itself
                // rather than the screen point sent.
                EXPECT_NEAR(QLineF(text->lastPoint, b).length(), 0, 1e-6) << "text, " << where.toStdString();
                MainQueue::drain();
            }
        }
    }
}

TEST(CanvasView, PhotoTraceAndPageFollowTheView) {
    // Screen scale 2, 800 % and a 37° turn all at once.
    CanvasHarness h(QSizeF(1024, 768), 2);
    auto& c = *h.canvas;
    CanvasViewState view;
    view.setCentre(c.drawingBandCentre());
    view.setPercent(800, view.centre());
    view.rotateBy(37, view.centre());
    c.setCanvasView(view.transform());
    auto* stack = dynamic_cast<LayerStackView*>(c.layerContainerView.get());
    ASSERT_NE(stack, nullptr);
    // Under a non-plain view the stack has a page; back in the plain view the page is empty again.
    EXPECT_FALSE(stack->page().isEmpty()) << "the design is cut out of the layers' margins";
    const QPointF mid = c.layerContainerView->convertFromRoot(c.drawingBandCentre());
    // A 4 by 4 blank photo gives the photo tool something to place during the drag.
    c.photoTool->photo = Image::blank(QSizeF(4, 4), 1);
    const QPointF from = mid - QPointF(5, 5), to = mid + QPointF(5, 3);
    h.begin(shownAt(c, view, from));
    // The drag's first point is kept in layer coordinates and must equal from.
    EXPECT_NEAR(QLineF(c.photoTool->firstPoint, from).length(), 0, 1e-6);
    h.end(shownAt(c, view, to));
    // An identity transform restores the plain view.
    c.setCanvasView(QTransform());
    EXPECT_TRUE(stack->page().isEmpty()) << "the plain view is the screen as before";
    EXPECT_TRUE(c.layerContainerView->transform().isIdentity());
    MainQueue::drain();
}
