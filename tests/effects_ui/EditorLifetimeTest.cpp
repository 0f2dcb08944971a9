// The editor's tools and their views end cleanly: a view that slides away
// after its tool closed reaches no tool, "OK" takes the tool's input until its
// result is in, and "Back" during a slow "OK" leaves nothing stuck.
#include "effects/FilterService.h"
#include "effects/PXFilterBase.h"
#include "effects/ui/PXFilterTool.h"
#include "effects/ui/PXResizeTool.h"
#include "effects/ui/PXStickerTool.h"
#include "tests/effects_ui/EditorHarness.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <set>

namespace {

const char* const kToolTypes[] = {"PXToneCurveTool", "PXBlurTool",   "PXFilterTool",  "PXEffectTool",
                                  "PXAdjustmentTool", "PXResizeTool", "PXStickerTool", "PXTextTool"};

std::set<QWidget*> descendants(QWidget& root) {
    const auto all = root.findChildren<QWidget*>();
    return {all.begin(), all.end()};
}

// A press, a move and a release at the centre, then a space and a digit,
// sent straight to the widget, past any routing that would skip it. (No
// Return or Escape: unanswered keys climb to the editor, where they mean
// "Done" and "Cancel".)
void poke(const QPointer<QWidget>& w) {
    const QPointF c = w ? QPointF(w->width() / 2.0, w->height() / 2.0) : QPointF();
    auto mouse = [&](QEvent::Type type, Qt::MouseButtons buttons) {
        if (!w)
            return;
        QMouseEvent e(type, c, w->mapToGlobal(c), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    mouse(QEvent::MouseButtonPress, Qt::LeftButton);
    mouse(QEvent::MouseMove, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, Qt::NoButton);
    for (auto [key, text] : {std::pair{Qt::Key_Space, " "}, {Qt::Key_7, "7"}}) {
        if (!w)
            return;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString::fromLatin1(text));
        QApplication::sendEvent(w, &press);
        if (!w)
            return;
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString::fromLatin1(text));
        QApplication::sendEvent(w, &release);
    }
}

PXToolbarMenuItem* firstFilterBesidesNone(PXFilterTool* tool, int skip = 0) {
    for (auto* c : tool->cells())
        if (c->toolInfo() && c->toolInfo()->toolName != QLatin1String("PXFilterBase") && skip-- == 0)
            return c;
    return nullptr;
}

} // namespace

// Every tool, left with "Back" and with "OK": while its strips and panels
// slide away, clicks and keys on every one of its views change nothing. The
// sanitizer build shows any that reaches the closed tool.
TEST_F(EditorTest, ClicksDuringEverySlideOutReachNoClosedTool) {
    open();
    for (const char* type : kToolTypes)
        for (const bool commit : {false, true}) {
            SCOPED_TRACE(std::string(type) + (commit ? " OK" : " Back"));
            const std::set<QWidget*> before = descendants(*editor_);
            editor_->tappedMenuView(menuCell(type));
            settle(200);
            ASSERT_NE(editor_->currentTool(), nullptr);
            std::vector<QPointer<QWidget>> views;
            for (QWidget* w : descendants(*editor_))
                if (!before.count(w))
                    views.emplace_back(w);
            ASSERT_FALSE(views.empty());

            if (commit)
                ok();
            else
                editor_->pushedCancelBtn();
            ASSERT_EQ(editor_->currentTool(), nullptr);
            const Image committed = editor_->originalImage();
            QElapsedTimer t;
            t.start();
            while (t.elapsed() < 500) {
                for (const QPointer<QWidget>& v : views)
                    poke(v);
                settle(20);
            }
            EXPECT_EQ(editor_->currentTool(), nullptr);
            EXPECT_TRUE(editor_->originalImage().pixelsEqual(committed));
            EXPECT_TRUE(editor_->imageView()->image().pixelsEqual(committed)) << "a preview landed";
            EXPECT_FALSE(editor_->isDismissed());
            for (const QPointer<QWidget>& v : views)
                EXPECT_TRUE(v.isNull()) << "a view of the closed tool stayed: "
                                        << v->metaObject()->className();
        }
}

