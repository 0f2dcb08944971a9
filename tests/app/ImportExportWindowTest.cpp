/*
 * Tests that a picture reaches the canvas by a dropped file, by a paste and from the premade
 * picker, and that each way ends at the same "Import" question. Each test swaps in scripted
 * dialogs, reads the titles of what was shown and answers by button title. After an answer,
 * MainQueue::drain runs the queued work before the layers are checked.
 */
#include "app/CanvasWindow.h"
#include "canvas/WBDrawingViewController.h"
#include "layers_io/DesktopServices.h"
#include "layers_io/ui/PremadePickerWidget.h"
#include "platform/Dialogs.h"
#include "platform/Queues.h"
#include "platform/Screen.h"
#include "platform/ui/CanvasWidget.h"
#include "tests/support/TestEnv.h"

#include <QtCore/QMimeData>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <QtGui/QAction>
#include <QtGui/QClipboard>
#include <QtGui/QDropEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

namespace {

// Scripted dialogs for one test, restored afterwards.
struct ScriptedUi {
    // The raw pointer is kept before ownership moves into Dialogs. It stays usable only while this
    // object lives, because the destructor clears the shared dialogs.
    ScriptedUi() {
        auto d = std::make_unique<ScriptedDialogs>();
        dialogs = d.get();
        Dialogs::setShared(std::move(d));
    }
    ~ScriptedUi() { Dialogs::setShared(nullptr); }
    ScriptedDialogs* dialogs;
};

// Counts every pixel whose alpha is above zero. The tests use it to see that something was drawn,
// not to compare exact pictures.
int opaquePixels(const Image& image) {
    int n = 0;
    const QImage& q = image.qimage();
    for (int y = 0; y < q.height(); ++y)
        for (int x = 0; x < q.width(); ++x)
            n += qAlpha(q.pixel(x, y)) > 0;
    return n;
}

// Drops the mime data on the widget the way a drag from a file manager does.
bool dropOn(QWidget* w, QMimeData* mime) {
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &enter);
    // A widget that refuses the drag enter never gets the drop, just as with a real drag, so the
    // drop is not sent.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &drop);
    return drop.isAccepted();
}

} // namespace

// A picture file dropped on the canvas comes in like a picked photo; a
// file that is no picture gives an alert and changes nothing.
TEST(ImportWindow, DroppedFileIsImported) {
    TestEnv env;
    ScriptedUi ui;
    QTemporaryDir dir;
    QImage photo(40, 30, QImage::Format_ARGB32);
    photo.fill(Qt::red);
    ASSERT_TRUE(photo.save(dir.filePath("photo.png")));
    // The file has a picture's suffix but holds text, so only the failed decode can turn it away.
    QFile bad(dir.filePath("notes.png"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("plain text");
    bad.close();

    CanvasWindow window(QSizeF(1024, 768));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto& c = window.controller();

    QMimeData badMime;
    badMime.setUrls({QUrl::fromLocalFile(dir.filePath("notes.png"))});
    // The canvas takes the drop by its file URL, so the drop counts as accepted even though the
    // import then fails with an alert.
    EXPECT_TRUE(dropOn(&window.canvas(), &badMime));
    ASSERT_FALSE(ui.dialogs->shown().empty());
    EXPECT_EQ(ui.dialogs->shown().back().title, "Cannot Import Picture");
    // One layer, as before the drop: the failed import added none.
    EXPECT_EQ(c.layers.size(), 1u);
    // The alert is answered so that the next drop starts with no question open.
    ui.dialogs->answerAlert("OK");

    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(dir.filePath("photo.png"))});
    EXPECT_TRUE(dropOn(&window.canvas(), &mime));
    EXPECT_EQ(ui.dialogs->shown().back().title, "Import");
    ASSERT_TRUE(ui.dialogs->answerAlert("Full Size"));
    // The layer is added only after the answer, by work queued on the main queue.
    MainQueue::drain();
    // The import adds one layer to the one the window starts with, so two are expected.
    ASSERT_EQ(c.layers.size(), 2u);
    EXPECT_EQ(c.layers[0]->layerName, "Design Layer #1");
    EXPECT_GT(opaquePixels(c.activeImageView()->image()), 1000);

    // Text is not a picture: the canvas does not take it.
    QMimeData text;
    text.setText("hello");
    // Plain text carries no file URL and no image, so the drag enter is refused and dropOn returns
    // false at that step.
    EXPECT_FALSE(dropOn(&window.canvas(), &text));
    MainQueue::drain();
}

