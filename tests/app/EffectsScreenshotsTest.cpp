// Pictures of the canvas after each kind of effects finish, for a person to look
// at. Runs only when POSTERLY_SCREENSHOTS names a folder.
#include "app/CanvasWindow.h"
#include "canvas/WBDrawingViewController.h"
#include "document/DrawingSnapshot.h"
#include "effects/ImageUtility.h"
#include "effects/ui/PXImageEditor.h"
#include "effects/ui/PXStickerTool.h"
#include "effects/ui/PXTextTool.h"
#include "platform/DeviceProfile.h"
#include "platform/Dialogs.h"
#include "platform/ImageView.h"
#include "platform/Queues.h"
#include "platform/Resources.h"
#include "platform/Scheduler.h"
#include "platform/Screen.h"
#include "platform/UserDefaults.h"
#include "tests/support/TestEnv.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtGui/QAction>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QPlainTextEdit>
#include <gtest/gtest.h>

namespace {
// Same polling as in the end-to-end test, but with a 5 s limit and no extra drain after the loop.
template <class F> bool waitFor(F done, int ms = 5000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) {
        MainQueue::drain();
        QTest::qWait(10);
    }
    return done();
}
} // namespace

TEST(Screenshots, EffectsFinishes) {
    const QString out = qEnvironmentVariable("POSTERLY_SCREENSHOTS");
    if (out.isEmpty())
        GTEST_SKIP() << "set POSTERLY_SCREENSHOTS to a folder to take them";
    QDir().mkpath(out);
    // Each device gets its own test environment, dialogs and window, all torn down at the end of
    // the iteration.
    for (const char* device : {"tablet", "tall-phone"}) {
        TestEnv env;
        Dialogs::setShared(std::make_unique<ScriptedDialogs>());
        const auto profile = DeviceProfile::named(device);
        ASSERT_TRUE(profile);
        // The profile is made current before the window is built, so Screen::size() gives that
        // device's size.
        profile->makeCurrent();
        UserDefaults::standard().setBool("downloaded", true);
        CanvasWindow window(Screen::size());
        // boundedTo keeps the smaller value in each direction, so a large profile is capped at
        // 1500×950.
        window.resize(window.size().boundedTo(QSize(1500, 950)));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        auto& c = window.controller();
        auto editorOpen = [&] { return window.findChild<PXImageEditorViewController*>(); };
        // Waits 500 ms and drains so that animations settle before the grab. The file is named
        // canvas-<device>-<name>.png in the output folder. ASSERT_TRUE inside the lambda ends only
        // the lambda, so a failed save is recorded and the run goes on.
        auto shot = [&](const QString& name) {
            QTest::qWait(500);
            MainQueue::drain();
            ASSERT_TRUE(window.grab().save(QString("%1/canvas-%2-%3.png").arg(out, device, name)));
        };
        // a design: the sample photo over the layer area
        const FlattenGeometry g = c.flattenGeometry();
        // The photo is aspect-filled to the layer area in pixels, and the device pixel ratio then
        // sets its logical size to the container size.
        const Image photo = ImageUtility::fastImageWithContentsOfFile(Resources::pathFor("sample-photo.jpg"));
        QImage layer = ImageUtility::aspectFill(photo, g.containerSize * g.scale).qimage();
        layer.setDevicePixelRatio(g.scale);
        c.activeImageView()->setImage(Image(layer));

        // text in simple mode
        window.findChild<QAction*>("TxtButton")->trigger();
        Scheduler::shared().advance(0.1);
        ASSERT_TRUE(waitFor([&] { return editorOpen() && editorOpen()->currentTool(); }));
        auto* text = dynamic_cast<PXTextTool*>(editorOpen()->currentTool());
        ASSERT_NE(text, nullptr);
        text->addNewText();
        QTest::keyClicks(text->settingView()->textView(), "Open Air");
        // Return between the two words makes the text two lines long.
        QTest::keyClick(text->settingView()->textView(), Qt::Key_Return);
        QTest::keyClicks(text->settingView()->textView(), "Concert");
        // The fill, border colour and border width are set straight on the settings view rather
        // than through its controls.
        text->settingView()->didChangeFillColor(QColor(255, 214, 90));
        text->settingView()->didChangeBorderColor(QColor(40, 20, 60));
        text->settingView()->didChangeBorderWidth(0.15);
        // The pause lets the editor redraw the styled text before the picture of the editor is
        // taken.
        QTest::qWait(600);
        ASSERT_TRUE(window.grab().save(QString("%1/canvas-%2-simple-text-editor.png").arg(out, device)));
        // Done is pushed twice, as in the end-to-end test: the first ends the typing, the second
        // closes the tool and the editor.
        editorOpen()->pushedDoneBtn();
        editorOpen()->pushedDoneBtn();
        ASSERT_TRUE(waitFor([&] { return !editorOpen(); }));
        shot("after-simple-text");

        // stickers in simple mode
        window.findChild<QAction*>("iconsButton")->trigger();
        Scheduler::shared().advance(0.1);
        ASSERT_TRUE(waitFor([&] { return editorOpen() && editorOpen()->currentTool(); }));
        auto* stickers = dynamic_cast<PXStickerTool*>(editorOpen()->currentTool());
        ASSERT_NE(stickers, nullptr);
        // Picks the fourth sticker. The new item is the last one in the working view's list, which
        // is then moved by 60, 40 and scaled twice as large through its fields.
        stickers->tappedStickerPanel(stickers->cells()[3]);
        stickers->workingView()->items().back().center += QPointF(60, 40);
        stickers->workingView()->items().back().scale *= 2;
        QTest::qWait(600);
        ASSERT_TRUE(window.grab().save(QString("%1/canvas-%2-simple-icons-editor.png").arg(out, device)));
        editorOpen()->pushedDoneBtn();
        ASSERT_TRUE(waitFor([&] { return !editorOpen(); }));
        shot("after-simple-icons");

        // the effects button on the whole image, then on the layer
        UserDefaults::standard().setBool("LayerEfx", false);
        window.findChild<QAction*>("efxButton")->trigger();
        ASSERT_TRUE(waitFor(editorOpen));
        QTest::qWait(400);
        ASSERT_TRUE(window.grab().save(QString("%1/canvas-%2-effects-editor.png").arg(out, device)));
        editorOpen()->pushedFinishBtn();
        ASSERT_TRUE(waitFor([&] { return !editorOpen(); }));
        shot("after-image-target");
        window.findChild<QAction*>("efxButton")->trigger();
        ASSERT_TRUE(waitFor(editorOpen));
        // A QPointer becomes null when the first editor is deleted, which lets the wait tell when
        // the switch has replaced it.
        QPointer<PXImageEditorViewController> first = editorOpen();
        first->pushedSwitchBtn();
        ASSERT_TRUE(waitFor([&] { return !first && editorOpen(); }));
        editorOpen()->pushedFinishBtn();
        ASSERT_TRUE(waitFor([&] { return !editorOpen(); }));
        shot("after-layer-target");
        Dialogs::setShared(nullptr);
    }
    // Runs after all device profiles have been made current and sets the screen idiom to Pad.
    Screen::setIdiom(Screen::Idiom::Pad);
}
