#include "app/CanvasWindow.h"
#include "canvas/WBDrawingViewController.h"
#include "panels/ColorControls.h"
#include "panels/PanelSlider.h"
#include "panels/WBColorPickerViewController.h"
#include "panels/WBLineWidthViewController.h"
#include "panels/WBTransparencyViewController.h"
#include "platform/Dialogs.h"
#include "platform/Queues.h"
#include "platform/Screen.h"
#include "platform/ui/CanvasWidget.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/TestEnv.h"

#include <QtCore/QFileInfo>
#include <QtGui/QAction>
#include <QtTest/QTest>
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
    action(window, "Pen")->trigger();
    EXPECT_EQ(c.toolSettings->drawingTool, "Pen");
    c.toolSettings->lineWidth = 10;
    drag(window.canvas(), {{200, 300}, {260, 300}, {320, 300}, {380, 300}});
    const QPointF layerPoint = c.layerContainerView->convertFromRoot(QPointF(300, 300));
    const Image img = c.activeImageView()->image();
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(alphaAt(img, int(layerPoint.x()), int(layerPoint.y())), 255);
    EXPECT_TRUE(c.isResizeModeOn()) << "the pen hands over to resize mode";
    EXPECT_FALSE(action(window, "Undo")->isEnabled()) << "locked while resize mode is on";

    // In resize mode a drag moves the layer; switching off writes it back.
    drag(window.canvas(), {{500, 400}, {520, 400}, {550, 400}});
    action(window, "Move / Zoom")->trigger();
    EXPECT_FALSE(c.isResizeModeOn());
    const Image moved = c.activeImageView()->image();
    const QPointF shifted = c.layerContainerView->convertFromRoot(QPointF(300 + 50, 300));
    EXPECT_EQ(alphaAt(moved, int(shifted.x()), int(shifted.y())), 255);
    const QPointF before = c.layerContainerView->convertFromRoot(QPointF(205, 300));
    EXPECT_EQ(alphaAt(moved, int(before.x()), int(before.y())), 0);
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
        {"Width",
         [](QWidget* w) {
             auto* p = dynamic_cast<WBLineWidthViewController*>(w);
             ASSERT_NE(p, nullptr);
             p->widthSlider()->setValue(37.9);
         },
         [&] { return s.lineWidth == 37; }},
        {"Transparency",
         [](QWidget* w) {
             auto* p = dynamic_cast<WBTransparencyViewController*>(w);
             ASSERT_NE(p, nullptr);
             p->transparencySlider()->setValue(40);
         },
         [&] { return s.transparency == 40; }},
        {"Fill colour",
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
        PanelPopover* popover = window.panelPopover();
        ASSERT_NE(popover, nullptr);
        EXPECT_TRUE(popover->isVisible());
        c.act(popover->presented());
        EXPECT_FALSE(c.applied()) << "nothing reaches the design while the panel is open";
        QTest::keyClick(popover, Qt::Key_Escape);
        EXPECT_TRUE(c.applied());
        EXPECT_EQ(window.panelPopover(), nullptr);
    }
    // A click outside the popover closes it too.
    action(window, "Width")->trigger();
    ASSERT_NE(window.panelPopover(), nullptr);
    QTest::mouseClick(window.panelPopover(), Qt::LeftButton, Qt::NoModifier, QPoint(5, window.height() - 5));
    EXPECT_EQ(window.panelPopover(), nullptr);
    MainQueue::drain();
}
