// A window resize with a tool open: every view of the tool goes where the same tool opened at
// the new size would put it, and the blur's focus keeps its place on the picture.
#include "effects/ui/PXAdjustmentTool.h"
#include "effects/ui/PXBlurTool.h"
#include "effects/ui/PXEffectTool.h"
#include "effects/ui/PXFilterTool.h"
#include "effects/ui/PXResizeTool.h"
#include "effects/ui/PXStickerTool.h"
#include "effects/ui/PXTextTool.h"
#include "effects/ui/PXToneCurveTool.h"
#include "tests/effects_ui/EditorHarness.h"

#include <algorithm>
#include <tuple>

namespace {
// Records one visible widget as its class name and its rectangle mapped into the editor's
// coordinates.
struct Shown {
    QString kind;
    QRect place; // in the editor
};

// Every view the editor shows, by kind and place in the editor, in a fixed order.
std::vector<Shown> shownViews(QWidget* editor) {
    // findChildren searches the whole tree. isVisibleTo(editor) counts a widget that would show
    // whenever the editor does, so the result does not depend on the editor window being on
    // screen.
    std::vector<Shown> out;
    for (QWidget* w : editor->findChildren<QWidget*>())
        if (w->isVisibleTo(editor))
            out.push_back({w->metaObject()->className(), QRect(w->mapTo(editor, QPoint(0, 0)), w->size())});
    // Sorting by kind, then x, y, width and height, lines up two lists built from different widget
    // trees index by index, whatever order the widgets were created in.
    std::sort(out.begin(), out.end(), [](const Shown& a, const Shown& b) {
        return std::tuple(a.kind, a.place.x(), a.place.y(), a.place.width(), a.place.height()) <
               std::tuple(b.kind, b.place.x(), b.place.y(), b.place.width(), b.place.height());
    });
    return out;
}

// The same views at the same places, give or take the pixel a fitted picture rounds to.
::testing::AssertionResult samePlaces(const std::vector<Shown>& a, const std::vector<Shown>& b) {
    // Both lists must be the same length. Each pair must share a kind and have every edge within
    // one pixel: a left edge of 100 against 101 passes, against 102 fails.
    bool same = a.size() == b.size();
    for (std::size_t i = 0; same && i < a.size(); ++i) {
        const QRect &p = a[i].place, &q = b[i].place;
        same = a[i].kind == b[i].kind && std::abs(p.left() - q.left()) <= 1 && std::abs(p.top() - q.top()) <= 1 &&
               std::abs(p.right() - q.right()) <= 1 && std::abs(p.bottom() - q.bottom()) <= 1;
    }
    if (same)
        return ::testing::AssertionSuccess();
    // Renders each entry as "Kind x,y wxh" for the failure message.
    auto text = [](const std::vector<Shown>& v) {
        QStringList lines;
        for (const Shown& s : v)
            lines << QString("%1 %2,%3 %4x%5")
                         .arg(s.kind)
                         .arg(s.place.x())
                         .arg(s.place.y())
                         .arg(s.place.width())
                         .arg(s.place.height());
        return lines;
    };
    // The lines are compared as exact strings, so a widget that is off by one pixel in only some
    // edges still shows up in both lists of the message.
    const QStringList x = text(a), y = text(b);
    QStringList onlyA, onlyB;
    for (const QString& l : x)
        if (!y.contains(l))
            onlyA << l;
    for (const QString& l : y)
        if (!x.contains(l))
            onlyB << l;
    return ::testing::AssertionFailure() << "after the resize only: " << onlyA.join("; ").toStdString()
                                         << "\nopened at that size only: " << onlyB.join("; ").toStdString();
}

// Selects the effect cell whose toolName equals type. A failed ASSERT here ends only this helper;
// the test records the failure and goes on.
void selectEffect(PXImageToolBase* tool, const char* type) {
    auto* effects = dynamic_cast<PXEffectTool*>(tool);
    ASSERT_NE(effects, nullptr);
    for (auto* cell : effects->cells())
        if (cell->toolInfo() && cell->toolInfo()->toolName == type)
            effects->setSelectedMenu(cell);
    // Checks that the selection took effect, since params().type carries the chosen toolName.
    ASSERT_EQ(effects->params().type, type);
}
} // namespace

