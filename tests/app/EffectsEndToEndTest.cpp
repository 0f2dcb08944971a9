/*
 * Drives one canvas window through a whole effects session, the way a user would. It paints a
 * design, inverts it in the effects editor on the active layer, adds a text and a sticker through
 * their toolbar buttons, types a custom size into the resize tool and exports through scripted
 * desktop services. Each step waits for the editor to leave the window before the next one starts.
 * The editor is looked up afresh as a child of the window each time, and the layer count is
 * checked as it grows from 1 to 3 to 5. The scripted dialogs and desktop services are installed as
 * the shared instances and cleared again at the end.
 */
#include "app/CanvasWindow.h"
#include "canvas/WBDrawingViewController.h"
#include "document/DrawingSnapshot.h"
#include "effects/ui/PXFilterTool.h"
#include "effects/ui/PXImageEditor.h"
#include "effects/ui/PXResizeTool.h"
#include "effects/ui/PXStickerTool.h"
#include "effects/ui/PXTextTool.h"
#include "layers_io/DesktopServices.h"
#include "layers_io/ExportImage.h"
#include "platform/Dialogs.h"
#include "platform/ImageView.h"
#include "platform/Queues.h"
#include "platform/Scheduler.h"
#include "platform/UserDefaults.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/TestEnv.h"

#include <QtCore/QElapsedTimer>
#include <QtGui/QAction>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <gtest/gtest.h>

namespace {

// Lets timers, animations and queued work run until `done` holds (or a few seconds pass).
template <class F> bool waitFor(F done, int ms = 4000) {
    // Polls `done`, draining the main queue and then letting Qt run events and timers for 10 ms
    // per round. It returns false if `done` still fails when the time is up, and callers wrap it
    // in ASSERT_TRUE.
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) {
        MainQueue::drain();
        QTest::qWait(10);
    }
    // One last drain after the loop, so that work queued by the very step that made `done` true
    // has also run before the caller checks any state.
    MainQueue::drain();
    return done();
}

// Returns the first menu item whose tool info names the given tool type, skipping items that have
// no tool info. It returns nullptr when no item matches, and the caller's wait for that tool then
// times out.
PXToolbarMenuItem* menuCell(PXImageEditorViewController* editor, const QString& type) {
    for (auto* c : editor->menuItems())
        if (c->toolInfo() && c->toolInfo()->toolName == type)
            return c;
    return nullptr;
}

// How many pixels of an image are not fully transparent.
int inked(const Image& image) {
    // Samples every second pixel in each direction, so the count is about a quarter of the inked
    // area: a fully opaque 100×100 image gives 50×50 = 2500.
    int n = 0;
    const QImage& img = image.qimage();
    for (int y = 0; y < img.height(); y += 2)
        for (int x = 0; x < img.width(); x += 2)
            n += qAlpha(img.pixel(x, y)) > 0;
    return n;
}

} // namespace

