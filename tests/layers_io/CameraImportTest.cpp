/*
 * Tests importing a photo through the camera screen. CameraHarness installs the widget desktop
 * services and a scripted camera device list, opens the screen from the import prompt and finds it
 * as a top-level dialog. Tests then act as the camera by sending started, frame, captured and
 * failure reports. openCamera must come before camera() can return a device, and goLive must come
 * before the shutter is enabled. The tests cover menu contents, the full capture-to-placement path
 * with one undo step, three ways to cancel, failure messages, a retry after a failed photo, and a
 * camera that vanishes before the screen opens.
 */
#include "layers_io/ui/CameraScreen.h"
#include "layers_io/ui/WidgetDesktopServices.h"
#include "platform/Camera.h"
#include "tests/layers_io/ImportHarness.h"

#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {
// The menu label is used both to build the expected button list and to answer the prompt.
constexpr const char* kFromCamera = "Import from Camera";

// The canvas with the desktop's own services and a scripted camera (or none).
struct CameraHarness {
    // Ownership of the scripted devices passes to CameraDevices::setShared. devices keeps only a
    // raw pointer, which tests use to script presence and reach the opened camera.
    explicit CameraHarness(const Profile& p, bool cameraPresent = true) : ih(p) {
        DesktopServices::setShared(std::make_unique<WidgetDesktopServices>());
        ih.services = nullptr; // replaced above
        auto d = std::make_unique<ScriptedCameraDevices>();
        d->present = cameraPresent;
        devices = d.get();
        CameraDevices::setShared(std::move(d));
    }
    // Deletes any camera dialog still open, such as those FailuresAreExplained leaves up, then
    // clears the shared devices so the next harness starts from nothing.
    ~CameraHarness() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "cameraDialog")
                delete w;
        CameraDevices::setShared(nullptr);
    }
    // Opens the camera from the import menu and returns its screen.
    CameraScreen* openCamera() {
        // Events are processed after answering so the dialog is shown before screen() looks for
        // it.
        ih.canvas().showImportPrompt();
        ih.answer(kFromCamera);
        QApplication::processEvents();
        return screen();
    }
    // Only a visible dialog named cameraDialog counts. Tests read nullptr as the screen having
    // closed.
    static CameraScreen* screen() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "cameraDialog" && w->isVisible())
                return w->findChild<CameraScreen*>();
        return nullptr;
    }
    // Tests read nullptr here as the camera having been released.
    ScriptedCamera* camera() const { return devices->lastOpened(); }
    // One started report followed by one frame is what moves the screen from Starting to Live and
    // enables the shutter.
    void goLive() {
        camera()->sendStarted();
        camera()->sendFrame(frame());
    }
    static QImage frame() {
        QImage f(64, 48, QImage::Format_RGB32);
        f.fill(Qt::darkGreen);
        return f;
    }

    ImportHarness ih;
    ScriptedCameraDevices* devices = nullptr;
};

// A photo whose left half is red and right half blue, so a placement shows
// which way round it landed.
QImage twoColourPhoto() {
    // The photo is 80x60. Columns 0 to 39 are red and columns 40 to 79 are blue.
    QImage photo(80, 60, QImage::Format_RGB32);
    photo.fill(Qt::red);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = photo.width() / 2; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(0, 0, 255));
    return photo;
}
} // namespace

// The menu offers the camera exactly when the machine has one.
TEST(CameraImport, MenuEntryOnlyWithACamera) {
    // Each presence value gets a fresh harness. With a camera, its entry must come first in the
    // menu.
    for (bool present : {false, true}) {
        CameraHarness ch(kTablet, present);
        ch.ih.canvas().showImportPrompt();
        QStringList expected{"Import Photo", "Import Map", "Cancel"};
        if (present)
            expected.prepend(kFromCamera);
        EXPECT_EQ(ch.ih.lastButtons(), expected) << "camera present: " << present;
    }
    // Nothing installed (a build without Qt Multimedia): no camera.
    CameraDevices::setShared(nullptr);
    // With no devices installed, shared() must still answer, reporting nothing available and
    // opening nothing.
    EXPECT_FALSE(CameraDevices::shared().available());
    EXPECT_EQ(CameraDevices::shared().openDefault(), nullptr);
}

