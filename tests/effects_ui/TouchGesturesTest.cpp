// Touch-screen input on the focus controls and the stickers: real touch events
// through the application, one finger moving, two fingers pinching and turning.
#include "effects/PXBlurModel.h"
#include "effects/PXEffectCatalogue.h"
#include "effects/ui/PXBlurTool.h"
#include "effects/ui/PXEffectTool.h"
#include "effects/ui/PXOverlayView.h"
#include "effects/ui/PXStickerTool.h"
#include "tests/effects_ui/EditorHarness.h"

#include <QtGui/QPointingDevice>
#include <QtTest/QTest>
#include <cmath>

namespace {
QPointingDevice* touchScreen() {
    static QPointingDevice* device = QTest::createTouchDevice(QInputDevice::DeviceType::TouchScreen);
    return device;
}

// Fingers on one widget; each step sends one touch event with every finger that is down.
class Fingers {
public:
    explicit Fingers(QWidget* w) : w_(w), seq_(QTest::touchEvent(w, touchScreen(), false)) {}
    Fingers& down(int id, QPointF p) {
        seq_.press(id, p.toPoint(), w_);
        at_[id] = p;
        return *this;
    }
    Fingers& to(int id, QPointF p) {
        seq_.move(id, p.toPoint(), w_);
        at_[id] = p;
        return *this;
    }
    Fingers& up(int id) {
        seq_.release(id, at_[id].toPoint(), w_);
        at_.remove(id);
        return *this;
    }
    // Sends the step; fingers not mentioned in it stay where they are.
    void send(std::initializer_list<int> mentioned) {
        for (auto it = at_.cbegin(); it != at_.cend(); ++it)
            if (std::find(mentioned.begin(), mentioned.end(), it.key()) == mentioned.end())
                seq_.stationary(it.key());
        seq_.commit();
    }

private:
    QWidget* w_;
    QTest::QTouchEventWidgetSequence seq_;
    QMap<int, QPointF> at_;
};

QPointF onCircle(QPointF c, double radius, double degrees) {
    const double a = degrees * M_PI / 180;
    return c + QPointF(radius * std::cos(a), radius * std::sin(a));
}
} // namespace

TEST_F(EditorTest, BlurFocusFollowsOneAndTwoFingers) {
    open(samplePicture(240, 180));
    auto* tool = openTool<PXBlurTool>("PXBlurTool");
    ASSERT_TRUE(tool);
    QWidget* handler = tool->handlerView();
    const QPointF mid(QPoint(handler->width() / 2, handler->height() / 2));

    // circle: one finger drags the focus, a two-finger pinch sizes it about its centre
    tool->tappedBlurMenu(tool->cells()[1]);
    {
        Fingers f(handler);
        f.down(0, mid + QPointF(-30, -10)).send({0});
        f.up(0).send({0});
    }
    EXPECT_EQ(tool->params().circleFrame.center(), (mid + QPointF(-30, -10)).toPoint());
    {
        Fingers f(handler);
        f.down(0, mid).send({0});
        f.to(0, mid + QPointF(3, 2)).send({0});
        EXPECT_EQ(tool->params().circleFrame.center(), (mid + QPointF(-30, -10)).toPoint())
            << "a finger that has hardly moved does not drag yet";
        f.to(0, mid + QPointF(20, 10)).send({0});
        EXPECT_EQ(tool->params().circleFrame.center(), (mid + QPointF(20, 10)).toPoint());
        f.to(0, mid + QPointF(22, 12)).send({0});
        f.up(0).send({0});
    }
    const QRectF before = tool->params().circleFrame;
    EXPECT_EQ(before.center(), (mid + QPointF(22, 12)).toPoint());
    {
        Fingers f(handler);
        f.down(0, mid - QPointF(20, 0)).send({0});
        f.down(1, mid + QPointF(20, 0)).send({1});
        f.to(0, mid - QPointF(30, 0)).to(1, mid + QPointF(30, 0)).send({0, 1});
        // lifting one finger ends the pinch; the other one does not drag the focus away
        f.up(1).send({1});
        f.to(0, mid - QPointF(60, 20)).send({0});
        f.up(0).send({0});
    }
    const QRectF pinched = tool->params().circleFrame;
    EXPECT_NEAR(pinched.width(), before.width() * 1.5, 1e-9);
    EXPECT_NEAR(pinched.height(), before.height() * 1.5, 1e-9);
    EXPECT_EQ(pinched.center(), before.center());

    // band: two fingers turn it (clockwise on screen is positive) and pinch it, both at once;
    // the gesture's limits hold
    tool->tappedBlurMenu(tool->cells()[2]);
    {
        Fingers f(handler);
        f.down(0, onCircle(mid, 40, 180)).down(1, onCircle(mid, 40, 0)).send({0, 1});
        f.to(0, onCircle(mid, 30, 210)).to(1, onCircle(mid, 30, 30)).send({0, 1});
        const double turned =
            std::atan2(onCircle(mid, 30, 30).toPoint().y() - onCircle(mid, 30, 210).toPoint().y(),
                       onCircle(mid, 30, 30).toPoint().x() - onCircle(mid, 30, 210).toPoint().x());
        EXPECT_NEAR(tool->params().bandRotation, turned, 1e-9);
        EXPECT_NEAR(turned, M_PI / 6, 0.03);
        EXPECT_NEAR(tool->params().bandScale, 0.75, 0.02);
        // far past the limits: a half turn the other way and the fingers nearly together
        f.to(0, onCircle(mid, 2, 60)).to(1, onCircle(mid, 2, -120)).send({0, 1});
        EXPECT_NEAR(tool->params().bandRotation, -M_PI / 2, 1e-12);
        EXPECT_EQ(tool->params().bandScale, 0.2);
        f.up(0).up(1).send({0, 1});
    }
    // a one-finger drag moves the band across its own direction
    const double rotation = tool->params().bandRotation;
    {
        Fingers f(handler);
        f.down(0, mid + QPointF(25, 0)).send({0});
        f.to(0, mid + QPointF(45, 0)).send({0});
        f.up(0).send({0});
    }
    EXPECT_NEAR(tool->params().bandOffset,
                PXBlurModel::bandOffsetForPoint(QPointF((mid + QPointF(45, 0)).toPoint()),
                                                tool->params().handler, rotation),
                1e-9);
    EXPECT_NE(tool->params().bandOffset, 0);

    // the preview follows the touch-made focus
    settle(300);
    const PXBlurParams params = tool->params();
    ok();
    const Image pic = samplePicture(240, 180);
    EXPECT_TRUE(editor_->originalImage().pixelsEqual(
        PXBlurModel::buildResultImage(pic, ImageUtility::gaussBlur(pic, 0.2), params)));
}

