#include "document/DrawingSnapshot.h"
#include "platform/DocumentsFolder.h"
#include "platform/Queues.h"
#include "platform/Scheduler.h"
#include "platform/Screen.h"
#include "platform/UserDefaults.h"
#include "tests/canvas/CanvasHarness.h"

#include <QtCore/QDir>
#include <gtest/gtest.h>

namespace {

QSize areaPixels(const WBDrawingViewController& c) {
    return pixelSizeFor(c.layerContainerView->bounds().size(), Screen::mainScale());
}

Image filled(QSize px, QColor colour) {
    QImage img(px, QImage::Format_ARGB32_Premultiplied);
    img.fill(colour);
    img.setDevicePixelRatio(Screen::mainScale());
    return Image(img);
}

struct Opened {
    std::vector<EffectsOpening> entries;
    void attach(WBDrawingViewController& c) {
        c.presentScreen = [this](const ScreenRequest& r) {
            if (r.kind == EditorScreenKind::EffectsEditor)
                entries.push_back(r.effectsEntry);
        };
    }
};

QString documentsFile(const char* name) {
    return QDir(DocumentsFolder::path()).filePath(name);
}

} // namespace

// Which button, which target: how many layers the finish adds and where the result goes.
TEST(EffectsBridge, FinishPlacesTheResultByTheTable) {
    enum class Button { Effects, Icons, Text };
    struct Row {
        const char* name;
        Button button;
        bool layerTarget;
        int newLayers;
        EffectsOpening opened;
    };
    const Row rows[] = {
        {"effects, layer target", Button::Effects, true, 0, EffectsOpening::Full},
        {"effects, image target", Button::Effects, false, 1, EffectsOpening::Full},
        {"icons, layer target", Button::Icons, true, 1, EffectsOpening::SimpleIcons},
        {"icons, image target", Button::Icons, false, 2, EffectsOpening::SimpleIcons},
        {"text (always image target)", Button::Text, true, 2, EffectsOpening::SimpleText},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CanvasHarness h;
        auto& c = *h.canvas;
        Opened opened;
        opened.attach(c);
        const QSize px = areaPixels(c);
        c.activeImageView()->setImage(filled(px, Qt::red));
        c.addNewLayer();
        c.activeImageView()->setImage(filled(px, Qt::green));
        const QStringList before = h.stack();
        const int pushes = h.pushes();
        UserDefaults::standard().setBool("LayerEfx", row.layerTarget);
        switch (row.button) {
        case Button::Effects:
            c.efxButtonPushed();
            break;
        case Button::Icons:
            c.iconsAction();
            break;
        case Button::Text:
            c.txtAction();
            break;
        }
        Scheduler::shared().advance(0.1);
        MainQueue::drain();
        ASSERT_EQ(opened.entries.size(), 1u);
        EXPECT_EQ(opened.entries[0], row.opened);

        const Image result = filled(px, Qt::blue);
        EXPECT_EQ(c.imageEditorDidFinishEdittingWithImage(result),
                  WBDrawingViewController::EffectsFinish::Placed);
        ASSERT_EQ(int(c.layers.size()), before.size() + row.newLayers);
        EXPECT_EQ(c.activeLayerIndex, 0u);
        EXPECT_TRUE(h.layerImage(0).pixelsEqual(result)) << "the result lands in the top layer";
        if (row.newLayers == 2) {
            EXPECT_EQ(pixelAt(h.layerImage(1), 5, 5).alpha(), 0) << "the lower new layer stays empty";
        }
        // the layers that were there are untouched, except the active one on the layer target
        const QStringList after = h.stack();
        for (int i = row.newLayers == 0 ? 1 : 0; i < before.size(); ++i)
            EXPECT_EQ(after[i + row.newLayers], before[i]);
        EXPECT_EQ(h.pushes(), pushes + 1) << "one undo step";
        EXPECT_FALSE(UserDefaults::standard().boolForKey("openSimpleScreen"));
    }
}

