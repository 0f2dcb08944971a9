#include "app/CanvasWindow.h"
#include "app/EditorScreen.h"
#include "canvas/WBDrawingViewController.h"
#include "panels/ColorControls.h"
#include "panels/HostedPanel.h"
#include "panels/PanelSlider.h"
#include "panels/WBColorPickerViewController.h"
#include "panels/WBLineWidthViewController.h"
#include "panels/WBTransparencyViewController.h"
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
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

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
    EXPECT_FALSE(action(window, "undoButton")->isEnabled()) << "locked while resize mode is on";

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

// The design is shown aspect-fit and centred in whatever room the window gives it. A tap at the
// same place of the shown screen must mark the same design pixel whatever the window's size; the
// widget points are worked out here from the window's size alone, not from the widget's mapping.
TEST(CanvasWindow, ClickLandsOnTheSameDesignPixelAtEveryWindowSize) {
    TestEnv env;
    const QSizeF screen(1024, 768);
    CanvasWindow window(screen);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto& c = window.controller();
    action(window, "tool:Pen")->trigger();
    c.toolSettings->lineWidth = 2;
    const QPointF target(412.5, 301.5); // a point of the screen view, inside the drawing band
    const QPointF expected = c.layerContainerView->convertFromRoot(target);
    for (const QSize size : {QSize(700, 900), QSize(1500, 640), QSize(1024, 768)}) {
        window.resize(size.width(), size.height() + window.menuBar()->height());
        QTest::qWait(20);
        CanvasWidget& w = window.canvas();
        const double k = std::min(w.width() / screen.width(), w.height() / screen.height());
        const QPointF origin((w.width() - screen.width() * k) / 2, (w.height() - screen.height() * k) / 2);
        const QPoint click = (origin + target * k).toPoint();
        c.clearActiveLayer();
        QTest::mousePress(&w, Qt::LeftButton, Qt::NoModifier, click);
        QTest::mouseRelease(&w, Qt::LeftButton, Qt::NoModifier, click);
        if (c.isResizeModeOn())
            action(window, "resizeButton")->trigger();
        const Image img = c.activeImageView()->image();
        ASSERT_FALSE(img.isNull()) << size.width();
        // one widget pixel is at most 1/k points: the dot's centre is within that of the target
        const double slack = 1.0 / k + 1.5;
        bool hit = false;
        for (int y = int(expected.y() - slack); y <= int(expected.y() + slack); ++y)
            for (int x = int(expected.x() - slack); x <= int(expected.x() + slack); ++x)
                hit = hit || alphaAt(img, x, y) > 0;
        EXPECT_TRUE(hit) << "window " << size.width() << "x" << size.height();
        const double far = 12;
        EXPECT_EQ(alphaAt(img, int(expected.x() + far), int(expected.y())), 0);
        EXPECT_EQ(alphaAt(img, int(expected.x() - far), int(expected.y())), 0);
    }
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
