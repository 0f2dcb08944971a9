// Pictures of the editor for people to look at: run with
// POSTERLY_SCREENSHOTS=<folder> (skipped otherwise).
#include "effects/ui/PXAdjustmentTool.h"
#include "effects/ui/PXBlurTool.h"
#include "effects/ui/PXEffectTool.h"
#include "effects/ui/PXFilterTool.h"
#include "effects/ui/PXResizeTool.h"
#include "effects/ui/PXStickerTool.h"
#include "effects/ui/PXTextTool.h"
#include "effects/ui/PXToneCurveTool.h"
#include "platform/DeviceProfile.h"
#include "platform/Resources.h"
#include "tests/effects_ui/EditorHarness.h"

#include <QtCore/QDir>
#include <QtWidgets/QPlainTextEdit>

namespace {
// Returns the first cell whose tool title matches, skipping cells without toolInfo, or null if
// none matches.
PXToolbarMenuItem* titled(const std::vector<PXToolbarMenuItem*>& cells, const QString& title) {
    for (auto* c : cells)
        if (c->toolInfo() && c->toolInfo()->title == title)
            return c;
    return nullptr;
}
} // namespace

// Skipped unless POSTERLY_SCREENSHOTS names a folder. mkpath creates the folder, and each grab is
// saved as device-shot.png inside it.
TEST_F(EditorTest, Screenshots) {
    const QString out = qEnvironmentVariable("POSTERLY_SCREENSHOTS");
    if (out.isEmpty())
        GTEST_SKIP() << "set POSTERLY_SCREENSHOTS to a folder to take them";
    QDir().mkpath(out);
    // The sample photo is loaded once and reopened for each device.
    const Image photo = ImageUtility::fastImageWithContentsOfFile(Resources::pathFor("sample-photo.jpg"));
    ASSERT_FALSE(photo.isNull());
    struct Device {
        const char* name;
        const char* profile;
    };
    // the tall phone has a bottom inset: its menu and strips stand lifted
    for (const Device d : {Device{"phone", "phone-375x667"}, Device{"tallphone", "phone-375x812"},
                           Device{"tablet", "tablet-768x1024"}}) {
        // The profile is made current before open(), so each editor is laid out for that device.
        DeviceProfile::named(d.profile)->makeCurrent();
        auto shot = [&](const QString& name) {
            // Every shot() waits 1500 ms, then grabs the whole editor.
            settle(1500); // slides, previews and fading guides
            ASSERT_TRUE(editor_->grab().save(QString("%1/%2-%3.png").arg(out, d.name, name)));
        };
        open(photo);
        shot("menu");
        auto* filter = openTool<PXFilterTool>("PXFilterTool");
        filter->tappedFilterPanel(titled(filter->cells(), "Instant"));
        shot("filter");
        // For each look only the image view is grabbed, after 300 ms, as device-filter-look.png.
        for (const char* look : {"Linear", "Vignette", "Process", "Transfer", "Sepia", "Chrome", "Fade",
                                 "Curve", "Tonal", "Noir", "Mono", "Invert"}) {
            filter->tappedFilterPanel(titled(filter->cells(), look));
            settle(300);
            ASSERT_TRUE(
                editor_->imageView()->grab().save(QString("%1/%2-filter-%3.png").arg(out, d.name, look)));
        }
        editor_->pushedCancelBtn();
        auto* effect = openTool<PXEffectTool>("PXEffectTool");
        effect->tappedMenu(titled(effect->cells(), "Bloom"));
        shot("effect-bloom");
        effect->tappedMenu(titled(effect->cells(), "Spot"));
        // The spot's position is written into the params directly and applied by
        // effectParameterDidChange. The circle is shown only when the controls are a PXSpotView.
        effect->mutableParams().x = 0.62;
        effect->mutableParams().y = 0.45;
        effect->effectParameterDidChange();
        if (auto* spot = dynamic_cast<PXSpotView*>(effect->controls()))
            spot->showCircle();
        settle(100);
        // Saved after 100 ms directly, not through shot().
        ASSERT_TRUE(editor_->grab().save(QString("%1/%2-effect-spot.png").arg(out, d.name)));
        effect->tappedMenu(titled(effect->cells(), "Hue"));
        effect->mutableParams().value = 1.2;
        effect->effectParameterDidChange();
        shot("effect-hue");
        editor_->pushedCancelBtn();
        auto* adjust = openTool<PXAdjustmentTool>("PXAdjustmentTool");
        // The sliders are set first, and sliderDidChange then applies all three together.
        adjust->saturationSlider()->setValue(1.5);
        adjust->brightnessSlider()->setValue(0.15);
        adjust->contrastSlider()->setValue(1.1);
        adjust->sliderDidChange();
        shot("adjustment");
        editor_->pushedCancelBtn();
        auto* curve = openTool<PXToneCurveTool>("PXToneCurveTool");
        auto* view = curve->curveView();
        // Control points are converted to view coordinates and dragged: point 1 down by 8% of the
        // view's height, point 3 up by 10%.
        view->panControlPoint(1, view->convertControlPointToViewPoint(view->model().point(1)),
                              QPointF(0, view->height() * 0.08), true);
        view->panControlPoint(3, view->convertControlPointToViewPoint(view->model().point(3)),
                              QPointF(0, -view->height() * 0.1), true);
        shot("tonecurve");
        editor_->pushedCancelBtn();
        auto* blur = openTool<PXBlurTool>("PXBlurTool");
        // Cell 1 gives the circle shot and cell 2 the band shot. The tap at 60% and 62% of the
        // handler view places the centre.
        blur->tappedBlurMenu(blur->cells()[1]);
        blur->blurSlider()->setValue(0.6);
        blur->sliderDidChange();
        settle(800);
        blur->tapHandlerView(
            QPointF(blur->handlerView()->width() * 0.6, blur->handlerView()->height() * 0.62));
        settle(100);
        ASSERT_TRUE(editor_->grab().save(QString("%1/%2-blur-circle.png").arg(out, d.name)));
        blur->tappedBlurMenu(blur->cells()[2]);
        // The band is rotated twice: by 0 with true, then by -0.3 with false.
        blur->rotateHandlerView(0, true);
        blur->rotateHandlerView(-0.3, false);
        settle(800);
        ASSERT_TRUE(editor_->grab().save(QString("%1/%2-blur-band.png").arg(out, d.name)));
        editor_->pushedCancelBtn();
        settle(100);
    }
}

