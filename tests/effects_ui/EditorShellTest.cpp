/*
 * Checks the editor's shell through the shared harness. It covers how the menu cells and the
 * target switch are laid out for each device, how the menu is lifted over a bottom inset, and how
 * the original picture is copied. It also covers how a tapped tool opens after a pause, and how
 * Done, close, the switch, simple mode and the keyboard flag act on the delegate and the user
 * defaults. Each test calls open() for a fresh editor_, drives it through its pushed and tapped
 * methods, and uses settle() or settleUntil() to let timed slides finish before checking. Defaults
 * such as LayerEfx persist across open() calls within a test, and later steps rely on that.
 */
#include "effects/ui/PXFilterTool.h"
#include "platform/DeviceProfile.h"
#include "platform/UserDefaults.h"
#include "tests/effects_ui/EditorHarness.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLabel>

// On phones the step equals the cell width, so cells touch. On the 768 tablet the step is (768 -
// 140 - 70) / 7 ≈ 79.71, so cell 7 starts at 70 + 558 = 628 and ends at 698, leaving the same 70
// as the left margin. On a 2000-wide tablet the step stays 195.
TEST_F(EditorTest, MenuCellsFollowTheDeviceTable) {
    struct Case {
        bool pad;
        QSizeF screen;
        int startX, width;
        double step;
    };
    // A tablet's cells close up from their 195-point spacing where the editor is too narrow for
    // all eight: on 768 points every tool shows, evenly spread between the strip's margins.
    for (const Case c : {Case{false, {375, 667}, 10, 70, 70}, Case{false, {414, 736}, 20, 73, 73},
                         Case{false, {375, 812}, 14, 70, 70}, Case{false, {320, 568}, 0, 70, 70},
                         Case{true, {768, 1024}, 70, 70, (768 - 2 * 70 - 70) / 7.0},
                         Case{true, {2000, 1024}, 70, 70, 195}}) {
        // The device is set before open(), so the editor is built for that screen.
        useDevice(c.pad, c.screen);
        open();
        const auto cells = editor_->menuItems();
        ASSERT_EQ(cells.size(), 8u);
        const QStringList titles = {"ToneCurve", "Blur & Focus", "Filter", "Effect",
                                    "Size",      "Adjustment",   "Icons",  "Text"};
        for (int i = 0; i < 8; ++i) {
            // int() truncates the fractional tablet step: on 768, cell 1 is expected at
            // int(149.71) = 149. The streamed height and index name the failing case.
            EXPECT_EQ(cells[size_t(i)]->geometry(), QRect(int(c.startX + i * c.step), 0, c.width, 80))
                << c.screen.height() << " " << i;
            EXPECT_EQ(cells[size_t(i)]->toolInfo()->title, titles[i]);
        }
        EXPECT_EQ(editor_->menuFrame().height(), 80);
        const QRect sw = editor_->buttonSwitch()->geometry();
        if (c.pad) {
            // Tablets check only the switch's width.
            EXPECT_EQ(sw.width(), 205);
        } else {
            // On phones the switch stands in the bar, clear of Cancel and Done, and centred where
            // that leaves it clear.
            auto* bar = editor_->findChild<QWidget*>("editorBar");
            ASSERT_NE(bar, nullptr);
            EXPECT_TRUE(bar->geometry().contains(sw)) << c.screen.width();
            if (c.screen.width() >= 375) {
                // Centring is checked only from 375 points up. On the 320 phone the switch need
                // only fit in the bar and miss the buttons.
                EXPECT_NEAR(sw.center().x(), c.screen.width() / 2, 2);
            }
            for (auto* b : bar->findChildren<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly)) {
                if (b->isVisible()) {
                    // sw is in the editor's coordinates and the buttons in the bar's, so sw is
                    // shifted up by the bar's y before the overlap test. Hidden buttons are
                    // skipped.
                    EXPECT_FALSE(b->geometry().intersects(sw.translated(0, -bar->y()))) << b->text().toStdString();
                    EXPECT_GE(b->width(), 44) << b->text().toStdString();
                }
            }
        }
    }
}

// A 34-point inset lifts the menu by 20. On 812 its top moves from 732 to 712 and its height grows
// to 100, while the first cell stays at y 0 with height 80.
TEST_F(EditorTest, MenuReachesUnderTheHomeIndicator) {
    for (const double inset : {0.0, 34.0}) {
        useDevice(false, {375, 812});
        // The inset is set after the device and before open(), which reads both.
        Screen::setBottomSafeAreaInset(inset);
        open();
        const int lift = inset > 0 ? 20 : 0;
        EXPECT_EQ(editor_->menuFrame(), QRect(0, 812 - 80 - lift, 375, 80 + lift)) << inset;
        EXPECT_EQ(editor_->menuItems().front()->geometry(), QRect(14, 0, 70, 80)) << inset;
    }
}

