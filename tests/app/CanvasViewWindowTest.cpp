/*
 * Drives the editor's canvas widget with synthetic wheel, key and mouse events and checks the
 * resulting view state. The tests cover zoom about the pointer, panning, turning, the eyedropper,
 * width steps from the bracket keys, and the tool outline. The helpers convert between widget
 * pixels and design points in both directions, so a test can click exactly where a design point is
 * shown at any zoom or angle.
 */
#include "app/CanvasWindow.h"
#include "app/EditorScreen.h"
#include "app/ViewIndicator.h"
#include "canvas/WBDrawingViewController.h"
#include "platform/Queues.h"
#include "platform/Screen.h"
#include "platform/ui/CanvasWidget.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/TestEnv.h"

#include <QtGui/QAction>
#include <QtGui/QPainter>
#include <QtGui/QWheelEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>
#include <cmath>

namespace {
QAction* action(CanvasWindow& window, const QString& name) {
    return window.findChild<QAction*>(name);
}

// The design point shown under a widget pixel.
QPointF designUnder(CanvasWindow& w, QPointF widgetPos) {
    // Widget pixel to root coordinates through the canvas, then root to design coordinates through
    // the layer container.
    return w.controller().layerContainerView->convertFromRoot(w.canvas().widgetToRoot(widgetPos));
}

// The widget pixel showing a design point, from the view's numbers.
QPointF widgetShowing(CanvasWindow& w, QPointF designPoint) {
    const auto& c = w.controller();
    // Does the reverse of designUnder by composing the numbers directly: the container's frame
    // offset, then the view transform, then the canvas's root-to-widget map.
    const QPointF root = w.screen().view().transform().map(designPoint + c.layerContainerView->frame().topLeft());
    return w.canvas().rootToWidget().map(root);
}

void wheel(CanvasWidget& canvas, QPointF at, QPoint angle, Qt::KeyboardModifiers mods) {
    // Only angleDelta is set; 120 units is one mouse-wheel notch, so {0, 240} is two notches.
    QWheelEvent e(at, canvas.mapToGlobal(at), QPoint(), angle, Qt::NoButton, mods, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&canvas, &e);
}

void click(CanvasWidget& canvas, QPointF at, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::mousePress(&canvas, Qt::LeftButton, mods, at.toPoint());
    QTest::mouseRelease(&canvas, Qt::LeftButton, mods, at.toPoint());
}

// The image's scale turns points into pixels: at scale 2, the point (10.5, 3) reads pixel (21, 6).
int alphaAtPoint(const Image& img, QPointF p) {
    return alphaAt(img, int(p.x() * img.scale()), int(p.y() * img.scale()));
}
} // namespace