// The whole path: the live picture, the shutter, the photo placed full size
// (left half red, right half blue), one undo step, and the camera let go.
TEST(CameraImport, CapturedPhotoGoesToThePlacement) {
    CameraHarness ch(kPhone);
    // The push count is recorded up front so the placement can be shown to add exactly one step.
    const int pushes = ch.ih.h->pushes();
    CameraScreen* screen = ch.openCamera();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(ch.camera(), nullptr);
    // Opening requests one start. Until a frame arrives, the screen stays in Starting with its
    // starting message and a disabled shutter.
    EXPECT_EQ(ch.camera()->startRequests, 1);
    EXPECT_EQ(screen->state(), CameraScreen::State::Starting);
    EXPECT_EQ(screen->message(), CameraScreen::kStarting);
    EXPECT_FALSE(screen->shutterButton()->isEnabled());

    ch.goLive();
    EXPECT_EQ(screen->state(), CameraScreen::State::Live);
    EXPECT_EQ(screen->message(), "");
    ASSERT_TRUE(screen->shutterButton()->isEnabled());
    // One click makes one capture request, and the shutter stays disabled until that result comes
    // back.
    QTest::mouseClick(screen->shutterButton(), Qt::LeftButton);
    EXPECT_EQ(ch.camera()->captureRequests, 1);
    EXPECT_FALSE(screen->shutterButton()->isEnabled()) << "one photo at a time";
    ch.camera()->sendCaptured(twoColourPhoto());
    QApplication::processEvents();

    // Once the photo arrives, the camera is released, the screen closes and the placement alert
    // offers three sizes.
    EXPECT_EQ(ch.camera(), nullptr) << "the camera is released once the photo is taken";
    EXPECT_EQ(CameraHarness::screen(), nullptr);
    ASSERT_EQ(ch.ih.lastAlertTitle(), "Import");
    EXPECT_EQ(ch.ih.lastButtons(), QStringList({"Full Size", "Full Size Aspect Fit", "Trace Size"}));
    ch.ih.answer("Full Size");
    const QImage layer = ch.ih.h->layerImage(0).qimage();
    // On the phone profile, Full Size fills 375x579 at (250,200). Sampling 60 pixels inside the
    // left and right edges must give red and blue in that order.
    EXPECT_EQ(opaqueBounds(ch.ih.h->layerImage(0)), QRect(250, 200, 375, 579));
    EXPECT_EQ(layer.pixelColor(250 + 60, 480), QColor(Qt::red));
    EXPECT_EQ(layer.pixelColor(250 + 375 - 60, 480), QColor(Qt::blue));
    EXPECT_EQ(ch.ih.h->pushes(), pushes + 1);
}

// Leaving without a photo, in each way the screen offers: nothing is asked,
// nothing changes, and the camera is released.
TEST(CameraImport, CancelChangesNothing) {
    // Each way of leaving gets a fresh harness, and the undo stack is snapshotted before anything
    // happens.
    for (const char* how : {"button", "escape", "after start failure"}) {
        CameraHarness ch(kTablet);
        const auto before = ch.ih.h->stack();
        CameraScreen* screen = ch.openCamera();
        ASSERT_NE(screen, nullptr) << how;
        // The count already includes the import menu, and no further alert may appear.
        const auto alerts = ch.ih.dialogs->shown().size(); // the import menu
        if (QString(how) == "button") {
            ch.goLive();
            ScriptedCamera* camera = ch.camera();
            QTest::mouseClick(screen->cancelButton(), Qt::LeftButton);
            // A photo the camera still had on its way when the user left is dropped.
            ASSERT_EQ(ch.camera(), camera) << "switched off only after the current report";
            camera->sendCaptured(twoColourPhoto());
            camera->sendFrame(CameraHarness::frame());
        } else if (QString(how) == "escape") {
            ch.goLive();
            QTest::keyClick(screen, Qt::Key_Escape);
        } else {
            // After a start failure the camera is released at once, and Cancel still closes the
            // screen.
            ch.camera()->sendFailed("Device or resource busy");
            QApplication::processEvents();
            EXPECT_EQ(ch.camera(), nullptr) << "a failed camera is let go at once";
            QTest::mouseClick(screen->cancelButton(), Qt::LeftButton);
        }
        // In every case the screen must be gone, the camera released, no new alert shown and the
        // stack unchanged.
        QApplication::processEvents();
        EXPECT_EQ(CameraHarness::screen(), nullptr) << how;
        EXPECT_EQ(ch.camera(), nullptr) << how;
        EXPECT_EQ(ch.ih.dialogs->shown().size(), alerts) << how;
        EXPECT_EQ(ch.ih.h->stack(), before) << how;
    }
}

