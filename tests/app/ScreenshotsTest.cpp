/*
 * Saves PNG pictures of the import and export prompts, photo placement, sharing, the premade
 * picker and the camera screen, each shown with real widget dialogs so they can be captured.
 * withDialog composites any open dialog over a grab of the main window, and closeDialogs clears
 * them so the next step starts with a bare window. cameraScene paints a synthetic landscape that
 * the scripted camera delivers as a live frame. Both tests skip unless the environment variable
 * names an output folder.
 */
#include "app/CanvasWindow.h"
#include "canvas/WBDrawingViewController.h"
#include "layers_io/DesktopServices.h"
#include "layers_io/ui/CameraScreen.h"
#include "layers_io/ui/PremadePickerWidget.h"
#include "layers_io/ui/WidgetDesktopServices.h"
#include "platform/Camera.h"
#include "platform/Dialogs.h"
#include "platform/Queues.h"
#include "platform/Resources.h"
#include "platform/Screen.h"
#include "platform/ui/WidgetDialogs.h"
#include "tests/support/TestEnv.h"

#include <QtCore/QDir>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QRadialGradient>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <gtest/gtest.h>

// Pictures of the import and export screens for a person to look at. Runs
// only when POSTERLY_SCREENSHOTS names a folder to write them into.
namespace {

QString shotsFolder() {
    // An empty result means no folder was given; both tests check this and skip.
    return qEnvironmentVariable("POSTERLY_SCREENSHOTS");
}

// The window with the open dialog drawn over its middle, as the screen shows it.
QImage withDialog(QWidget& window) {
    // Dialogs are separate top-level windows and do not appear in the window's own grab, so each
    // is painted in by hand.
    QImage shot = window.grab().toImage();
    QPainter p(&shot);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &window && w->isVisible() && qobject_cast<QDialog*>(w)) {
            // The translucent black fill dims the window behind the dialog; with two dialogs open,
            // the background is dimmed twice.
            p.fillRect(shot.rect(), QColor(0, 0, 0, 70));
            const QImage d = w->grab().toImage();
            // Centring the dialog: a 400x200 dialog over a 1024x768 shot is drawn at 312,284, with
            // its shadow at 315,289.
            const QPoint at((shot.width() - d.width()) / 2, (shot.height() - d.height()) / 2);
            p.fillRect(QRect(at + QPoint(3, 5), d.size()), QColor(0, 0, 0, 50));
            p.drawImage(at, d);
        }
    return shot;
}

// Each dialog is closed with result 0, so every one is treated as dismissed and none as accepted.
void closeDialogs(QWidget& window) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &window)
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
                d->done(0);
    // Processing events lets the closed dialogs go away before the next prompt opens or the next
    // grab is taken.
    QApplication::processEvents();
}

// What a scripted camera "sees": hills under an evening sky.
QImage cameraScene(QSize size) {
    QImage scene(size, QImage::Format_RGB32);
    QPainter p(&scene);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = size.width(), h = size.height();
    // The sky gradient runs from the top down to 70% of the height; the hills cover the rest.
    QLinearGradient sky(0, 0, 0, h * 0.7);
    sky.setColorAt(0, QColor(38, 64, 122));
    sky.setColorAt(0.55, QColor(236, 142, 108));
    sky.setColorAt(1, QColor(253, 214, 150));
    p.fillRect(scene.rect(), sky);
    // The sun is a radial glow that fades to full transparency at its edge, so it blends into the
    // sky.
    QRadialGradient sun(QPointF(w * 0.68, h * 0.52), h * 0.32);
    sun.setColorAt(0, QColor(255, 246, 214));
    sun.setColorAt(0.18, QColor(255, 232, 170));
    sun.setColorAt(1, QColor(255, 200, 140, 0));
    p.fillRect(scene.rect(), sun);
    const QColor hills[] = {QColor(120, 92, 130), QColor(78, 70, 110), QColor(40, 48, 76)};
    for (int i = 0; i < 3; ++i) {
        // Ridges start at 58%, 70% and 82% of the height, drawn back to front, with darker colours
        // nearer the viewer.
        const double base = h * (0.58 + 0.12 * i);
        QPainterPath ridge(QPointF(0, h));
        ridge.lineTo(0, base);
        // Peak heights follow (x + i) % 3, so each ridge has its own outline; for i = 0 and x = 0
        // the control point is at w/16, 5% of the height above the base.
        for (int x = 0; x <= 8; ++x)
            ridge.quadTo(QPointF(w * (x + 0.5) / 8, base - h * (0.05 + 0.04 * ((x + i) % 3))),
                         QPointF(w * (x + 1) / 8, base + h * 0.01 * ((x * 7 + i) % 3)));
        ridge.lineTo(w, h);
        ridge.closeSubpath();
        p.fillPath(ridge, hills[i]);
    }
    return scene;
}

} // namespace