// Every screen the app can be shown as: the menu and the strips that tools lay over it are lifted
// where the window has a bottom inset, and the picture ends above them.
TEST_F(EditorTest, MenuLiftFollowsEachDeviceProfile) {
    for (const DeviceProfile& profile : DeviceProfile::all()) {
        SCOPED_TRACE(profile.name.toStdString());
        profile.makeCurrent();
        open();
        const QSize screen = profile.size.toSize();
        const int lift = profile.bottomSafeAreaInset > 0 ? 20 : 0;
        const QRect menu(0, screen.height() - 80 - lift, screen.width(), 80 + lift);
        EXPECT_EQ(editor_->menuFrame(), menu);
        // The cell's third ancestor is the frame that carries the lift, so it must match
        // menuFrame() exactly.
        EXPECT_EQ(editor_->menuItems().front()->parentWidget()->parentWidget()->parentWidget()->geometry(),
                  menu);
        EXPECT_EQ(editor_->menuItems().front()->geometry().top(), 0);
        // QRect::bottom() is top + height - 1, so adding 1 shows the image area ends right where
        // the menu starts.
        EXPECT_EQ(editor_->imageArea()->geometry().bottom() + 1, menu.top());

        auto* tool = openTool<PXFilterTool>("PXFilterTool");
        ASSERT_TRUE(tool);
        const auto stripFrame = [&] {
            return tool->cells().front()->parentWidget()->parentWidget()->parentWidget()->geometry();
        };
        // The tool's strip slides in over the menu; settleUntil waits for it to reach the lifted
        // frame.
        settleUntil([&] { return stripFrame() == menu; }); // the strip's slide
        EXPECT_EQ(stripFrame(), menu);
        // After Cancel the menu slides back, so its frame is waited for again.
        editor_->pushedCancelBtn();
        const auto menuBar = [&] {
            return editor_->menuItems().front()->parentWidget()->parentWidget()->parentWidget()->geometry();
        };
        settleUntil([&] { return menuBar() == menu; });
        EXPECT_EQ(menuBar(), menu) << "the menu comes back to its lifted place";
    }
}

TEST_F(EditorTest, OriginalImageIsADeepCopyOfThePixels) {
    QImage img(40, 30, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::red);
    // The source carries a pixel ratio of 2, yet the editor reports 40×30 pixels at scale 1.
    img.setDevicePixelRatio(2);
    Image source(img);
    open(source);
    // Repainting the caller's pixels after open() must leave the editor's pixel at (5, 5) red.
    source.qimage().fill(Qt::blue); // the caller's image changes later
    EXPECT_EQ(editor_->originalImage().pixelSize(), QSize(40, 30));
    EXPECT_DOUBLE_EQ(editor_->originalImage().scale(), 1.0);
    EXPECT_EQ(editor_->originalImage().qimage().pixelColor(5, 5), QColor(Qt::red));
}

TEST_F(EditorTest, ToolOpensAfterTheBusyPauseAndOnlyOnce) {
    open();
    // Two taps in a row: only the first starts a tool, and nothing opens until the busy pause
    // ends.
    editor_->tappedMenuView(menuCell("PXFilterTool"));
    editor_->tappedMenuView(menuCell("PXEffectTool"));
    EXPECT_TRUE(editor_->isBusy());
    EXPECT_EQ(editor_->currentTool(), nullptr);
    settle(250);
    EXPECT_FALSE(editor_->isBusy());
    ASSERT_NE(dynamic_cast<PXFilterTool*>(editor_->currentTool()), nullptr);
    // The first QLabel child found is taken as the title.
    auto* title = editor_->findChild<QLabel*>();
    EXPECT_EQ(title->text(), "Filter");
    // every tool of the menu opens
    editor_->pushedCancelBtn();
    settle(50);
    for (auto* cell : editor_->menuItems())
        EXPECT_TRUE(cell->isEnabled()) << cell->toolInfo()->toolName.toStdString();
    // After Cancel, the title is empty on the harness's default phone layout.
    EXPECT_EQ(title->text(), QString()) << "on phones the target switch stands where the title would";
}

TEST_F(EditorTest, DoneHandsBackTheCommittedImageAndCancelNothing) {
    const Image pic = samplePicture();
    open(pic);
    // Done reports exactly once, with pixels equal to a deep copy of the picture.
    editor_->pushedFinishBtn();
    ASSERT_EQ(delegate_.finished.size(), 1u);
    EXPECT_TRUE(delegate_.finished[0].pixelsEqual(ImageUtility::deepCopy(pic)));

    open(pic);
    // Close counts one cancel and adds nothing to finished.
    editor_->pushedCloseBtn();
    EXPECT_EQ(delegate_.cancels, 1);
    EXPECT_TRUE(editor_->isDismissed()); // the delegate did not handle it: the editor closed itself
    EXPECT_EQ(delegate_.finished.size(), 1u);
}