TEST_F(EditorTest, SpotMovesWithOneFingerAndSizesWithAPinch) {
    open(samplePicture(240, 180));
    auto* tool = openTool<PXEffectTool>("PXEffectTool");
    ASSERT_TRUE(tool);
    PXToolbarMenuItem* spotCell = nullptr;
    for (auto* c : tool->cells())
        if (c->toolInfo() && c->toolInfo()->toolName == "PXSpotEffect")
            spotCell = c;
    ASSERT_TRUE(spotCell);
    tool->tappedMenu(spotCell);
    settle(100);
    QWidget* spot = tool->controls();
    ASSERT_TRUE(spot);
    const QPointF mid(QPoint(spot->width() / 2, spot->height() / 2));
    {
        Fingers f(spot);
        f.down(0, QPointF(spot->width() / 4.0, spot->height() / 5.0)).send({0});
        f.up(0).send({0});
    }
    EXPECT_NEAR(tool->params().x, std::round(spot->width() / 4.0) / spot->width(), 1e-9);
    EXPECT_NEAR(tool->params().y, std::round(spot->height() / 5.0) / spot->height(), 1e-9);
    EXPECT_EQ(tool->params().r, 0.5);

    {
        Fingers f(spot);
        f.down(0, mid - QPointF(20, 0)).down(1, mid + QPointF(20, 0)).send({0, 1});
        f.to(0, mid - QPointF(30, 0)).to(1, mid + QPointF(30, 0)).send({0, 1});
        EXPECT_NEAR(tool->params().r, PXEffectCatalogue::spotRadiusForPinch(0.5, 1.5), 1e-9);
        f.to(0, mid - QPointF(200, 0)).to(1, mid + QPointF(200, 0)).send({0, 1});
        f.up(0).up(1).send({0, 1});
    }
    EXPECT_EQ(tool->params().r, 1.0) << "a wide pinch stops at the largest spot";
    // the spot did not move with the pinch; "OK" applies what the fingers chose
    EXPECT_NEAR(tool->params().x, std::round(spot->width() / 4.0) / spot->width(), 1e-9);
    settle(200);
    const PXEffectParams chosen = tool->params();
    ok();
    const Image pic = samplePicture(240, 180);
    EXPECT_TRUE(editor_->originalImage().pixelsEqual(PXEffectCatalogue::applyEffect(chosen, pic)));
}

TEST_F(EditorTest, StickersFollowOneFingerAndTwoFingerPinchAndTurn) {
    open(samplePicture(400, 300));
    auto* tool = openTool<PXStickerTool>("PXStickerTool");
    ASSERT_TRUE(tool);
    tool->tappedStickerPanel(tool->cells()[0]);
    PXOverlayView* area = tool->workingView();
    ASSERT_EQ(area->items().size(), 1u);
    const PXOverlayItem placed = area->items()[0];
    const QPointF c = QPointF(placed.center.toPoint());

    // one finger on the picture moves it by the finger's way
    {
        Fingers f(area);
        f.down(0, c).send({0});
        f.to(0, c + QPointF(15, 5)).send({0});
        f.to(0, c + QPointF(30, 10)).send({0});
        f.up(0).send({0});
    }
    EXPECT_EQ(area->items()[0].center, placed.center + QPointF(30, 10));

    // two fingers: half as far apart again and a sixth of a turn clockwise
    const QPointF m = QPointF(area->items()[0].center.toPoint());
    {
        Fingers f(area);
        f.down(0, m - QPointF(20, 0)).send({0});
        f.down(1, m + QPointF(20, 0)).send({1});
        f.to(0, onCircle(m, 30, 210)).to(1, onCircle(m, 30, 30)).send({0, 1});
        f.up(0).up(1).send({0, 1});
    }
    const PXOverlayItem& turned = area->items()[0];
    EXPECT_NEAR(turned.scale, placed.scale * 1.5, placed.scale * 0.03); // whole-point touches
    EXPECT_NEAR(turned.arg, placed.arg + M_PI / 6, 0.03);
    EXPECT_EQ(turned.center, placed.center + QPointF(30, 10)) << "the first finger did not drag it";

    // a pinch far in stops at the smallest sticker
    {
        Fingers f(area);
        f.down(0, m - QPointF(40, 0)).down(1, m + QPointF(40, 0)).send({0, 1});
        f.to(0, m - QPointF(1, 0)).to(1, m + QPointF(1, 0)).send({0, 1});
        f.up(0).up(1).send({0, 1});
    }
    EXPECT_EQ(area->items()[0].scale, 0.2);

    // a finger on the delete button removes it
    {
        Fingers f(area);
        f.down(0, area->deleteCenter()).send({0});
        f.up(0).send({0});
    }
    EXPECT_TRUE(area->items().empty());
}
