#include "app/CanvasWindow.h"
#include "app/EditorScreen.h"
#include "canvas/ActivityIndicatorView.h"
#include "canvas/WBDrawingViewController.h"
#include "document/FolderWriteQueue.h"
#include "panels/ColorControls.h"
#include "panels/HostedPanel.h"
#include "panels/PanelSlider.h"
#include "panels/WBColorPickerViewController.h"
#include "panels/WBLineWidthViewController.h"
#include "panels/WBTransparencyViewController.h"
#include "platform/DeviceProfile.h"
#include "platform/Dialogs.h"
#include "platform/Queues.h"
#include "platform/Screen.h"
#include "platform/ui/CanvasWidget.h"
#include "platform/ui/Presenter.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/TestEnv.h"

#include <QtCore/QFileInfo>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>
#include <optional>

namespace {
// Widget pixel for a point of the screen view.
QPoint widgetPoint(CanvasWidget& w, QPointF screen) {
    return w.rootToWidget().map(screen).toPoint();
}

void drag(CanvasWidget& w, std::initializer_list<QPointF> screenPoints) {
    auto it = screenPoints.begin();
    QTest::mousePress(&w, Qt::LeftButton, Qt::NoModifier, widgetPoint(w, *it));
    for (++it; it != screenPoints.end(); ++it)
        QTest::mouseMove(&w, widgetPoint(w, *it));
    QTest::mouseRelease(&w, Qt::LeftButton, Qt::NoModifier, widgetPoint(w, *(screenPoints.end() - 1)));
}

QAction* action(CanvasWindow& window, const QString& name) {
    return window.findChild<QAction*>(name);
}
} // namespace

TEST(CanvasWindow, MouseStrokesThroughTheWidgetDrawOnTheActiveLayer) {
    TestEnv env;
    CanvasWindow window(QSizeF(1024, 768));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto& c = window.controller();
    action(window, "tool:Pen")->trigger();
    EXPECT_EQ(c.toolSettings->drawingTool, "Pen");
    c.toolSettings->lineWidth = 10;
    drag(window.canvas(), {{200, 300}, {260, 300}, {320, 300}, {380, 300}});
    const QPointF layerPoint = c.layerContainerView->convertFromRoot(QPointF(300, 300));
    const Image img = c.activeImageView()->image();
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(alphaAt(img, int(layerPoint.x()), int(layerPoint.y())), 255);
    EXPECT_TRUE(c.isResizeModeOn()) << "the pen hands over to resize mode";
    EXPECT_FALSE(window.screen().button("undoButton")->isEnabled()) << "locked while resize mode is on";

    // In resize mode a drag moves the layer; switching off writes it back.
    drag(window.canvas(), {{500, 400}, {520, 400}, {550, 400}});
    action(window, "resizeButton")->trigger();
    EXPECT_FALSE(c.isResizeModeOn());
    const Image moved = c.activeImageView()->image();
    const QPointF shifted = c.layerContainerView->convertFromRoot(QPointF(300 + 50, 300));
    EXPECT_EQ(alphaAt(moved, int(shifted.x()), int(shifted.y())), 255);
    const QPointF before = c.layerContainerView->convertFromRoot(QPointF(205, 300));
    EXPECT_EQ(alphaAt(moved, int(before.x()), int(before.y())), 0);
    MainQueue::drain();
}