// What the screen says when the camera lets the user down, and what stays
// possible afterwards.
TEST(CameraImport, FailuresAreExplained) {
    // act drives the screen into one failure. message and state are what the screen must show
    // afterwards.
    struct Case {
        const char* name;
        std::function<void(CameraHarness&, CameraScreen&)> act;
        QString message;
        CameraScreen::State state;
    };
    // Start failures show a title line, a reason line and, only when non-empty, the device's text
    // as a third line. Photo failures keep the screen Live with a single-line message.
    const std::vector<Case> cases{
        {"start fails", [](CameraHarness& ch, CameraScreen&) { ch.camera()->sendFailed("Device busy"); },
         "Camera Unavailable\nThe camera could not be started.\nDevice busy", CameraScreen::State::Failed},
        {"start fails silently", [](CameraHarness& ch, CameraScreen&) { ch.camera()->sendFailed(""); },
         "Camera Unavailable\nThe camera could not be started.", CameraScreen::State::Failed},
        {"stops while live",
         [](CameraHarness& ch, CameraScreen&) {
             ch.goLive();
             ch.camera()->sendFailed("Camera unplugged");
         },
         "Camera Unavailable\nThe camera stopped working.\nCamera unplugged", CameraScreen::State::Failed},
        {"never answers",
         [](CameraHarness&, CameraScreen& s) {
             // With a 20 ms start timeout, the loop waits up to 250 times 20 ms, about 5 s, while
             // the screen remains Starting.
             s.setStartTimeout(20);
             for (int i = 0; i < 250 && s.state() == CameraScreen::State::Starting; ++i)
                 QTest::qWait(20); // however loaded the machine is
         },
         "Camera Unavailable\nThe camera did not respond.", CameraScreen::State::Failed},
        {"photo fails",
         [](CameraHarness& ch, CameraScreen& s) {
             ch.goLive();
             s.takePhoto();
             ch.camera()->sendCaptureFailed("Out of memory");
         },
         "The photo could not be taken. Out of memory", CameraScreen::State::Live},
        {"photo comes back empty",
         [](CameraHarness& ch, CameraScreen& s) {
             ch.goLive();
             s.takePhoto();
             ch.camera()->sendCaptured(QImage());
         },
         "The photo could not be taken.", CameraScreen::State::Live},
    };
    // Each case gets a fresh harness. The shutter must be enabled only when Live, Cancel must
    // always be enabled, nothing may be added to the stack, and the screen must stay open.
    for (const Case& c : cases) {
        CameraHarness ch(kPhone);
        const auto before = ch.ih.h->stack();
        CameraScreen* screen = ch.openCamera();
        ASSERT_NE(screen, nullptr) << c.name;
        c.act(ch, *screen);
        EXPECT_EQ(screen->message(), c.message) << c.name;
        EXPECT_EQ(screen->state(), c.state) << c.name;
        EXPECT_EQ(screen->shutterButton()->isEnabled(), c.state == CameraScreen::State::Live) << c.name;
        EXPECT_TRUE(screen->cancelButton()->isEnabled()) << c.name;
        EXPECT_EQ(ch.ih.h->stack(), before) << c.name;
        EXPECT_EQ(CameraHarness::screen(), screen) << c.name << ": the screen stays to explain";
    }
}

// After a failed photo the shutter works again and the next photo is placed.
TEST(CameraImport, SecondTryAfterAFailedPhoto) {
    CameraHarness ch(kPhone);
    CameraScreen* screen = ch.openCamera();
    ASSERT_NE(screen, nullptr);
    ch.goLive();
    // Space asks for a photo just as the shutter does, so one key press and one click make two
    // capture requests.
    QTest::keyClick(screen, Qt::Key_Space);
    ch.camera()->sendCaptureFailed("Busy");
    QTest::mouseClick(screen->shutterButton(), Qt::LeftButton);
    EXPECT_EQ(ch.camera()->captureRequests, 2);
    EXPECT_EQ(screen->message(), "") << "the old failure goes with the new try";
    ch.camera()->sendCaptured(twoColourPhoto());
    QApplication::processEvents();
    EXPECT_EQ(ch.ih.lastAlertTitle(), "Import");
}

// The camera went away between the menu and the screen: an alert, no screen.
TEST(CameraImport, CameraGoneBeforeTheScreenOpens) {
    CameraHarness ch(kTablet);
    ch.ih.canvas().showImportPrompt();
    // The camera disappears after the menu was built but before it is answered, so choosing the
    // camera must show an alert instead of the screen.
    ch.devices->present = false;
    const auto before = ch.ih.h->stack();
    ch.ih.answer(kFromCamera);
    EXPECT_EQ(CameraHarness::screen(), nullptr);
    EXPECT_EQ(ch.ih.lastAlertTitle(), "No Camera");
    EXPECT_EQ(ch.ih.dialogs->shown().back().message, "No camera was found. Connect a camera and try again.");
    ch.ih.answer("OK");
    // Answering OK must not lead to any further prompt, and the stack must stay as it was.
    EXPECT_EQ(ch.ih.lastAlertTitle(), "No Camera") << "nothing more is asked";
    EXPECT_EQ(ch.ih.h->stack(), before);
}