TEST_F(EditorTest, EscapeDuringASlowOkGoesBackAndTheNextOkWorks) {
    const Image pic = samplePicture();
    open(pic);
    auto* tool = openTool<PXFilterTool>("PXFilterTool");
    ASSERT_TRUE(tool);
    tool->tappedFilterPanel(firstFilterBesidesNone(tool));
    settle(200);
    editor_->pushedDoneBtn(); // its result comes from background work
    EXPECT_TRUE(editor_->isBusy());
    QTest::keyClick(editor_.get(), Qt::Key_Escape);
    EXPECT_EQ(editor_->currentTool(), nullptr);
    EXPECT_FALSE(editor_->isBusy());
    settle(300); // the late result is dropped
    EXPECT_FALSE(editor_->isBusy());
    EXPECT_TRUE(editor_->originalImage().pixelsEqual(pic));
    EXPECT_TRUE(editor_->imageView()->image().pixelsEqual(pic));

    tool = openTool<PXFilterTool>("PXFilterTool");
    ASSERT_TRUE(tool);
    PXToolbarMenuItem* cell = firstFilterBesidesNone(tool, 1);
    tool->tappedFilterPanel(cell);
    ok();
    EXPECT_EQ(editor_->currentTool(), nullptr);
    EXPECT_FALSE(editor_->isBusy());
    EXPECT_TRUE(editor_->originalImage().pixelsEqual(PXFilterBase::filteredImageWithToolInfo(pic, *cell->toolInfo())));
}

// A filter picked or a sticker added while "OK" computes would be shown but
// not committed: the tool's controls take no input until the result is in.
TEST_F(EditorTest, ToolControlsTakeNoInputWhileOkComputes) {
    const Image pic = samplePicture();
    open(pic);
    auto* filters = openTool<PXFilterTool>("PXFilterTool");
    ASSERT_TRUE(filters);
    PXToolbarMenuItem* first = firstFilterBesidesNone(filters);
    PXToolbarMenuItem* second = firstFilterBesidesNone(filters, 1);
    QTest::mouseClick(first, Qt::LeftButton);
    settle(200);
    editor_->pushedDoneBtn();
    QTest::mouseClick(second, Qt::LeftButton);
    EXPECT_FALSE(second->isSelected());
    EXPECT_TRUE(first->isSelected());
    const Image expected = PXFilterBase::filteredImageWithToolInfo(pic, *first->toolInfo());
    for (int i = 0; i < 200 && editor_->currentTool(); ++i)
        settle(10);
    settle(300);
    EXPECT_TRUE(editor_->originalImage().pixelsEqual(expected));
    EXPECT_TRUE(editor_->imageView()->image().pixelsEqual(expected));

    auto* stickers = openTool<PXStickerTool>("PXStickerTool");
    ASSERT_TRUE(stickers);
    editor_->pushedDoneBtn();
    QTest::mouseClick(stickers->cells().front(), Qt::LeftButton);
    EXPECT_TRUE(stickers->workingView()->items().empty());
    for (int i = 0; i < 200 && editor_->currentTool(); ++i)
        settle(10);
    EXPECT_EQ(editor_->currentTool(), nullptr);
    EXPECT_TRUE(editor_->originalImage().pixelsEqual(expected));

    // a tool whose "OK" is refused stays open and gets its input back
    auto* size = openTool<PXResizeTool>("PXResizeTool");
    ASSERT_TRUE(size);
    size->resizePanel()->fieldW()->setFocus();
    size->resizePanel()->fieldW()->selectAll();
    QTest::keyClick(size->resizePanel()->fieldW(), Qt::Key_Backspace);
    editor_->pushedDoneBtn();
    settle(50);
    ASSERT_EQ(editor_->currentTool(), size);
    dialogs_->answerAlert("OK");
    QTest::mouseClick(size->cells().front(), Qt::LeftButton);
    EXPECT_EQ(size->resizePanel()->fieldW()->text(),
              QString::number(size->cells().front()->property("presetSize").toDouble()));
}