// Runs the same three devices with a 900 ms pause per shot, covering the size, sticker and text
// tools.
TEST_F(EditorTest, ScreenshotsSizeStickersText) {
    const QString out = qEnvironmentVariable("POSTERLY_SCREENSHOTS");
    if (out.isEmpty())
        GTEST_SKIP() << "set POSTERLY_SCREENSHOTS to a folder to take them";
    QDir().mkpath(out);
    const Image photo = ImageUtility::fastImageWithContentsOfFile(Resources::pathFor("sample-photo.jpg"));
    ASSERT_FALSE(photo.isNull());
    struct Device {
        const char* name;
        const char* profile;
    };
    // the tall phone has a bottom inset: its menu and strips stand lifted
    for (const Device d : {Device{"phone", "phone-375x667"}, Device{"tallphone", "phone-375x812"},
                           Device{"tablet", "tablet-768x1024"}}) {
        DeviceProfile::named(d.profile)->makeCurrent();
        auto shot = [&](const QString& name) {
            settle(900);
            ASSERT_TRUE(editor_->grab().save(QString("%1/%2-%3.png").arg(out, d.name, name)));
        };
        open(photo);
        auto* size = openTool<PXResizeTool>("PXResizeTool");
        ASSERT_NE(size, nullptr);
        // Preset cell 4 fills the size fields for the shot.
        size->tappedResizePanel(size->cells()[4]);
        shot("size");
        editor_->pushedCancelBtn();
        auto* stickers = openTool<PXStickerTool>("PXStickerTool");
        ASSERT_NE(stickers, nullptr);
        settle(600);
        stickers->tappedStickerPanel(stickers->cells()[2]);
        // items().back() is the sticker just placed; its centre and turn are edited directly
        // instead of dragged.
        stickers->workingView()->items().back().center += QPointF(-60, -40);
        stickers->tappedStickerPanel(stickers->cells()[1]);
        stickers->workingView()->items().back().center += QPointF(70, 30);
        stickers->workingView()->items().back().arg = 0.3;
        shot("stickers");
        // OK commits the stickers, and the next shot shows them in the picture.
        ok();
        shot("stickers-committed");
        auto* text = openTool<PXTextTool>("PXTextTool");
        ASSERT_NE(text, nullptr);
        text->addNewText();
        // Two lines of text are set in the field at once, without key clicks.
        text->settingView()->textView()->setPlainText("Summer\nFestival");
        text->settingView()->selectFont("DejaVu Serif");
        shot("text-typing");
        text->settingView()->endEditing();
        // Menu indices 1 and 2 open the pages saved as the colour and font shots.
        text->showSettingViewWithMenuIndex(1);
        text->settingView()->colorPicker()->setColor(QColor(255, 210, 80));
        shot("text-colour");
        text->showSettingViewWithMenuIndex(2);
        shot("text-font");
        ok();
        shot("text-committed");
    }
}
