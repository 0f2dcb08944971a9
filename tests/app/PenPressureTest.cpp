/*
 * Checks that pen pressure thins strokes. WBPenTool::pressureShare turns a pressure into a share
 * of the set line width, and strokeThickness draws one line with synthetic tablet events or with
 * the mouse. It then counts opaque rows across that line in the active layer. The "penPressure"
 * action turns the feature off and stores the choice under WBPenTool::kPressureKey.
 */
#include "app/CanvasWindow.h"
#include "canvas/WBDrawingViewController.h"
#include "platform/Queues.h"
#include "platform/UserDefaults.h"
#include "platform/ui/CanvasWidget.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/TestEnv.h"
#include "tools/WBPenTool.h"

#include <QtGui/QAction>
#include <QtGui/QPointingDevice>
#include <QtGui/QTabletEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

namespace {
const QPointingDevice& stylus() {
    // The device is static, so it outlives every event that points at it, and it declares the
    // pressure capability.
    static const QPointingDevice device("test stylus", 4242, QInputDevice::DeviceType::Stylus,
                                        QPointingDevice::PointerType::Pen,
                                        QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1,
                                        3);
    return device;
}

void tablet(CanvasWidget& w, QEvent::Type type, QPointF at, double pressure) {
    // Press and release name the left button and moves name none. The left button is held until
    // the release.
    const Qt::MouseButton button = type == QEvent::TabletMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::TabletRelease ? Qt::NoButton : Qt::LeftButton;
    QTabletEvent e(type, &stylus(), at, w.mapToGlobal(at), pressure, 0, 0, 0, 0, 0, Qt::NoModifier, button, held);
    QApplication::sendEvent(&w, &e);
}

// The thickness, in layer pixels, of a horizontal stroke drawn across the middle of the band by the
// pen at one pressure (mouse: none given).
int strokeThickness(CanvasWindow& window, std::optional<double> pressure) {
    auto& c = window.controller();
    CanvasWidget& w = window.canvas();
    // The layer is cleared first, so an earlier stroke is not counted again.
    c.clearActiveLayer();
    const QPointF mid = c.drawingBandCentre();
    auto at = [&](double dx) { return w.rootToWidget().map(mid + QPointF(dx, 0)); };
    if (pressure) {
        tablet(w, QEvent::TabletPress, at(-120), *pressure);
        // The moves run from -100 to 120 in steps of 20, which makes 12 moves between the press
        // and the release.
        for (int dx = -100; dx <= 120; dx += 20)
            tablet(w, QEvent::TabletMove, at(dx), *pressure);
        tablet(w, QEvent::TabletRelease, at(120), *pressure);
    } else {
        QTest::mousePress(&w, Qt::LeftButton, Qt::NoModifier, at(-120).toPoint());
        for (int dx = -100; dx <= 120; dx += 20)
            QTest::mouseMove(&w, at(dx).toPoint());
        QTest::mouseRelease(&w, Qt::LeftButton, Qt::NoModifier, at(120).toPoint());
    }
    // If the stroke turned resize mode on, it is tapped off before the layer image is read.
    if (c.isResizeModeOn())
        c.resizeTapped();
    const Image img = c.activeImageView()->image();
    const QPointF p = c.layerContainerView->convertFromRoot(mid);
    // The layer point is scaled to image pixels: at scale 2, a layer x of 100 is column 200.
    const int x = int(p.x() * img.scale());
    int rows = 0;
    for (int y = 0; y < img.pixelSize().height(); ++y)
        rows += alphaAt(img, x, y) > 128 ? 1 : 0;
    return rows;
}
} // namespace

TEST(PenPressureCurve, RunsSmoothlyFromAFifthToAll) {
    // The curve runs as 0.2 + 0.8 × pressure, so 0.5 gives 0.6. A negative pressure stays at the
    // floor and NaN gives the full width.
    EXPECT_DOUBLE_EQ(WBPenTool::pressureShare(0), 0.2);
    EXPECT_DOUBLE_EQ(WBPenTool::pressureShare(1), 1.0);
    EXPECT_DOUBLE_EQ(WBPenTool::pressureShare(0.5), 0.6);
    EXPECT_DOUBLE_EQ(WBPenTool::pressureShare(-3), 0.2);
    EXPECT_DOUBLE_EQ(WBPenTool::pressureShare(std::nan("")), 1.0);
    double last = WBPenTool::pressureShare(0);
    // There are 101 samples. A straight line rises 0.008 per step, and any jump above 0.013 fails.
    for (int i = 0; i <= 100; ++i) {
        const double s = WBPenTool::pressureShare(i / 100.0);
        EXPECT_GE(s, last);
        EXPECT_LE(s - last, 0.013) << "no step at " << i;
        last = s;
    }
}

// A tablet pen pressing lightly draws a thinner line than the mouse, at scale 1 and 2; a firm pen
// and the mouse draw the set width; with the setting off the pen's pressure is ignored.
TEST(PenPressure, TabletPressureSetsTheWidthUnlessTurnedOff) {
    for (double scale : {1.0, 2.0}) {
        TestEnv env(scale);
        CanvasWindow window(QSizeF(1024, 768));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        auto& c = window.controller();
        window.findChild<QAction*>("tool:Pen")->trigger();
        c.toolSettings->lineWidth = 30;
        const int mouse = strokeThickness(window, std::nullopt);
        // With width 30 at scale 2, about 60 rows are expected, give or take 4.
        EXPECT_NEAR(mouse, 30 * scale, 2 * scale) << scale;
        EXPECT_EQ(strokeThickness(window, 1.0), mouse) << scale;
        const int light = strokeThickness(window, 0.0001);
        // A fifth of 30 is 6, and a pressure of 0.5 gives 0.6 × 30 = 18 rows.
        EXPECT_NEAR(light, 6 * scale, 2 * scale) << "a fifth of the width, scale " << scale;
        const int half = strokeThickness(window, 0.5);
        EXPECT_NEAR(half, 18 * scale, 2 * scale) << scale;
        QAction* setting = window.findChild<QAction*>("penPressure");
        ASSERT_TRUE(setting->isChecked()) << "on unless turned off";
        // Triggering unchecks the setting and stores false. After that, even a light pen draws the
        // mouse's width.
        setting->trigger();
        EXPECT_FALSE(UserDefaults::standard().boolForKey(WBPenTool::kPressureKey));
        EXPECT_EQ(strokeThickness(window, 0.0001), mouse) << "turned off, scale " << scale;
        MainQueue::drain();
    }
}