// The design is shown aspect-fit and centred in whatever room the window gives it. A pen dot put
// at the same place of the shown screen must change the same design pixels whatever the window's
// size. The widget points are worked out here from the canvas's size alone, not from the widget's
// own mapping. Where the place falls on a whole widget pixel at every size (the scales below), the
// dots are identical; at a scale where it cannot, the dot moves by less than one widget pixel.
TEST(CanvasWindow, ClickLandsOnTheSameDesignPixelAtEveryWindowSize) {
    TestEnv env;
    const QSizeF screen(1024, 768);
    CanvasWindow window(screen);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto& c = window.controller();
    action(window, "tool:Pen")->trigger();
    c.toolSettings->lineWidth = 3;
    const QPointF target(412, 300); // a point of the screen view inside the drawing band
    const QPointF expected = c.layerContainerView->convertFromRoot(target);

    // The dot drawn by a click at the canvas pixel that shows `target` when the canvas is `size`.
    auto dotAt = [&](QSize size) -> std::optional<Image> {
        CanvasWidget& w = window.canvas();
        for (int i = 0; i < 3 && w.size() != size; ++i) {
            window.resize(window.size() + size - w.size());
            QTest::qWait(20);
        }
        if (w.size() != size) {
            ADD_FAILURE() << "the canvas did not take " << size.width() << "x" << size.height();
            return std::nullopt;
        }
        const double k = std::min(w.width() / screen.width(), w.height() / screen.height());
        const QPointF origin((w.width() - screen.width() * k) / 2, (w.height() - screen.height() * k) / 2);
        const QPoint click = (origin + target * k).toPoint();
        c.clearActiveLayer();
        QTest::mousePress(&w, Qt::LeftButton, Qt::NoModifier, click);
        QTest::mouseRelease(&w, Qt::LeftButton, Qt::NoModifier, click);
        if (c.isResizeModeOn())
            action(window, "resizeButton")->trigger();
        return c.activeImageView()->image();
    };
    struct Dot {
        QPointF centre;
        int pixels = 0;
    };
    auto measure = [](const Image& img) {
        double sx = 0, sy = 0, sum = 0;
        Dot d;
        for (int y = 0; y < img.pixelSize().height(); ++y)
            for (int x = 0; x < img.pixelSize().width(); ++x)
                if (const int a = alphaAt(img, x, y)) {
                    sx += a * (x + 0.5);
                    sy += a * (y + 0.5);
                    sum += a;
                    ++d.pixels;
                }
        if (sum > 0)
            d.centre = QPointF(sx / sum, sy / sum);
        return d;
    };

    // The pen skips a touch that starts where the last stroke ended; a first dot here puts every
    // dot below in the same case.
    ASSERT_TRUE(dotAt(QSize(1024, 868)));
    const std::optional<Image> reference = dotAt(QSize(1024, 868)); // scale 1, bands above and below
    ASSERT_TRUE(reference && !reference->isNull());
    const Dot ref = measure(*reference);
    ASSERT_GT(ref.pixels, 0);
    EXPECT_NEAR(ref.centre.x(), expected.x(), 1.0);
    EXPECT_NEAR(ref.centre.y(), expected.y(), 1.0);
    const QSize exact[] = {
        QSize(512, 484),   // 0.5
        QSize(768, 676),   // 0.75
        QSize(1280, 1060), // 1.25
        QSize(1224, 768),  // 1, bands left and right
    };
    for (const QSize size : exact) {
        SCOPED_TRACE(testing::Message() << "canvas " << size.width() << "x" << size.height());
        const std::optional<Image> dot = dotAt(size);
        ASSERT_TRUE(dot && !dot->isNull());
        EXPECT_TRUE(dot->pixelsEqual(*reference)) << "the same design pixels, the same values";
    }
    // 700 wide: 0.68 widget pixels a point; the click's pixel is up to half a pixel from the target.
    const std::optional<Image> odd = dotAt(QSize(700, 900));
    ASSERT_TRUE(odd && !odd->isNull());
    const Dot d = measure(*odd);
    const double pixelsPerPoint = c.layerContainerView->convertFromRoot(QPointF(1, 0)).x() -
                                  c.layerContainerView->convertFromRoot(QPointF(0, 0)).x();
    const double slack = 0.5 / (700 / screen.width()) * pixelsPerPoint;
    ASSERT_GT(d.pixels, 0);
    EXPECT_NEAR(d.centre.x(), ref.centre.x(), slack + 0.1);
    EXPECT_NEAR(d.centre.y(), ref.centre.y(), slack + 0.1);
    MainQueue::drain();
}

