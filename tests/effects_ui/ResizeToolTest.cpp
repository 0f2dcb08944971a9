#include "effects/ui/PXResizeTool.h"
#include "platform/UserDefaults.h"
#include "tests/effects_ui/EditorHarness.h"

#include <QtWidgets/QLineEdit>

namespace {
PXToolbarMenuItem* preset(PXResizeTool* tool, double size) {
    for (auto* c : tool->cells())
        if (c->property("presetSize").toDouble() == size)
            return c;
    return nullptr;
}
} // namespace

TEST_F(EditorTest, SizeToolPresetsFieldsAndTheKeysItKeeps) {
    auto& d = UserDefaults::standard();
    open(samplePicture(1000, 500));
    ASSERT_TRUE(menuCell("PXResizeTool"));
    EXPECT_TRUE(menuCell("PXResizeTool")->isEnabled());
    auto* tool = openTool<PXResizeTool>("PXResizeTool");
    ASSERT_NE(editor_->currentTool(), nullptr);
    ASSERT_NE(tool, nullptr);
    auto* panel = tool->resizePanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->fieldW()->text(), "1000");
    EXPECT_EQ(panel->fieldH()->text(), "500");
    ASSERT_EQ(tool->cells().size(), 9u);

    // a width preset with the chain on sets both sides
    tool->tappedResizePanel(preset(tool, 640));
    EXPECT_EQ(panel->fieldH()->text(), "320");
    // chain off, the switch on height: a preset changes only the height
    QTest::mouseClick(panel->chainBtn(), Qt::LeftButton);
    tool->pushedSwitchBtn();
    EXPECT_EQ(tool->switchBtn()->property("tag").toInt(), 1);
    tool->tappedResizePanel(preset(tool, 480));
    EXPECT_EQ(panel->fieldW()->text(), "640");
    EXPECT_EQ(panel->fieldH()->text(), "480");

    // typing through the real field: a fifth digit is refused
    panel->fieldW()->setFocus();
    panel->fieldW()->selectAll();
    QTest::keyClicks(panel->fieldW(), "12345");
    EXPECT_EQ(panel->fieldW()->text(), "1234");

    ok(); // the picture is committed unchanged; the size is kept
    EXPECT_EQ(editor_->currentTool(), nullptr);
    EXPECT_EQ(d.doubleForKey("NewWidth"), 1234);
    EXPECT_EQ(d.doubleForKey("NewHeight"), 480);
    EXPECT_EQ(editor_->originalImage().pixelSize(), QSize(1000, 500));

    // reopening shows the kept size, not the picture's
    tool = openTool<PXResizeTool>("PXResizeTool");
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->resizePanel()->fieldW()->text(), "1234");
    EXPECT_EQ(tool->resizePanel()->fieldH()->text(), "480");
}

TEST_F(EditorTest, SizeToolKeepsNothingWithAnEmptySideAndSaysWhy) {
    auto& d = UserDefaults::standard();
    d.setDouble("NewWidth", 800);
    d.setDouble("NewHeight", 400);
    open(samplePicture(1000, 500));
    auto* tool = openTool<PXResizeTool>("PXResizeTool");
    ASSERT_NE(tool, nullptr);
    auto* panel = tool->resizePanel();
    // chain on, the width cleared: the height empties; chain off, a width typed
    panel->fieldW()->setFocus();
    panel->fieldW()->selectAll();
    QTest::keyClick(panel->fieldW(), Qt::Key_Backspace);
    EXPECT_EQ(panel->fieldH()->text(), "");
    QTest::mouseClick(panel->chainBtn(), Qt::LeftButton);
    QTest::keyClicks(panel->fieldW(), "700");
    EXPECT_EQ(panel->fieldW()->text(), "700");
    EXPECT_EQ(panel->fieldH()->text(), "");

    // "OK" refuses and says why; the tool stays open
    editor_->pushedDoneBtn();
    settle(100);
    EXPECT_NE(editor_->currentTool(), nullptr);
    ASSERT_FALSE(dialogs_->shown().empty());
    EXPECT_TRUE(dialogs_->shown().back().message.contains("height is empty"));
    dialogs_->answerAlert("OK");

    // "Back" stores neither side
    editor_->pushedCancelBtn();
    settle(50);
    EXPECT_EQ(d.doubleForKey("NewWidth"), 800);
    EXPECT_EQ(d.doubleForKey("NewHeight"), 400);
}

// Leaving with "Back" changes no export size, whether one was set or not,
// even after the fields were edited to a size that could be kept.
TEST_F(EditorTest, SizeToolBackLeavesTheExportSizeAsItWas) {
    auto& d = UserDefaults::standard();
    for (const QSizeF stored : {QSizeF(0, 0), QSizeF(800, 400)}) {
        d.setDouble("NewWidth", stored.width());
        d.setDouble("NewHeight", stored.height());
        open(samplePicture(1000, 500));
        auto* tool = openTool<PXResizeTool>("PXResizeTool");
        ASSERT_NE(tool, nullptr);
        tool->tappedResizePanel(preset(tool, 640));
        editor_->pushedCancelBtn();
        settle(50);
        EXPECT_EQ(editor_->currentTool(), nullptr);
        EXPECT_EQ(d.doubleForKey("NewWidth"), stored.width());
        EXPECT_EQ(d.doubleForKey("NewHeight"), stored.height());
        // opened and left untouched, too
        openTool<PXResizeTool>("PXResizeTool");
        editor_->pushedCancelBtn();
        settle(50);
        EXPECT_EQ(d.doubleForKey("NewWidth"), stored.width());
        EXPECT_EQ(d.doubleForKey("NewHeight"), stored.height());
    }
}