TEST(CanvasViewWindow, WheelKeysAndDragsZoomPanAndTurnWithoutDrawing) {
    TestEnv env;
    CanvasWindow window(QSizeF(1024, 768));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto& c = window.controller();
    auto& canvas = window.canvas();
    const CanvasViewState& view = window.screen().view();
    action(window, "tool:Pen")->trigger();
    const QString blank = pixelHash(c.activeImageView()->image());

    const QPointF pointer = canvas.rect().center() + QPointF(60, -40);
    const QPointF held = designUnder(window, pointer);
    const double fit = view.percent();
    // Two notches up with Ctrl held, and the check expects 1.25 per notch. From the fit percent f,
    // the view becomes f × 1.5625, and the design point under the pointer must not move.
    wheel(canvas, pointer, {0, 240}, Qt::ControlModifier);
    EXPECT_NEAR(view.percent(), fit * 1.25 * 1.25, 1e-6);
    EXPECT_NEAR(QLineF(designUnder(window, pointer), held).length(), 0, 0.01) << "zooms about the pointer";
    EXPECT_TRUE(window.screen().viewIndicator().isVisible());
    EXPECT_TRUE(window.screen().viewIndicator().text().contains('%'));

    // The wheel alone scrolls; Space+drag and a middle-button drag pan.
    const QPointF before = view.pan();
    // One notch down with no modifier scrolls, so the pan's y value must fall.
    wheel(canvas, pointer, {0, -120}, Qt::NoModifier);
    EXPECT_LT(view.pan().y(), before.y());
    const QPointF start = view.pan();
    QTest::keyPress(&canvas, Qt::Key_Space);
    QTest::mousePress(&canvas, Qt::LeftButton, Qt::NoModifier, pointer.toPoint());
    QTest::mouseMove(&canvas, (pointer + QPointF(40, 0)).toPoint());
    QTest::mouseRelease(&canvas, Qt::LeftButton, Qt::NoModifier, (pointer + QPointF(40, 0)).toPoint());
    QTest::keyRelease(&canvas, Qt::Key_Space);
    EXPECT_GT(view.pan().x(), start.x());
    const QPointF afterSpace = view.pan();
    QTest::mousePress(&canvas, Qt::MiddleButton, Qt::NoModifier, pointer.toPoint());
    QTest::mouseMove(&canvas, (pointer + QPointF(0, 30)).toPoint());
    QTest::mouseRelease(&canvas, Qt::MiddleButton, Qt::NoModifier, (pointer + QPointF(0, 30)).toPoint());
    EXPECT_GT(view.pan().y(), afterSpace.y());

    // Shift+Alt+drag turns about the band's centre.
    const QPointF centre = canvas.rootToWidget().map(c.drawingBandCentre());
    const Qt::KeyboardModifiers turn = Qt::ShiftModifier | Qt::AltModifier;
    QTest::mousePress(&canvas, Qt::LeftButton, turn, (centre + QPointF(200, 0)).toPoint());
    QTest::mouseMove(&canvas, (centre + QPointF(200, 100)).toPoint());
    QTest::mouseMove(&canvas, (centre + QPointF(200, 150)).toPoint());
    QTest::mouseRelease(&canvas, Qt::LeftButton, turn, (centre + QPointF(200, 150)).toPoint());
    // The drag runs from (200, 0) to (200, 150) relative to the centre, so the expected angle is
    // atan2(150, 200), about 36.87 degrees.
    EXPECT_NEAR(view.angle(), std::atan2(150, 200) * 180 / M_PI, 0.5);
    // The pixel hash of the untouched layer proves that none of the gestures above put paint down,
    // even with the pen active.
    EXPECT_EQ(pixelHash(c.activeImageView()->image()), blank) << "no gesture drew";

    action(window, "rotateReset")->trigger();
    EXPECT_EQ(view.angle(), 0);
    action(window, "zoomActual")->trigger();
    EXPECT_NEAR(view.percent(), 100, 1e-9);
    action(window, "zoomIn")->trigger();
    EXPECT_NEAR(view.percent(), 150, 1e-9);
    action(window, "zoomOut")->trigger();
    action(window, "zoomOut")->trigger();
    // From 150, two zoom-outs must give exactly 66.7. Dividing by 1.5 twice would give 66.67 and
    // fail the 1e-9 tolerance, so the steps follow a fixed ladder: 150, 100, 66.7.
    EXPECT_NEAR(view.percent(), 66.7, 1e-9);
    action(window, "zoomFit")->trigger();
    EXPECT_TRUE(view.isFit());
    // Fitting also resets the layer container's own transform to identity.
    EXPECT_TRUE(c.layerContainerView->transform().isIdentity());
    for (const char* name : {"zoomIn", "zoomOut", "zoomFit", "zoomActual", "rotateReset"})
        EXPECT_FALSE(action(window, name)->shortcut().isEmpty()) << name;
}

// A click of the mouse lands on the design pixel shown under it, zoomed in and turned.
TEST(CanvasViewWindow, PenClickLandsUnderThePointerZoomedAndTurned) {
    // Runs at device scale 1 and 2, so the point-to-pixel mapping is checked on a dense screen
    // too.
    for (double scale : {1.0, 2.0}) {
        TestEnv env(scale);
        CanvasWindow window(QSizeF(1024, 768));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        auto& c = window.controller();
        action(window, "tool:Pen")->trigger();
        c.toolSettings->lineWidth = 2;
        window.screen().setViewPercent(400);
        window.screen().viewRotateBy(37, c.drawingBandCentre());
        const QPointF mid = c.layerContainerView->convertFromRoot(c.drawingBandCentre());
        // The fractional offset keeps the target off a whole point, which makes the mapping
        // through zoom and rotation harder to hit by chance.
        const QPointF target = mid + QPointF(11.25, -7.75);
        click(window.canvas(), widgetShowing(window, target));
        const Image img = c.activeImageView()->image();
        // A pen of width 2 at 400% covers the pixel under the target fully and leaves a pixel 4
        // points to the right clear.
        EXPECT_EQ(alphaAtPoint(img, target), 255) << scale;
        EXPECT_EQ(alphaAtPoint(img, target + QPointF(4, 0)), 0) << scale;
        // Queued work is drained before this loop's environment is torn down.
        MainQueue::drain();
    }
}