// Open a design, filter its active layer, add a text and a sticker in simple mode, choose a
// size and export: the file has that size and shows the whole design with all of it.
TEST(EffectsEndToEnd, FilterTextStickerSizeAndExport) {
    TestEnv env;
    auto* dialogs = new ScriptedDialogs;
    Dialogs::setShared(std::unique_ptr<Dialogs>(dialogs));
    auto services = std::make_unique<ScriptedDesktopServices>();
    // The raw pointer is kept so the test can set paths on the services after ownership moves to
    // DesktopServices. It stays valid until setShared(nullptr) at the end.
    ScriptedDesktopServices* files = services.get();
    files->documents = env.documents();
    files->pictures = env.documents() + "/../Pictures";
    DesktopServices::setShared(std::move(services));
    UserDefaults::standard().setBool("downloaded", true);

    CanvasWindow window(QSizeF(1024, 768));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto& c = window.controller();
    // Returns the window's editor or null. It serves both as a wait condition and as a way to
    // fetch the current editor, which is a different object each time a button opens one.
    auto editorOpen = [&] { return window.findChild<PXImageEditorViewController*>(); };

    // the design: the active layer white with a red square
    const FlattenGeometry g = c.flattenGeometry();
    // The image has the container size times the scale in pixels, and the device pixel ratio then
    // brings its logical size back to the container size: a 500×400 container at scale 2 gives
    // 1000×800 pixels.
    QImage design(QSize(int(g.containerSize.width() * g.scale), int(g.containerSize.height() * g.scale)),
                  QImage::Format_ARGB32_Premultiplied);
    design.fill(Qt::white);
    // The square covers pixels 400–599 by 350–549. Pixel (450, 400) therefore lies inside it and
    // (10, 10) on the white ground; after the invert these are expected to be cyan and black.
    QPainter(&design).fillRect(QRect(400, 350, 200, 200), Qt::red);
    design.setDevicePixelRatio(g.scale);
    c.activeImageView()->setImage(Image(design));

    // 1. a filter on the active layer
    UserDefaults::standard().setBool("LayerEfx", true);
    window.findChild<QAction*>("efxButton")->trigger();
    ASSERT_TRUE(waitFor(editorOpen));
    PXImageEditorViewController* editor = editorOpen();
    editor->tappedMenuView(menuCell(editor, "PXFilterTool"));
    ASSERT_TRUE(waitFor([&] { return dynamic_cast<PXFilterTool*>(editor->currentTool()); }));
    auto* filter = dynamic_cast<PXFilterTool*>(editor->currentTool());
    for (auto* cell : filter->cells())
        if (cell->toolInfo()->title == "Invert")
            filter->tappedFilterPanel(cell);
    // Done closes the filter tool, which the wait sees as currentTool() becoming null. Finish then
    // closes the editor and applies the result to the layer.
    editor->pushedDoneBtn();
    ASSERT_TRUE(waitFor([&] { return !editor->currentTool(); }));
    editor->pushedFinishBtn();
    ASSERT_TRUE(waitFor([&] { return !editorOpen(); }));
    ASSERT_EQ(c.layers.size(), 1u) << "the layer target adds no layer";
    EXPECT_EQ(pixelAt(c.activeImageView()->image(), 450, 400), QColor(0, 255, 255));
    EXPECT_EQ(pixelAt(c.activeImageView()->image(), 10, 10), QColor(0, 0, 0));

    // 2. a text in simple mode
    window.findChild<QAction*>("TxtButton")->trigger();
    // Moves the scheduler's clock on by 0.1 so that work the text button scheduled can run. The
    // wait then needs both an editor and its tool.
    Scheduler::shared().advance(0.1);
    ASSERT_TRUE(waitFor([&] { return editorOpen() && editorOpen()->currentTool(); }));
    editor = editorOpen();
    auto* text = dynamic_cast<PXTextTool*>(editor->currentTool());
    ASSERT_NE(text, nullptr);
    // A text box must exist before typing, because the keys go to the settings view's text field
    // and are checked on the selected text view.
    text->addNewText();
    QTest::keyClicks(text->settingView()->textView(), "Poster");
    EXPECT_EQ(text->selectedTextView()->text, "Poster");
    editor->pushedDoneBtn(); // the first "OK" only ends the typing
    EXPECT_NE(editor->currentTool(), nullptr);
    editor->pushedDoneBtn();
    ASSERT_TRUE(waitFor([&] { return !editorOpen(); }));
    ASSERT_EQ(c.layers.size(), 3u) << "two new layers; the text in the upper one";
    // More than 50 sampled pixels with ink show that the active (upper) layer received the
    // rendered text.
    EXPECT_GT(inked(c.activeImageView()->image()), 50);

    // 3. a sticker in simple mode
    window.findChild<QAction*>("iconsButton")->trigger();
    Scheduler::shared().advance(0.1);
    ASSERT_TRUE(waitFor([&] { return editorOpen() && editorOpen()->currentTool(); }));
    editor = editorOpen();
    auto* stickers = dynamic_cast<PXStickerTool*>(editor->currentTool());
    ASSERT_NE(stickers, nullptr);
    ASSERT_FALSE(stickers->cells().empty());
    stickers->tappedStickerPanel(stickers->cells().front());
    editor->pushedDoneBtn();
    ASSERT_TRUE(waitFor([&] { return !editorOpen(); }));
    // The sticker also adds two layers, just as the text did, so the count goes from 3 to 5.
    ASSERT_EQ(c.layers.size(), 5u);
    EXPECT_GT(inked(c.activeImageView()->image()), 50);

    // 4. a custom size, typed with the chain off
    window.findChild<QAction*>("efxButton")->trigger();
    ASSERT_TRUE(waitFor(editorOpen));
    editor = editorOpen();
    editor->tappedMenuView(menuCell(editor, "PXResizeTool"));
    ASSERT_TRUE(waitFor([&] { return dynamic_cast<PXResizeTool*>(editor->currentTool()); }));
    auto* panel = dynamic_cast<PXResizeTool*>(editor->currentTool())->resizePanel();
    // Turns the chain off so that typing the width does not rewrite the height. The wanted size is
    // then entered field by field.
    QTest::mouseClick(panel->chainBtn(), Qt::LeftButton);
    const QRect visible = g.cropPixels;
    // Half of the visible crop rectangle in each direction: a 900×700 crop gives 450×350.
    const QSize wanted(visible.width() / 2, visible.height() / 2);
    for (auto [field, value] :
         {std::pair{panel->fieldW(), wanted.width()}, {panel->fieldH(), wanted.height()}}) {
        // Each field is focused, emptied by select-all and backspace, and then given the new
        // number as typed keys.
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, QString::number(value));
    }
    // Done applies the size and ends the tool, and Close then leaves the editor. The chosen size
    // is checked in the stored NewWidth and NewHeight values.
    editor->pushedDoneBtn();
    ASSERT_TRUE(waitFor([&] { return !editor->currentTool(); }));
    editor->pushedCloseBtn();
    ASSERT_TRUE(waitFor([&] { return !editorOpen(); }));
    EXPECT_EQ(UserDefaults::standard().doubleForKey("NewWidth"), wanted.width());
    EXPECT_EQ(UserDefaults::standard().doubleForKey("NewHeight"), wanted.height());

    // 5. the export
    files->savePath = env.documents() + "/../export.png";
    c.shareDrawingTapped();
    MainQueue::drain(); // made and written off the user-interface thread
    const QImage out(files->savePath);
    ASSERT_EQ(out.size(), wanted);
    // The expected picture is the flattened drawing scaled to the wanted size with the aspect flag
    // set. It is compared pixel for pixel with the written file after that file is converted to
    // the premultiplied format.
    const Image expected =
        ExportImage::imageWithImageScaledToSizeIsAspectRation(c.getFlattenedImageOfDrawing(), wanted, true);
    EXPECT_TRUE(Image(out.convertToFormat(QImage::Format_ARGB32_Premultiplied)).pixelsEqual(expected))
        << "the whole visible design, with the text and the sticker";
    // Clearing the shared instances keeps later tests from getting these scripted ones; `dialogs`
    // and `files` point at nothing after this.
    Dialogs::setShared(nullptr);
    DesktopServices::setShared(nullptr);
}