// For each case, the test opens at the default size, opens the tool, makes the case's choice,
// waits, resizes and records the views. It then builds a fresh editor already at the new size with
// the same tool and choice, and expects the two layouts to match.
TEST_F(EditorTest, AWindowResizeTakesEveryToolViewToThePicturesNewPlace) {
    struct Case {
        const char* name;
        const char* tool;
        std::function<void(PXImageToolBase*)> choose;
    };
    // Returns a chooser that taps the blur menu cell at the given index: 1 gives the circle, 2 the
    // band.
    const auto blurMode = [](int mode) {
        return [mode](PXImageToolBase* t) {
            auto* blur = dynamic_cast<PXBlurTool*>(t);
            ASSERT_NE(blur, nullptr);
            blur->tappedBlurMenu(blur->cells()[std::size_t(mode)]);
        };
    };
    const Case cases[] = {
        {"filters", "PXFilterTool", nullptr},
        {"effect with one slider", "PXEffectTool", [](PXImageToolBase* t) { selectEffect(t, "PXHueEffect"); }},
        {"bloom's two sliders", "PXEffectTool", [](PXImageToolBase* t) { selectEffect(t, "PXBloomEffect"); }},
        {"the spot", "PXEffectTool", [](PXImageToolBase* t) { selectEffect(t, "PXSpotEffect"); }},
        {"blur circle", "PXBlurTool", blurMode(1)},
        {"blur band", "PXBlurTool", blurMode(2)},
        {"tone curve", "PXToneCurveTool", nullptr},
        {"adjustment sliders", "PXAdjustmentTool", nullptr},
        {"size", "PXResizeTool", nullptr},
        {"stickers", "PXStickerTool", nullptr},
        {"text", "PXTextTool", nullptr},
    };
    // Cases alternate between the two sizes: the first goes to 560x860, the second to 340x600, the
    // third back to 560x860, and so on.
    const QSize sizes[] = {{560, 860}, {340, 600}};
    int n = 0;
    for (const Case& c : cases) {
        const QSize after = sizes[n++ % 2];
        SCOPED_TRACE(QString("%1, to %2x%3").arg(c.name).arg(after.width()).arg(after.height()).toStdString());
        open(samplePicture(400, 300));
        auto* tool = openTool<PXImageToolBase>(c.tool);
        ASSERT_NE(tool, nullptr);
        if (c.choose)
            c.choose(tool);
        settle(450); // the strips and panels have slid in
        editor_->resize(after);
        settle(60);
        // The layout is captured before the editor is destroyed.
        const std::vector<Shown> followed = shownViews(editor_.get());

        // the same tool opened at the new size
        editor_.reset();
        settle(50);
        open(samplePicture(400, 300));
        // The reference editor is resized before its tool opens, so the tool lays itself out at
        // the new size from the start.
        editor_->resize(after);
        settle(30);
        tool = openTool<PXImageToolBase>(c.tool);
        ASSERT_NE(tool, nullptr);
        if (c.choose)
            c.choose(tool);
        settle(450);
        // samePlaces reports, on failure, the views found in only one of the two layouts.
        EXPECT_TRUE(samePlaces(followed, shownViews(editor_.get())));
        editor_.reset();
        settle(50);
    }
}

// The blur's circle and band stay on the same part of the picture through a resize.
TEST_F(EditorTest, TheBlurFocusKeepsItsPlaceOnThePictureThroughAResize) {
    // Circle mode gets a tap at 30% across and 60% down the handler. The band offset is set
    // directly to 20% of the height, through the writable params(), so both focus shapes can be
    // checked after one resize.
    open(samplePicture(400, 300));
    auto* blur = openTool<PXBlurTool>("PXBlurTool");
    ASSERT_NE(blur, nullptr);
    blur->tappedBlurMenu(blur->cells()[1]);
    const QSizeF was = blur->params().handler;
    blur->tapHandlerView(QPointF(was.width() * 0.3, was.height() * 0.6));
    blur->params().bandOffset = was.height() * 0.2;
    const QRectF circle = blur->params().circleFrame;
    editor_->resize(560, 860);
    settle(60);
    // After the resize, the handler view must cover the image view exactly, and params().handler
    // must equal its size.
    const QRect shown = editor_->imageView()->geometry();
    EXPECT_EQ(blur->handlerView()->geometry(), shown) << "the guides lie over the picture";
    ASSERT_EQ(blur->params().handler, QSizeF(shown.size()));
    // k is the widthwise growth of the picture. Requiring more than 1.2 makes sure a scaled and an
    // unscaled focus cannot pass the checks alike.
    const double k = shown.width() / was.width();
    ASSERT_GT(k, 1.2);
    const QRectF now = blur->params().circleFrame;
    EXPECT_NEAR(now.center().x() / shown.width(), circle.center().x() / was.width(), 1e-6);
    // The vertical position of the centre gets a looser tolerance, 0.01 of the height, than the
    // horizontal one.
    EXPECT_NEAR(now.center().y() / shown.height(), circle.center().y() / was.height(), 0.01);
    // The circle width and the band offset must both grow by the same factor k as the picture
    // width.
    EXPECT_NEAR(now.width(), circle.width() * k, 1e-6);
    EXPECT_NEAR(blur->params().bandOffset, was.height() * 0.2 * k, 1e-6);
}