TEST(CanvasViewWindow, EyedropperPicksTheShownColourIntoLineOrFill) {
    TestEnv env(2);
    CanvasWindow window(QSizeF(1024, 768));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto& c = window.controller();
    auto& canvas = window.canvas();
    const QPointF mid = c.layerContainerView->convertFromRoot(c.drawingBandCentre());
    Image img = c.activeImageView()->image();
    if (img.isNull()) // a new layer has no picture until drawn on
        img = Image::blank(c.activeImageView()->bounds().size(), Screen::mainScale());
    {
        QPainter p(&img.qimage()); // in points: the image carries its scale
        // Two 40-point squares are drawn, a red one right of mid and a green one left of it.
        // Offsets of ±5 from mid land well inside each square.
        p.fillRect(QRectF(mid, QSizeF(40, 40)), QColor(200, 30, 90));
        p.fillRect(QRectF(mid - QPointF(40, 0), QSizeF(40, 40)), QColor(10, 160, 70));
    }
    c.activeImageView()->setImage(img);
    // At 800% zoom, each 5-point offset is many widget pixels, so a click cannot stray onto the
    // other square.
    window.screen().setViewPercent(800);
    const QString before = pixelHash(c.activeImageView()->image());

    // Alt-click picks into the primary (line) colour, and Alt+Shift-click picks into the secondary
    // (fill) colour.
    click(canvas, widgetShowing(window, mid + QPointF(5, 5)), Qt::AltModifier);
    EXPECT_EQ(c.toolSettings->primaryColor.toQColor().rgb(), qRgb(200, 30, 90));
    click(canvas, widgetShowing(window, mid + QPointF(-5, 5)), Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(c.toolSettings->secondaryColor.toQColor().rgb(), qRgb(10, 160, 70));
    EXPECT_EQ(c.toolSettings->primaryColor.toQColor().rgb(), qRgb(200, 30, 90)) << "the line colour stays";
    // Clear design: nothing to take.
    click(canvas, widgetShowing(window, mid + QPointF(5, -5)), Qt::AltModifier);
    EXPECT_EQ(c.toolSettings->primaryColor.toQColor().rgb(), qRgb(200, 30, 90));
    // From the menu: the next click picks instead of drawing.
    action(window, "eyedropper")->trigger();
    click(canvas, widgetShowing(window, mid + QPointF(-5, 5)));
    EXPECT_EQ(c.toolSettings->primaryColor.toQColor().rgb(), qRgb(10, 160, 70));
    EXPECT_FALSE(action(window, "eyedropper")->isChecked()) << "one pick, then drawing again";
    EXPECT_EQ(pixelHash(c.activeImageView()->image()), before) << "picking never draws";
    MainQueue::drain();
}

TEST(CanvasViewWindow, BracketKeysWalkTheWidthAndTheOutlineFollowsZoomAndTool) {
    struct Step {
        int from;
        bool up;
        int to;
    } steps[] = {{1, false, 1}, {1, true, 2}, {7, true, 8}, {8, true, 10}, {150, false, 120},
                 {151, false, 150}, {500, true, 500}, {499, true, 500}, {0, true, 1}};
    for (const Step& s : steps)
        EXPECT_EQ(EditorScreen::steppedWidth(s.from, s.up), s.to) << s.from << (s.up ? " up" : " down");

    TestEnv env;
    CanvasWindow window(QSizeF(1024, 768));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto& c = window.controller();
    action(window, "tool:Pen")->trigger();
    c.toolSettings->lineWidth = 20;
    // Starting from 20, one ] gives 25, then two [ give 20 and then 15.
    QTest::keyClick(&window.canvas(), Qt::Key_BracketRight);
    EXPECT_EQ(c.toolSettings->lineWidth, 25);
    QTest::keyClick(&window.canvas(), Qt::Key_BracketLeft);
    QTest::keyClick(&window.canvas(), Qt::Key_BracketLeft);
    EXPECT_EQ(c.toolSettings->lineWidth, 15);
    EXPECT_EQ(window.screen().viewIndicator().text(), "Width 15");

    // The outline's width is taken at the opening view; at four times the fit percent, the same 15
    // becomes 60.
    EXPECT_NEAR(window.screen().toolOutline().boundingRect().width(), 15, 1e-9);
    window.screen().setViewPercent(window.screen().view().fitPercent() * 4);
    EXPECT_NEAR(window.screen().toolOutline().boundingRect().width(), 60, 1e-9) << "at the view's zoom";
    action(window, "tool:Fill (bucket)")->trigger();
    EXPECT_TRUE(window.screen().toolOutline().isEmpty()) << "a fill has no width to show";
    // The tool is set directly on the settings. At 45 degrees its square stamp's bounding width
    // grows to 60√2, about 84.85.
    c.toolSettings->drawingTool = "Icons-Advanced Mode";
    window.screen().viewRotateBy(45, c.drawingBandCentre());
    EXPECT_NEAR(window.screen().toolOutline().boundingRect().width(), 60 * std::sqrt(2.0), 1e-6)
        << "the brush's square stamp, turned with the view";
    MainQueue::drain();
}
