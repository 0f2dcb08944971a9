#include "effects/ui/PXStickerTool.h"
#include "effects/ui/PXTextTool.h"
#include "platform/DocumentsFolder.h"
#include "platform/UserDefaults.h"
#include "tests/effects_ui/EditorHarness.h"
#include "tests/support/ImageCompare.h"

#include <QtCore/QDir>
#include <QtGui/QPainter>
#include <QtWidgets/QPlainTextEdit>

namespace {
// Drags with whole-point positions; answers the movement made.
QPointF drag(QWidget* w, QPointF from, QPointF to) {
    const QPoint a = from.toPoint(), b = to.toPoint();
    QTest::mousePress(w, Qt::LeftButton, {}, a);
    QMouseEvent move(QEvent::MouseMove, QPointF(b), w->mapToGlobal(QPointF(b)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &move);
    QTest::mouseRelease(w, Qt::LeftButton, {}, b);
    return QPointF(b - a);
}
} // namespace

TEST_F(EditorTest, StickersArePlacedMovedTurnedAndDeletedThroughTheWorkingArea) {
    open(samplePicture(400, 300));
    auto* tool = openTool<PXStickerTool>("PXStickerTool");
    ASSERT_NE(tool, nullptr);
    ASSERT_GE(tool->cells().size(), 30u) << "the sticker catalogue comes first";
    EXPECT_TRUE(tool->cells().front()->property("filePath").toString().contains("stickers"));
    PXOverlayView* area = tool->workingView();
    EXPECT_EQ(area->geometry(), editor_->imageViewFrameInEditor());

    tool->tappedStickerPanel(tool->cells()[0]);
    ASSERT_EQ(area->items().size(), 1u);
    const PXOverlayItem placed = area->items()[0];
    const QSizeF work = area->size(), pic = placed.picture.size();
    EXPECT_DOUBLE_EQ(placed.scale, std::min(0.5 * work.width() / (pic.width() + 32),
                                            0.5 * work.height() / (pic.height() + 32)));
    EXPECT_EQ(placed.center, QPointF(work.width() / 2, work.height() / 2));
    EXPECT_EQ(area->activeIndex(), 0);

    // dragged by its picture
    const QPointF moved = drag(area, placed.center, placed.center + QPointF(30, 10));
    EXPECT_EQ(area->items()[0].center, placed.center + moved);
    // the handle dragged to half its distance from the centre halves the scale...
    const QPointF c = area->items()[0].center;
    const QPointF h = area->handleCenter();
    drag(area, h, c + (h - c) / 2);
    EXPECT_NEAR(area->items()[0].scale, placed.scale / 2, placed.scale * 0.03); // whole-point mouse
    // ...and never goes below 0.2
    drag(area, area->handleCenter(), c + QPointF(0.5, 0.5));
    EXPECT_NEAR(area->items()[0].scale, 0.2, 1e-9);

    // two more: deleting the middle one of three makes the one above it active
    tool->tappedStickerPanel(tool->cells()[1]);
    tool->tappedStickerPanel(tool->cells()[2]);
    area->setActive(1); // it comes to the front (index 2); delete it with its button
    QTest::mouseClick(area, Qt::LeftButton, {}, area->deleteCenter().toPoint());
    EXPECT_EQ(area->items().size(), 2u);
    EXPECT_EQ(area->activeIndex(), 1) << "the nearest below";
    area->deleteActive();
    area->deleteActive();
    EXPECT_EQ(area->activeIndex(), -1);
    // "OK" with no sticker gives the picture back unchanged
    const Image before = editor_->originalImage();
    ok();
    EXPECT_TRUE(editor_->originalImage().pixelsEqual(before));
}

TEST_F(EditorTest, TextItemsEditMoveTurnAndCommitAtFullSize) {
    auto& d = UserDefaults::standard();
    QImage white(400, 300, QImage::Format_ARGB32_Premultiplied);
    white.fill(Qt::white);
    open(Image(white));
    auto* tool = openTool<PXTextTool>("PXTextTool");
    ASSERT_NE(tool, nullptr);
    const auto cells = tool->cells();
    ASSERT_EQ(cells.size(), 7u);
    // without an item only "New" works and the panel is hidden
    for (std::size_t i = 1; i < cells.size(); ++i)
        EXPECT_FALSE(cells[i]->isEnabled());
    EXPECT_FALSE(tool->settingView()->isVisible());

    tool->tappedMenu(cells[PXTextTool::New]);
    ASSERT_NE(tool->selectedTextView(), nullptr);
    EXPECT_TRUE(d.boolForKey("ShowingKeyboard"));
    EXPECT_TRUE(tool->settingView()->isVisible());
    EXPECT_EQ(tool->settingView()->page(), 0);
    for (auto* c : cells)
        EXPECT_TRUE(c->isEnabled());
    QTest::keyClicks(tool->settingView()->textView(), "Hi");
    EXPECT_EQ(tool->selectedTextView()->text, "Hi");
    // Escape ends typing; the tool stays open
    QTest::keyClick(tool->settingView()->textView(), Qt::Key_Escape);
    EXPECT_FALSE(d.boolForKey("ShowingKeyboard"));
    EXPECT_NE(editor_->currentTool(), nullptr);

    // colour, alignment and font reach the item
    tool->settingView()->didChangeFillColor(QColor(200, 0, 0));
    tool->tappedMenu(cells[PXTextTool::AlignRight]);
    EXPECT_TRUE(tool->selectedTextView()->alignment & Qt::AlignRight);
    EXPECT_TRUE(cells[PXTextTool::AlignRight]->isSelected());
    tool->settingView()->didChangeFont("DejaVu Sans");
    const PXOverlayItem item = *tool->selectedTextView();
    const QSizeF work = tool->workingView()->size();
    EXPECT_LE(item.contentSize().width() * item.scale, work.width() * 0.8 + 1e-6);

    // moved by a drag, turned by the handle
    PXOverlayView* area = tool->workingView();
    const QPointF moved = drag(area, item.center, item.center + QPointF(-20, 15));
    EXPECT_EQ(area->items()[0].center, item.center + moved);
    const QPointF c = area->items()[0].center;
    const QPointF h = area->handleCenter();
    const QPointF turned = c + QPointF(-(h - c).y(), (h - c).x()); // a quarter turn, same distance
    drag(area, h, turned);
    EXPECT_NEAR(area->items()[0].arg, M_PI / 2, 0.03); // whole-point mouse
    EXPECT_NEAR(area->items()[0].scale, item.scale, item.scale * 0.03);

    // "OK" draws it at the picture's full size: red pixels there, none of the chrome
    const PXOverlayItem final = area->items()[0];
    ok();
    EXPECT_EQ(editor_->currentTool(), nullptr);
    const Image out = editor_->originalImage();
    ASSERT_EQ(out.pixelSize(), QSize(400, 300));
    const Image expected = PXOverlay::render(Image(white), {final}, work);
    EXPECT_TRUE(out.pixelsEqual(expected));
    int red = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            red += pixelAt(out, x, y) == QColor(200, 0, 0);
    EXPECT_GT(red, 20);
}

TEST_F(EditorTest, DeletingTheOnlyTextLeavesNoActiveItem) {
    open();
    auto* tool = openTool<PXTextTool>("PXTextTool");
    ASSERT_NE(tool, nullptr);
    tool->addNewText();
    tool->workingView()->deleteActive();
    EXPECT_EQ(tool->selectedTextView(), nullptr);
    EXPECT_FALSE(tool->settingView()->isVisible());
    EXPECT_FALSE(tool->cells()[PXTextTool::Text]->isEnabled());
    EXPECT_TRUE(tool->cells()[PXTextTool::New]->isEnabled());
}

// Simple mode's design and frame come decoded with the editor (the canvas made them off the
// window's thread): the tools show those, read no file on the window's thread, and place new
// items in the frame's hole.
TEST_F(EditorTest, SimpleModeToolsShowTheBackdropTheyAreGivenAndReadNoFile) {
    auto& d = UserDefaults::standard();
    // stale files of another design: not to be shown
    QDir().mkpath(DocumentsFolder::path());
    QImage stale(400, 300, QImage::Format_ARGB32_Premultiplied);
    stale.fill(Qt::red);
    ASSERT_TRUE(stale.save(QDir(DocumentsFolder::path()).filePath("flatImage.png")));
    ASSERT_TRUE(stale.save(QDir(DocumentsFolder::path()).filePath("Border.png")));

    QImage design(400, 300, QImage::Format_ARGB32_Premultiplied);
    design.fill(Qt::green);
    QImage frame(200, 150, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::black);
    {
        QPainter p(&frame);
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.fillRect(QRect(100, 50, 80, 60), Qt::transparent); // the canvas shows this part
    }
    QImage blank(400, 300, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::transparent);

    for (bool text : {false, true}) {
        SCOPED_TRACE(text ? "text" : "stickers");
        d.setBool("openSimpleScreen", true);
        d.setBool("txtToolBarAction", true);
        d.setBool("openTxtScreen", text);
        open(Image(blank), PXEditorBackdrop{Image(design), Image(frame)});
        ASSERT_TRUE(editor_->currentTool());
        ASSERT_EQ(editor_->currentTool()->toolInfo()->toolName, text ? "PXTextTool" : "PXStickerTool");
        PXOverlayView* area = text ? dynamic_cast<PXTextTool*>(editor_->currentTool())->workingView()
                                   : dynamic_cast<PXStickerTool*>(editor_->currentTool())->workingView();
        ASSERT_NE(area, nullptr);
        const Image shown = area->backdrop();
        ASSERT_FALSE(shown.isNull());
        EXPECT_EQ(pixelAt(shown, 10, 10), QColor(Qt::green));

        const QSizeF work = area->size();
        const QRectF hole(work.width() * 0.5, work.height() / 3, work.width() * 0.4, work.height() * 0.4);
        if (text) {
            dynamic_cast<PXTextTool*>(editor_->currentTool())->addNewText();
        } else {
            auto* stickers = dynamic_cast<PXStickerTool*>(editor_->currentTool());
            ASSERT_FALSE(stickers->cells().empty());
            stickers->tappedStickerPanel(stickers->cells()[0]);
        }
        ASSERT_EQ(area->items().size(), 1u);
        EXPECT_TRUE(hole.adjusted(-2, -2, 2, 2).contains(area->items()[0].center))
            << "placed in the frame's hole, not in the middle of the picture";
        EXPECT_NEAR(area->items()[0].center.x(), hole.center().x(), 2);
        editor_.reset();
        settle(50);
    }
}