// Each step waits briefly after opening a prompt so the dialog has painted before it is grabbed.
TEST(Screenshots, ImportAndExport) {
    const QString out = shotsFolder();
    if (out.isEmpty())
        GTEST_SKIP() << "set POSTERLY_SCREENSHOTS to a folder to take them";
    QDir().mkpath(out);
    TestEnv env;
    CanvasWindow window(QSizeF(1024, 768));
    // Real widget dialogs, not scripted ones, are installed so the prompts appear on screen and
    // can be captured.
    Dialogs::setShared(std::make_unique<WidgetDialogs>(&window));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto& c = window.controller();

    c.showImportPrompt();
    QTest::qWait(200);
    withDialog(window).save(out + "/import-menu.png");
    closeDialogs(window);

    // A "photo": the landscape design, placed fitted.
    c.imagePickerControllerDidFinishPickingMediaWithInfo(Resources::imageNamed("A7.jpg"));
    QTest::qWait(200);
    withDialog(window).save(out + "/placement-choice.png");
    closeDialogs(window);
    c.placePhotoAspectFit(Resources::imageNamed("A7.jpg"));
    QTest::qWait(200);
    window.grab().save(out + "/placed-photo.png");

    c.showExportPrompt();
    QTest::qWait(200);
    withDialog(window).save(out + "/export-menu.png");
    closeDialogs(window);

    c.shareTapped();
    // Draining the main queue lets the share image finish before the share dialog is captured.
    MainQueue::drain(); // the share image is made off the user-interface thread
    QTest::qWait(200);
    withDialog(window).save(out + "/share-menu.png");
    closeDialogs(window);

    struct Device {
        const char* name;
        bool pad;
        QSizeF screen;
    } devices[] = {{"phone", false, QSizeF(375, 667)}, {"tablet", true, QSizeF(1024, 768)}};
    for (const Device& d : devices) {
        // The model's view is loaded before the picker is built from it; the picker is sized for
        // each device's screen and idiom.
        Button_ExampleViewController model;
        model.loadView();
        PremadePickerWidget picker(model, d.pad, d.screen);
        picker.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
        QTest::qWait(100);
        picker.grab().save(QString("%1/premade-%2.png").arg(out, d.name));
    }
    MainQueue::drain();
    // The shared dialogs are cleared because the installed dialogs hold a pointer to this window,
    // which is destroyed when the test ends.
    Dialogs::setShared(nullptr);
}

// The camera screen on a phone and a tablet with a scripted camera: starting,
// live, a failed photo and a camera that cannot be used.
TEST(Screenshots, Camera) {
    const QString out = shotsFolder();
    if (out.isEmpty())
        GTEST_SKIP() << "set POSTERLY_SCREENSHOTS to a folder to take them";
    QDir().mkpath(out);
    TestEnv env;
    struct Device {
        const char* name;
        bool pad;
        QSizeF screen;
    } devices[] = {{"phone", false, QSizeF(375, 667)}, {"tablet", true, QSizeF(1024, 768)}};
    for (const Device& d : devices) {
        // Screen size and idiom are set before the window is built so it lays out for that device.
        Screen::setSize(d.screen);
        Screen::setIdiom(d.pad ? Screen::Idiom::Pad : Screen::Idiom::Phone);
        CanvasWindow window(d.screen);
        Dialogs::setShared(std::make_unique<WidgetDialogs>(&window));
        DesktopServices::setShared(std::make_unique<WidgetDesktopServices>(&window));
        auto scripted = std::make_unique<ScriptedCameraDevices>();
        scripted->onOpen = [](ScriptedCamera& c) { c.cameraName = "FaceTime HD Camera"; };
        // A raw pointer is kept before ownership moves into the shared services, so the test can
        // still reach the camera that opens.
        ScriptedCameraDevices* cameras = scripted.get();
        CameraDevices::setShared(std::move(scripted));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        auto& c = window.controller();
        // Grabs only the visible dialog named cameraDialog, after a 300 ms wait, into a file named
        // for the state and the device.
        const auto shot = [&](const char* what) {
            QTest::qWait(300);
            const QString path = QString("%1/camera-%2-%3.png").arg(out, what, d.name);
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == "cameraDialog" && w->isVisible())
                    w->grab().save(path);
        };

        c.showImportPrompt();
        QTest::qWait(200);
        withDialog(window).save(QString("%1/import-menu-with-camera-%2.png").arg(out, d.name));
        closeDialogs(window);

        c.showCameraPrompt();
        // The camera opened by the prompt drives the screen's states from here on; without it the
        // remaining steps have nothing to send.
        ScriptedCamera* camera = cameras->lastOpened();
        ASSERT_NE(camera, nullptr);
        shot("starting");
        camera->sendStarted();
        // The tablet gets a landscape frame and the phone a portrait one, to match the orientation
        // each device is shown in.
        camera->sendFrame(cameraScene(d.pad ? QSize(1280, 720) : QSize(960, 1280)));
        shot("live");
        // takePhoto is called on each camera screen found, so the capture failure that follows has
        // a capture in progress to report on.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* screen = w->findChild<CameraScreen*>())
                screen->takePhoto();
        camera->sendCaptureFailed("The camera is busy.");
        shot("photo-failed");
        camera->sendFailed("Device or resource busy");
        shot("unavailable");
        closeDialogs(window);
        // Pending queue work is drained before the shared services are reset, so nothing queued
        // still reaches a service that has been removed.
        MainQueue::drain();
        CameraDevices::setShared(nullptr);
        DesktopServices::setShared(nullptr);
        Dialogs::setShared(nullptr);
    }
    // The idiom is left as tablet once both devices have run, so later tests do not run in the
    // phone idiom.
    Screen::setIdiom(Screen::Idiom::Pad);
}