TEST_F(EditorTest, TargetSwitchTogglesTheTargetAndAsksOnceSomethingIsCommitted) {
    auto& d = UserDefaults::standard();
    open();
    EXPECT_FALSE(d.boolForKey("changeSwitchValue"));
    // With nothing committed, the switch sets changeSwitchValue, sets LayerEfx, reports one null
    // image and dismisses.
    editor_->pushedSwitchBtn();
    EXPECT_TRUE(d.boolForKey("changeSwitchValue"));
    EXPECT_TRUE(d.boolForKey("LayerEfx"));
    ASSERT_EQ(delegate_.finished.size(), 1u);
    EXPECT_TRUE(delegate_.finished[0].isNull());
    EXPECT_TRUE(editor_->isDismissed());
    // a second editor: changeSwitchValue starts NO, pressing again returns LayerEfx to its first value
    open();
    EXPECT_FALSE(d.boolForKey("changeSwitchValue"));
    editor_->pushedSwitchBtn();
    EXPECT_FALSE(d.boolForKey("LayerEfx"));

    // once an effect is committed the switch asks first
    open();
    openTool<PXFilterTool>("PXFilterTool");
    ok();
    // The answer is queued before the press. "Keep Editing" leaves the editor open and LayerEfx
    // unchanged; a later "Switch" dismisses and sets LayerEfx.
    dialogs_->queueAlertAnswer("Keep Editing");
    editor_->pushedSwitchBtn();
    EXPECT_FALSE(editor_->isDismissed());
    EXPECT_FALSE(d.boolForKey("LayerEfx"));
    EXPECT_EQ(dialogs_->shown().back().kind, "alert");
    dialogs_->queueAlertAnswer("Switch");
    editor_->pushedSwitchBtn();
    EXPECT_TRUE(editor_->isDismissed());
    EXPECT_TRUE(d.boolForKey("LayerEfx"));
}

TEST_F(EditorTest, SimpleModeConsumesTheTextFlagAndHidesTheSwitch) {
    auto& d = UserDefaults::standard();
    d.setBool("openSimpleScreen", true);
    d.setBool("openTxtScreen", true);
    // Opening in simple mode clears openTxtScreen and builds no switch.
    open();
    EXPECT_FALSE(d.boolForKey("openTxtScreen"));
    EXPECT_EQ(editor_->buttonSwitch(), nullptr);
    EXPECT_TRUE(editor_->simpleMode());
    // "Back" in simple mode clears the mode and closes the editor without a report
    editor_->pushedCancelBtn();
    EXPECT_FALSE(d.boolForKey("openSimpleScreen"));
    EXPECT_TRUE(editor_->isDismissed());
    EXPECT_TRUE(delegate_.finished.empty());
}

TEST_F(EditorTest, OkWhileTheKeyboardIsUpOnlyClosesIt) {
    auto& d = UserDefaults::standard();
    open();
    openTool<PXFilterTool>("PXFilterTool");
    d.setBool("ShowingKeyboard", true);
    // While ShowingKeyboard is set, Done only clears the flag; a later ok() closes the tool.
    editor_->pushedDoneBtn();
    settle(50);
    EXPECT_FALSE(d.boolForKey("ShowingKeyboard"));
    EXPECT_NE(editor_->currentTool(), nullptr);
    ok();
    EXPECT_EQ(editor_->currentTool(), nullptr);
}

// Screen readers (and the journeys) find the editor's controls by name: every menu cell, in the
// editor and in each tool's strip, and every slider a tool lays over the picture has words.
TEST_F(EditorTest, EveryCellAndSliderOfTheEditorAndItsToolsHasAName) {
    open(samplePicture(200, 150));
    // Collects visible cells and sliders whose name is blank after trimming, labelled for the
    // failure message.
    const auto unnamed = [this](const char* where) {
        QStringList missing;
        for (auto* cell : editor_->findChildren<PXToolbarMenuItem*>())
            if (cell->isVisibleTo(editor_.get()) && cell->accessibleName().trimmed().isEmpty())
                missing << QString("cell at x %1 titled %2").arg(cell->x()).arg(cell->toolInfo() ? cell->toolInfo()->title : "-");
        for (auto* slider : editor_->findChildren<QSlider*>())
            if (slider->isVisibleTo(editor_.get()) && slider->accessibleName().trimmed().isEmpty())
                missing << "a slider";
        EXPECT_TRUE(missing.isEmpty()) << where << ": " << missing.join(", ").toStdString();
    };
    unnamed("the menu");
    // Each tool opens by tap, is checked after 400 ms, and is cancelled with 500 ms for the menu
    // to return.
    for (const char* type : {"PXToneCurveTool", "PXBlurTool", "PXFilterTool", "PXEffectTool",
                             "PXAdjustmentTool", "PXStickerTool", "PXTextTool"}) {
        editor_->tappedMenuView(menuCell(type));
        settle(400);
        ASSERT_NE(editor_->currentTool(), nullptr) << type;
        unnamed(type);
        editor_->pushedCancelBtn();
        settle(500);
    }
    EXPECT_EQ(menuCell("PXAdjustmentTool")->accessibleName(), "Adjustment");
}