TEST(CanvasWindow, ToolShortcutsPickToolsAndLayerButtonsEditTheStack) {
    TestEnv env;
    CanvasWindow window(QSizeF(1024, 768));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto& c = window.controller();
    struct Key {
        QKeySequence key;
        QString tool;
    } keys[] = {{QKeySequence("E"), "Eraser"},
                {QKeySequence("Shift+O"), "Ellipse (fill)"},
                {QKeySequence("L"), "Line"},
                {QKeySequence("F"), "Fill (bucket)"},
                {QKeySequence("P"), "Pen"}};
    for (const auto& k : keys) {
        QTest::keySequence(&window, k.key);
        EXPECT_EQ(c.toolSettings->drawingTool, k.tool);
    }
    QTest::keySequence(&window, QKeySequence("Ctrl+Shift+N"));
    ASSERT_EQ(c.layers.size(), 2u);
    EXPECT_EQ(c.activeLayerIndex, 0u);
    MainQueue::drain();
}

TEST(CanvasWindow, SavingWritesTheDesignAndReopensIt) {
    TestEnv env;
    auto scripted = std::make_unique<ScriptedDialogs>();
    ScriptedDialogs* dialogs = scripted.get();
    Dialogs::setShared(std::move(scripted));
    CanvasWindow window(QSizeF(1024, 768));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.controller().addNewLayer();
    QTest::keySequence(&window, QKeySequence::Save);
    MainQueue::drain();
    auto& reopened = window.controller();
    ASSERT_FALSE(reopened.drawingID.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(env.documents() + "/drawings/" + reopened.drawingID + "/layers.txt"));
    EXPECT_EQ(reopened.layers.size(), 2u) << "the saved design is open again";
    EXPECT_TRUE(dialogs->hudVisible());
    EXPECT_EQ(dialogs->hudText(), "Design saved");
    Dialogs::setShared(nullptr);
}

