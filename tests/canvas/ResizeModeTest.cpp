/*
 * Tests resize mode on the canvas: resizeTapped switches it on and off, pan, pinch and rotate
 * gestures move the lifted layer, and leaving the mode writes the layer's picture back. A last
 * test checks the VisibleDrawingRect values and touch offset for each device class. Each test
 * builds its own CanvasHarness. The exception is Screen's idiom, which is global, so the device
 * test sets it back to Pad when it ends.
 */
#include "canvas/VisibleDrawingRect.h"
#include "platform/Log.h"
#include "platform/Scheduler.h"
#include "platform/Screen.h"
#include "tests/canvas/CanvasHarness.h"

#include <gtest/gtest.h>

namespace {
// Paints a 20x20 opaque square at layer point (x, y) into the active layer.
void paintSquare(WBDrawingViewController& c, double x, double y) {
    auto v = c.activeImageView();
    // Replaces the layer's whole picture with a blank one, so anything already painted is dropped.
    // The tests below that add more shapes start from v->image() so they keep what is already
    // there.
    Image img = Image::blank(v->bounds().size(), 1);
    QPainter p(&img.qimage());
    p.fillRect(QRectF(x, y, 20, 20), Qt::red);
    p.end();
    v->setImage(img);
}
} // namespace

// A 20x20 square at x 400 moved 50 points ends up covering x 450 to 470. So x 455 is opaque, while
// x 445 and the old spot at 410 are empty. The blue strip at w-30 moves to w+20, which is off the
// canvas, so w-5 is empty.
TEST(ResizeMode, MovingFiftyPointsRightWritesTheContentBackShiftedAndCutOff) {
    CanvasHarness h;
    h.useTool("Pen");
    const double w = h.canvas->layerContainerView->bounds().width();
    paintSquare(*h.canvas, 400, 400);
    {
        // a second square touching the right edge: it gets pushed off
        auto v = h.canvas->activeImageView();
        Image img = v->image();
        QPainter p(&img.qimage());
        p.fillRect(QRectF(w - 30, 100, 30, 20), Qt::blue);
        p.end();
        v->setImage(img);
    }
    h.canvas->resizeTapped();
    EXPECT_TRUE(h.canvas->isResizeModeOn());
    EXPECT_EQ(h.canvas->toolSettings->drawingTool, "None");
    EXPECT_EQ(h.canvas->toolTitle, "None");
    EXPECT_EQ(h.canvas->activeTool(), nullptr);
    // The fields are translation, velocity and ended. handlePan zeroes translation once it has
    // applied it, so each call carries only the movement since the previous one: 30 now plus 20
    // later makes 50.
    WBDrawingViewController::PanGesture pan{{30, 0}, {}, false};
    h.canvas->handlePan(pan);
    EXPECT_EQ(pan.translation, QPointF(0, 0));
    pan.translation = {20, 0};
    pan.ended = true;
    pan.velocity = {300, 400};
    // Only log lines written from here on are captured. The velocity (300, 400) has magnitude
    // sqrt(300² + 400²) = 500.
    LogCapture log;
    h.canvas->handlePan(pan);
    EXPECT_TRUE(log.contains("magnitude: 500.000000, slideMult: 2.500000"));
    h.canvas->resizeTapped();

    EXPECT_FALSE(h.canvas->isResizeModeOn());
    EXPECT_EQ(h.canvas->toolSettings->drawingTool, "Pen");
    EXPECT_EQ(h.pushes(), 1);
    const Image img = h.layerImage(0);
    EXPECT_EQ(alphaAt(img, 455, 410), 255);
    EXPECT_EQ(alphaAt(img, 445, 410), 0);
    EXPECT_EQ(alphaAt(img, int(w) - 5, 110), 0) << "pushed past the edge: cut off";
    EXPECT_EQ(alphaAt(img, 410, 410), 0);
}

// handlePinch and handleRotate reset their argument to the neutral value once applied, so
// successive calls compound. Scales 2 and 1.5 give 3. Two quarter turns give 90 degrees, so m11 =
// 3·cos 90° = 0 and |m12| = 3·sin 90° = 3.
TEST(ResizeMode, PinchScalesCompoundAndRotationsAdd) {
    CanvasHarness h;
    h.canvas->resizeTapped();
    double s = 2;
    h.canvas->handlePinch(s);
    EXPECT_EQ(s, 1);
    s = 1.5;
    h.canvas->handlePinch(s);
    EXPECT_NEAR(h.canvas->ResizedImageView->transform().m11(), 3.0, 1e-12);
    double r = M_PI / 4;
    h.canvas->handleRotate(r);
    EXPECT_EQ(r, 0);
    r = M_PI / 4;
    h.canvas->handleRotate(r);
    const QTransform t = h.canvas->ResizedImageView->transform();
    EXPECT_NEAR(t.m11(), 0, 1e-9); // 90 degrees in all, scaled by 3
    EXPECT_NEAR(std::abs(t.m12()), 3, 1e-9);
}