// Ctrl+V with a picture on the clipboard imports it.
TEST(ImportWindow, PastedPictureIsImported) {
    TestEnv env;
    ScriptedUi ui;
    CanvasWindow window(QSizeF(1024, 768));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    window.canvas().setFocus();
    QImage picture(64, 48, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    QApplication::clipboard()->setImage(picture);
    // Some test platforms keep no clipboard, and there the image comes back null.
    if (QApplication::clipboard()->image().isNull())
        GTEST_SKIP() << "this platform has no clipboard";
    // The window was activated and the canvas focused first, so the shortcut goes to the canvas.
    QTest::keyClick(&window.canvas(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_FALSE(ui.dialogs->shown().empty()) << "the paste shortcut reached no import";
    EXPECT_EQ(ui.dialogs->shown().back().title, "Import");
    ASSERT_TRUE(ui.dialogs->answerAlert("Full Size Aspect Fit"));
    MainQueue::drain();
    auto& c = window.controller();
    ASSERT_EQ(c.layers.size(), 2u);
    // A pasted picture is expected under this name, spelled exactly as the code spells it, and not
    // under the name a dropped file gets.
    EXPECT_EQ(c.layers[0]->layerName, "Premaid Design Layer #1");
    EXPECT_GT(opaquePixels(c.activeImageView()->image()), 1000);
}

// The picker lays its grid out for the device and a click on a design
// reports the pick and closes; the canvas then asks how to place it.
TEST(PremadePickerWindow, GridAndPickOnPhoneAndTablet) {
    // For each device, item3 is the exact frame expected for the button at index 3 of the grid.
    struct Case {
        bool pad;
        QSizeF screen;
        QRect item3;
    } cases[] = {{false, QSizeF(375, 667), QRect(199, 183, 155, 155)},
                 {true, QSizeF(1024, 768), QRect(173, 163, 135, 135)}};
    for (const Case& c : cases) {
        TestEnv env;
        ScriptedUi ui;
        // The idiom and size are set before the controller and picker are built, and each of them
        // also gets the size directly.
        Screen::setIdiom(c.pad ? Screen::Idiom::Pad : Screen::Idiom::Phone);
        Screen::setSize(c.screen);
        WBDrawingViewController canvas(c.screen);
        canvas.viewDidLoad();
        Button_ExampleViewController model;
        model.loadView();
        // The canvas acts as delegate, so a pick ends at the canvas's Import question.
        model.delegate = &canvas;
        PremadePickerWidget picker(model, c.pad, c.screen);
        bool closed = false;
        picker.onClose = [&] { closed = true; };
        picker.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
        QWidget* b3 = picker.buttonForIndex(3);
        ASSERT_NE(b3, nullptr);
        EXPECT_EQ(b3->geometry(), c.item3);
        EXPECT_EQ(b3->property("tag").toInt(), 13);
        EXPECT_NE(static_cast<QToolButton*>(b3)->icon().isNull(), true) << "the preview is shown";
        QTest::mouseClick(b3, Qt::LeftButton);
        EXPECT_EQ(model.imageName, "A4.jpg");
        EXPECT_TRUE(closed);
        ASSERT_FALSE(ui.dialogs->shown().empty());
        EXPECT_EQ(ui.dialogs->shown().back().title, "Import");
        ui.dialogs->answerAlert("Trace Size");
        // "Trace Size" makes the canvas send the photo to its tracing destination.
        EXPECT_TRUE(canvas.tracingPhotoDestination());
        MainQueue::drain();
    }
    // Leaves the idiom on Pad once both cases have run.
    Screen::setIdiom(Screen::Idiom::Pad);
}