TEST(EffectsBridge, TargetSwitchReopensWithoutAChangeAndTheTextButtonResetsTheTarget) {
    CanvasHarness h;
    auto& c = *h.canvas;
    Opened opened;
    opened.attach(c);
    auto& d = UserDefaults::standard();
    const QStringList before = h.stack();
    const int pushes = h.pushes();
    // the editor's switch wrote these and finished with no image
    d.setBool("changeSwitchValue", true);
    d.setBool("LayerEfx", true);
    EXPECT_EQ(c.imageEditorDidFinishEdittingWithImage(Image()),
              WBDrawingViewController::EffectsFinish::Reopen);
    EXPECT_FALSE(d.boolForKey("changeSwitchValue"));
    EXPECT_EQ(h.stack(), before);
    EXPECT_EQ(h.pushes(), pushes);
    // the layer target now opens on the active layer (blank: a fresh picture of the layer area)
    const Image layerPicture = c.effectsEditorImage(EffectsOpening::Full);
    EXPECT_EQ(layerPicture.pixelSize(), areaPixels(c));
    // the text button sets the target back to the whole image
    c.txtAction();
    EXPECT_FALSE(d.boolForKey("LayerEfx"));
    EXPECT_TRUE(d.boolForKey("openTxtScreen"));
    EXPECT_TRUE(d.boolForKey("txtToolBarAction"));
    c.efxButtonPushed();
    EXPECT_FALSE(d.boolForKey("txtToolBarAction"));
}

TEST(EffectsBridge, FlatteningLeavesOutHiddenLayersAndFadesByTransparency) {
    CanvasHarness h;
    auto& c = *h.canvas;
    const QSize px = areaPixels(c);
    c.activeImageView()->setImage(filled(px, QColor(0, 0, 255)));
    c.addNewLayer();
    c.activeImageView()->setImage(filled(px, QColor(255, 0, 0)));
    c.layers[0]->transparency = 40;
    c.addNewLayer();
    c.activeImageView()->setImage(filled(px, QColor(0, 255, 0)));
    c.layers[0]->visible = false;
    const Image flat = c.getFlattenedEFXImageOfDrawing();
    EXPECT_EQ(flat.pixelSize(), px) << "the whole layer area";
    const QColor p = pixelAt(flat, 3, 3);
    EXPECT_NEAR(p.red(), 153, 2);
    EXPECT_EQ(p.green(), 0);
    EXPECT_NEAR(p.blue(), 102, 2);
    EXPECT_TRUE(flat.pixelsEqual(c.getFlattImageForSimpleEFX()));
    // the image target opens on it
    EXPECT_TRUE(c.effectsEditorImage(EffectsOpening::Full).pixelsEqual(flat));
}

// A fresh installation opening an existing design: the first-run snapshot holds that design,
// yet simple mode starts on a blank picture of today's layer area.
TEST(EffectsBridge, SimpleModeStartsBlankWhateverTheFirstRunSnapshotShows) {
    CanvasHarness h;
    auto& c = *h.canvas;
    const QSize px = areaPixels(c);
    c.activeImageView()->setImage(filled(px, QColor(200, 40, 40)));
    c.saveImageForSimpleEffectsOneTime();
    EXPECT_TRUE(c.screenView->userInteractionEnabled());
    const QImage saved(documentsFile("savedImage.png"));
    ASSERT_FALSE(saved.isNull()) << "still written for files that rely on it";
    EXPECT_EQ(QColor(saved.pixel(4, 4)), QColor(200, 40, 40));

    for (EffectsOpening entry : {EffectsOpening::SimpleIcons, EffectsOpening::SimpleText}) {
        const Image base = c.effectsEditorImage(entry);
        EXPECT_EQ(base.pixelSize(), px);
        EXPECT_EQ(pixelAt(base, 4, 4).alpha(), 0);
        EXPECT_EQ(pixelAt(base, px.width() / 2, px.height() / 2).alpha(), 0);
    }
    // an empty active layer on the layer target: blank as well
    c.addNewLayer();
    UserDefaults::standard().setBool("LayerEfx", true);
    EXPECT_EQ(pixelAt(c.effectsEditorImage(EffectsOpening::Full), 4, 4).alpha(), 0);

    // the frame overlay: a transparent hole where the drawing band is, opaque around it
    const QImage border(documentsFile("Border.png"));
    ASSERT_FALSE(border.isNull());
    const QRectF container = c.layerContainerView->frame();
    EXPECT_EQ(border.size(), container.size().toSize());
    const QRectF band = c.touchView->frame();
    const QPointF hole(-container.x() + band.width() / 2, -(container.y() - band.y()) + band.height() / 2);
    EXPECT_EQ(qAlpha(border.pixel(hole.toPoint())), 0);
    EXPECT_EQ(qAlpha(border.pixel(2, 2)), 255);

    // the icons button writes the flattened design for the tools' background
    c.iconsAction();
    Scheduler::shared().advance(0.1);
    MainQueue::drain();
    const QImage flat(documentsFile("flatImage.png"));
    ASSERT_FALSE(flat.isNull());
    EXPECT_EQ(flat.size(), px);
}