// Covers every pairing of zero and non-zero transparency with shown and hidden layers. Entering
// and leaving resize mode with no gesture must give back identical pixels (tolerance 0), the same
// hidden state and the alpha the layer record asks for.
TEST(ResizeMode, ToggleWithoutGesturesKeepsTheLayerExactlyAsItWas) {
    struct Case {
        int transparency;
        bool visible;
    } cases[] = {{0, true}, {40, true}, {0, false}, {70, false}};
    for (const auto& c : cases) {
        CanvasHarness h;
        paintSquare(*h.canvas, 300, 300);
        {
            auto v = h.canvas->activeImageView();
            Image img = v->image();
            QPainter p(&img.qimage());
            p.fillRect(QRectF(100, 100, 10, 10), QColor(0, 0, 255, 100)); // semi-transparent content too
            p.end();
            v->setImage(img);
        }
        auto layer = h.canvas->layers[0];
        layer->transparency = c.transparency;
        layer->visible = c.visible;
        // Applies the record's visibility and transparency to the view before the "before" picture
        // is taken, so the toggle is compared against the applied state.
        h.canvas->setupLayerVisibility(layer);
        const Image before = h.layerImage(0);
        h.canvas->resizeTapped();
        h.canvas->resizeTapped();
        auto v = layer->imageView.lock();
        EXPECT_TRUE(imagesMatch(h.layerImage(0), before, 0, "resize-toggle")) << c.transparency << c.visible;
        EXPECT_EQ(v->isHidden(), !c.visible);
        EXPECT_DOUBLE_EQ(v->alpha(), layer->displayAlpha());
        EXPECT_EQ(h.pushes(), 1);
    }
}

// Even with nothing painted, leaving resize mode stores a picture rather than a null image. It is
// transparent and the size of the layer container.
TEST(ResizeMode, AnEmptyLayerWritesBackATransparentImageOfTheContainerSize) {
    CanvasHarness h;
    h.canvas->resizeTapped();
    h.canvas->resizeTapped();
    const Image img = h.layerImage(0);
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.size(), h.canvas->layerContainerView->bounds().size());
    EXPECT_EQ(alphaAt(img, 10, 10), 0);
}

// While resize mode is on, the controls are disabled, the button shows the "end" picture, and the
// resized copy is visible in place of the hidden active layer.
TEST(ResizeMode, ControlsAreDisabledWhileOn) {
    CanvasHarness h;
    EXPECT_TRUE(h.canvas->controlsEnabled);
    h.canvas->resizeTapped();
    EXPECT_FALSE(h.canvas->controlsEnabled);
    EXPECT_EQ(h.canvas->resizeButtonImage, "resize-mini-end@3x.png");
    EXPECT_FALSE(h.canvas->ResizedImageView->isHidden());
    EXPECT_TRUE(h.canvas->activeImageView()->isHidden());
    h.canvas->resizeTapped();
    EXPECT_TRUE(h.canvas->controlsEnabled);
    EXPECT_EQ(h.canvas->resizeButtonImage, "resize-mini@3x.png");
}

// Screen sizes are in points. On Pad the expected touch offset is half the screen width plus 250,
// so a 768-wide screen gives 634. On Phone it is the touch view's centre y plus 156.
TEST(VisibleDrawingRect, FollowsTheLayoutOfEachDevice) {
    struct Case {
        QSizeF screen;
        Screen::Idiom idiom;
        float x, y, w, h;
    } cases[] = {
        {{768, 1024}, Screen::Idiom::Pad, 250, 199, 768, 937},
        {{1024, 768}, Screen::Idiom::Pad, 250, 199, 1024, 681},
        {{375, 667}, Screen::Idiom::Phone, 250, 200, 375, 579},
        {{375, 812}, Screen::Idiom::Phone, 250, 230, 375, 674},
    };
    for (const auto& c : cases) {
        // The idiom must be set before the harness is built, because the layout reads it while
        // loading.
        Screen::setIdiom(c.idiom);
        CanvasHarness h(c.screen);
        using namespace VisibleDrawingRect;
        EXPECT_EQ(saveViewOriginX, c.x) << c.screen.width() << "x" << c.screen.height();
        EXPECT_EQ(saveViewOriginY, c.y) << c.screen.width() << "x" << c.screen.height();
        EXPECT_EQ(saveViewWidth, c.w);
        EXPECT_EQ(saveViewHeight, c.h);
        // touchCenterOffset is compared only after the scheduler has run 2 seconds.
        Scheduler::shared().advance(2.0);
        const double expected = c.idiom == Screen::Idiom::Pad
                                    ? c.screen.width() / 2 + 250
                                    : h.canvas->touchView->frame().center().y() + 156;
        EXPECT_DOUBLE_EQ(touchCenterOffset, expected);
    }
    // Screen's idiom outlives the test, so it is put back to the desktop's Pad for whatever runs
    // next.
    Screen::setIdiom(Screen::Idiom::Pad);
}