// The toolbar's panel buttons open the panels over the window; what the user
// sets there reaches the design's settings when the panel closes.
TEST(CanvasWindow, PanelButtonsOpenPanelsThatReportWhenTheyClose) {
    TestEnv env;
    Screen::setIdiom(Screen::Idiom::Pad);
    CanvasWindow window(QSizeF(1024, 768));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto& s = *window.controller().toolSettings;
    s.lineWidth = 12;
    s.transparency = 0;
    struct Case {
        const char* button;
        std::function<void(QWidget*)> act;
        std::function<bool()> applied;
    } cases[] = {
        {"ToolSizeButton",
         [](QWidget* w) {
             auto* p = dynamic_cast<WBLineWidthViewController*>(w);
             ASSERT_NE(p, nullptr);
             p->widthSlider()->setValue(37.9);
         },
         [&] { return s.lineWidth == 37; }},
        {"TransparencyButton",
         [](QWidget* w) {
             auto* p = dynamic_cast<WBTransparencyViewController*>(w);
             ASSERT_NE(p, nullptr);
             p->transparencySlider()->setValue(40);
         },
         [&] { return s.transparency == 40; }},
        {"color2Button",
         [](QWidget* w) {
             auto* p = dynamic_cast<WBColorPickerViewController*>(w);
             ASSERT_NE(p, nullptr);
             EXPECT_EQ(p->tag, 2);
             p->controls().setColor(Color{0, 1, 0, 1});
         },
         [&] {
             return s.secondaryColor == Color{0, 1, 0, 1};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        action(window, c.button)->trigger();
        Presenter& presenter = window.screen().presenter();
        ASSERT_TRUE(presenter.isPresenting());
        EXPECT_TRUE(presenter.isPopover()) << "tablets show panels as popovers";
        EXPECT_TRUE(presenter.frame()->isVisible());
        auto* hosted = dynamic_cast<HostedPanel*>(presenter.panel());
        ASSERT_NE(hosted, nullptr);
        c.act(hosted->presented());
        EXPECT_FALSE(c.applied()) << "nothing reaches the design while the panel is open";
        QTest::keyClick(&window, Qt::Key_Escape);
        EXPECT_TRUE(c.applied());
        EXPECT_FALSE(presenter.isPresenting());
    }
    // A click outside the popover closes it too.
    action(window, "ToolSizeButton")->trigger();
    Presenter& presenter = window.screen().presenter();
    ASSERT_TRUE(presenter.isPresenting());
    const QPoint outside(5, window.screen().height() - 5);
    QWidget* under = window.screen().childAt(outside);
    ASSERT_NE(under, nullptr);
    QTest::mouseClick(under, Qt::LeftButton, Qt::NoModifier, under->mapFrom(&window.screen(), outside));
    EXPECT_FALSE(presenter.isPresenting());
    MainQueue::drain();
}

// On phones a panel takes the whole device screen, opaque, and its bar's Done closes it; the
// "More" list runs the command of the row picked after closing itself.
TEST(CanvasWindow, PhonePanelsCoverTheScreenAndCloseWithDone) {
    TestEnv env;
    Screen::setIdiom(Screen::Idiom::Phone);
    const QSizeF phone(375, 667);
    Screen::setSize(phone);
    {
        CanvasWindow window(phone);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        auto& c = window.controller();
        QTest::mouseClick(&window.canvas(), Qt::LeftButton, Qt::NoModifier, window.canvas().rect().center());
        action(window, "moreButton")->trigger();
        Presenter& presenter = window.screen().presenter();
        ASSERT_TRUE(presenter.isPresenting());
        EXPECT_FALSE(presenter.isPopover());
        QWidget* frame = presenter.frame();
        const QRectF screenRect = window.screen().screenRect();
        const QRect g = frame->geometry();
        for (const auto& [got, want] : {std::pair{g.left(), screenRect.left()},
                                        {g.top(), screenRect.top()},
                                        {g.right() + 1, screenRect.right()},
                                        {g.bottom() + 1, screenRect.bottom()}})
            EXPECT_NEAR(got, want, 1.0) << "the panel covers the device screen";
        // nothing of the canvas or its bars shows through
        const QImage shot = frame->grab().toImage();
        const QColor middle = shot.pixelColor(shot.width() / 2, shot.height() * 9 / 10);
        EXPECT_LT(middle.lightness(), 60) << "the panel's own dark surface";
        // the list holds the commands the phone bars have no room for
        QToolButton* swap = nullptr;
        for (auto* b : frame->findChildren<QToolButton*>("commandRow"))
            if (b->text().startsWith("Swap Colours"))
                swap = b;
        ASSERT_NE(swap, nullptr);
        const auto first = c.toolSettings->primaryColor, second = c.toolSettings->secondaryColor;
        QTest::mouseClick(swap, Qt::LeftButton);
        QTest::qWait(10);
        EXPECT_FALSE(presenter.isPresenting());
        EXPECT_EQ(c.toolSettings->primaryColor, second);
        EXPECT_EQ(c.toolSettings->secondaryColor, first);

        action(window, "moreButton")->trigger();
        auto* done = presenter.frame()->findChild<QToolButton*>("navDoneButton");
        ASSERT_NE(done, nullptr);
        ASSERT_TRUE(done->isVisible());
        QTest::mouseClick(done, Qt::LeftButton);
        EXPECT_FALSE(presenter.isPresenting());
        MainQueue::drain();
    }
    Screen::setIdiom(Screen::Idiom::Pad);
    Screen::setSize(QSizeF(1024, 768));
}

namespace {
// Makes a device profile current for one test and puts the desktop's default back.
struct ProfileScope {
    explicit ProfileScope(const QString& name) { DeviceProfile::named(name)->makeCurrent(); }
    ~ProfileScope() {
        DeviceProfile::desktopDefault().makeCurrent();
        Screen::setMainScale(1.0);
    }
};
} // namespace

// The layers panel on each kind of screen: on tablets a popover card whose arrow points at the
// Layers button; on phones a panel over the whole device screen, closed by its "Done". Every
// toolbar button's tooltip names its command and shortcut.
TEST(CanvasWindow, PanelsPointAtTheirButtonOnTabletsAndCoverPhoneScreens) {
    for (const char* profileName : {"tablet-1024x768", "tablet-768x1024", "phone-320x568", "phone-375x812"}) {
        SCOPED_TRACE(profileName);
        TestEnv env;
        ProfileScope profile(profileName);
        CanvasWindow window(Screen::size());
        window.resize(900, 820);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EditorScreen& screen = window.screen();

        for (QToolButton* b : screen.findChildren<QToolButton*>("toolbarButton")) {
            const QString outlet = b->property("outlet").toString();
            QAction* a = b->defaultAction();
            ASSERT_NE(a, nullptr) << outlet.toStdString();
            EXPECT_FALSE(b->toolTip().isEmpty()) << outlet.toStdString();
            if (!a->shortcut().isEmpty()) {
                EXPECT_TRUE(b->toolTip().contains(a->shortcut().toString(QKeySequence::NativeText)))
                    << outlet.toStdString() << ": " << b->toolTip().toStdString();
            }
        }

        QToolButton* layers = screen.button("layerButton");
        ASSERT_NE(layers, nullptr);
        QTest::mouseClick(layers, Qt::LeftButton);
        Presenter& presenter = screen.presenter();
        ASSERT_TRUE(presenter.isPresenting());
        QWidget* frame = presenter.frame();
        ASSERT_TRUE(frame->isVisible());
        const QRect button(layers->mapTo(&screen, QPoint(0, 0)), layers->size());
        const QRectF device = screen.screenRect();
        if (Screen::isPad()) {
            ASSERT_TRUE(presenter.isPopover());
            const QRect card = frame->geometry();
            EXPECT_TRUE(device.toAlignedRect().contains(card)) << "inside the device screen";
            const bool below = card.top() >= button.center().y();
            EXPECT_EQ(below ? card.top() : card.bottom() + 1, below ? button.bottom() + 1 : button.top())
                << "the card touches its button";
            // The arrow's tip is drawn right over the button's middle, and only there.
            const QImage shot = frame->grab().toImage();
            const int tipRow = below ? 3 : shot.height() - 4;
            const int tipX = button.center().x() - card.x();
            ASSERT_TRUE(tipX > 0 && tipX < shot.width());
            EXPECT_GT(qAlpha(shot.pixel(tipX, tipRow)), 200);
            for (int x : {tipX - 40, tipX + 40}) {
                if (x >= 0 && x < shot.width()) {
                    EXPECT_EQ(qAlpha(shot.pixel(x, tipRow)), 0) << x;
                }
            }
            // a click beside the card closes it
            QWidget* backdrop = screen.findChild<QWidget*>("popoverBackdrop");
            ASSERT_NE(backdrop, nullptr);
            QTest::mouseClick(backdrop, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
        } else {
            EXPECT_FALSE(presenter.isPopover());
            EXPECT_EQ(frame->geometry(), device.toAlignedRect()) << "the whole device screen";
            // one "Done" in the bar, whole on the screen
            QAbstractButton* done = nullptr;
            int dones = 0;
            for (QAbstractButton* b : frame->findChildren<QAbstractButton*>())
                if (b->isVisible() && b->text() == "Done") {
                    done = b;
                    ++dones;
                }
            ASSERT_NE(done, nullptr);
            EXPECT_EQ(dones, 1);
            const QRect doneRect(done->mapTo(&screen, QPoint(0, 0)), done->size());
            EXPECT_TRUE(device.toAlignedRect().contains(doneRect)) << "Done is on the screen, whole";
            // Clear of the status bar and the home indicator where the screen has them, as the
            // editor's own bars are.
            const double k = screen.pointScale();
            const double top = std::max(0.0, window.controller().topToolbar->frame().top());
            EXPECT_GE(doneRect.top(), device.top() + top * k - 1);
            auto* add = frame->findChild<QPushButton*>("addLayerButton");
            ASSERT_NE(add, nullptr);
            const QRect addRect(add->mapTo(&screen, QPoint(0, 0)), add->size());
            EXPECT_LE(addRect.bottom() + 1, device.bottom() - Screen::bottomSafeAreaInset() * k + 1);
            if (std::string(profileName) == "phone-375x812") {
                EXPECT_GT(top, 0);
                EXPECT_GT(Screen::bottomSafeAreaInset(), 0);
            }
            QTest::mouseClick(done, Qt::LeftButton);
        }
        EXPECT_FALSE(presenter.isPresenting());
        MainQueue::drain();
    }
}

namespace {
// Records the areas a widget repaints.
class PaintLog : public QObject {
public:
    std::vector<QRect> areas;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            areas.push_back(static_cast<QPaintEvent*>(e)->region().boundingRect());
        return false;
    }
};
} // namespace

// The busy indicator turns while undo steps are written. Each step redraws the spinner's square
// only: turning the whole view redrew every layer of the screen twelve times a second, which on a
// design of many layers kept the user-interface thread so busy that the written steps' reports
// (which remove the spinner) and the user's input waited for seconds.
TEST(CanvasWindow, TheBusyIndicatorRedrawsOnlyItsOwnSquareAndGoesWithTheLastWrite) {
    TestEnv env;
    CanvasWindow window(QSizeF(1024, 768));
    window.resize(1024, 800);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto& c = window.controller();
    FolderWriteQueue::waitForAll(); // the opening's step is written: nothing else takes the spinner away
    MainQueue::drain();
    c.showBusyIndicator();
    window.screen().refresh();
    auto* spinner = dynamic_cast<ActivityIndicatorView*>(
        c.screenView->viewWithTag(WBDrawingViewController::kBusyIndicatorTag));
    ASSERT_NE(spinner, nullptr);
    CanvasWidget& canvas = window.canvas();
    const QRectF b = spinner->bounds();
    const QPolygonF corners({spinner->convertToRoot(b.topLeft()), spinner->convertToRoot(b.topRight()),
                             spinner->convertToRoot(b.bottomRight()),
                             spinner->convertToRoot(b.bottomLeft())});
    const QRect square =
        canvas.rootToWidget().map(corners).boundingRect().toAlignedRect().adjusted(-3, -3, 3, 3);
    ASSERT_LT(square.width(), canvas.width() / 2);
    // The spinner's arrival repaints the whole view, in the next frame, after the state changes it
    // set off: those run, and that frame is painted now, before any paint is counted. Every paint
    // after it is the spinner turning, however slowly the machine gets to them.
    MainQueue::drain();
    canvas.paintPendingNow();
    canvas.repaint();
    PaintLog log;
    canvas.installEventFilter(&log);
    const int phase = spinner->phase();
    ASSERT_TRUE(QTest::qWaitFor([&] { return spinner->phase() != phase && log.areas.size() >= 3; }, 30000))
        << "it turns, and is painted turning";
    canvas.removeEventFilter(&log);
    for (const QRect& r : log.areas)
        EXPECT_TRUE(square.contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();

    // Layers added in a row: the spinner goes with the last of their steps.
    c.hideBusyIndicator();
    for (int i = 0; i < 4; ++i)
        c.addLayerTapped();
    MainQueue::drain();
    EXPECT_EQ(c.undoHistory.pendingWrites(), 0);
    EXPECT_EQ(c.screenView->viewWithTag(WBDrawingViewController::kBusyIndicatorTag), nullptr);
}