class SimpleModeOpening : public ::testing::TestWithParam<double> {};

// Flattening the design, writing "flatImage.png" and decoding it again froze the window: it is
// done in the background with the busy indicator up, and the editor opens when it is done,
// with the flattened design and the frame already decoded.
TEST_P(SimpleModeOpening, PreparesOffTheInterfaceThreadWithTheBusyIndicator) {
    for (bool text : {false, true}) {
        SCOPED_TRACE(text ? "text button" : "icons button");
        CanvasHarness h(QSizeF(1024, 768), GetParam());
        auto& c = *h.canvas;
        Opened opened;
        opened.attach(c);
        const QSize px = areaPixels(c);
        QImage design(px, QImage::Format_ARGB32_Premultiplied);
        design.fill(Qt::transparent);
        for (int y = 0; y < px.height(); y += 3)
            for (int x = 0; x < px.width(); x += 2)
                design.setPixel(x, y, qRgba(200, 40, 40, 255)); // every pixel counts
        design.setDevicePixelRatio(GetParam());
        c.activeImageView()->setImage(Image(design));
        const Image flat = c.getFlattenedEFXImageOfDrawing();

        if (text)
            c.txtAction();
        else
            c.iconsAction();
        Scheduler::shared().advance(0.1);
        EXPECT_TRUE(opened.entries.empty()) << "the editor waits for the background work";
        EXPECT_TRUE(c.preparingSimpleMode());
        EXPECT_NE(c.screenView->viewWithTag(WBDrawingViewController::kBusyIndicatorTag), nullptr);
        // meanwhile the buttons wait for it
        c.efxButtonPushed();
        c.iconsAction();
        Scheduler::shared().advance(0.1);
        EXPECT_TRUE(opened.entries.empty());

        MainQueue::drain();
        ASSERT_EQ(opened.entries.size(), 1u);
        EXPECT_EQ(opened.entries[0], text ? EffectsOpening::SimpleText : EffectsOpening::SimpleIcons);
        EXPECT_FALSE(c.preparingSimpleMode());
        EXPECT_TRUE(UserDefaults::standard().boolForKey("txtToolBarAction"));
        EXPECT_TRUE(c.simpleModeDesign().pixelsEqual(flat)) << "the design at its full resolution";
        EXPECT_EQ(QImage(documentsFile("flatImage.png")).convertToFormat(QImage::Format_ARGB32_Premultiplied),
                  flat.qimage().convertToFormat(QImage::Format_ARGB32_Premultiplied))
            << "the file the tools used to read is still written";
        const QImage border(documentsFile("Border.png"));
        ASSERT_FALSE(c.simpleModeFrame().isNull());
        EXPECT_EQ(c.simpleModeFrame().pixelSize(), border.size());
        EXPECT_EQ(qAlpha(c.simpleModeFrame().qimage().pixel(2, 2)), 255);
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, SimpleModeOpening, ::testing::Values(1.0, 2.0));

TEST(EffectsBridge, AResultOfAnotherSizeIsFittedNotStretched) {
    CanvasHarness h;
    auto& c = *h.canvas;
    const QSize px = areaPixels(c);
    UserDefaults::standard().setBool("LayerEfx", true);
    // half as wide as the layer area, as high: it keeps its proportions, centred
    QImage narrow(px.width() / 2, px.height(), QImage::Format_ARGB32_Premultiplied);
    narrow.fill(Qt::blue);
    EXPECT_EQ(c.imageEditorDidFinishEdittingWithImage(Image(narrow)),
              WBDrawingViewController::EffectsFinish::Placed);
    const Image layer = h.layerImage(0);
    ASSERT_EQ(layer.pixelSize(), px);
    EXPECT_EQ(pixelAt(layer, 2, px.height() / 2).alpha(), 0);
    EXPECT_EQ(pixelAt(layer, px.width() / 2, px.height() / 2), QColor(Qt::blue));
    EXPECT_EQ(pixelAt(layer, px.width() - 3, px.height() / 2).alpha(), 0);
    // a smaller copy with the same proportions fills the area
    QImage half(px / 2, QImage::Format_ARGB32_Premultiplied);
    half.fill(Qt::green);
    c.imageEditorDidFinishEdittingWithImage(Image(half));
    EXPECT_EQ(pixelAt(h.layerImage(0), 1, 1), QColor(Qt::green));
}
