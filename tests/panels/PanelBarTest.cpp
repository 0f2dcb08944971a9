#include "panels/PanelScreen.h"
#include "tests/support/TestEnv.h"

#include <QtGui/QFontMetrics>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

// A panel's title shows whole where the bar has room for it beside its buttons, centred when it
// can be, smaller when it must be, and never lies under a button; only a title longer than all
// the room is shortened.
TEST(PanelBar, TheTitleIsWholeBesideTheBarButtons) {
    TestEnv env;
    struct Case {
        const char* title;
        const char* left;
        const char* right;
        int width;
        bool whole;
        bool centred; // on the bar, not only in the room between the buttons
    };
    const Case cases[] = {
        {"Layer Settings", "\u2039 Back", "", 284, true, false},
        {"Layer Settings", "\u2039 Back", "", 320, true, true},
        {"Layers", "Done", "Edit", 284, true, true},
        {"Colour Brush Settings", "Cancel", "Done", 320, true, false},
        {"Colour Brushes", "Cancel", "Done", 284, true, true},
        {"Brush Settings", "", "", 200, true, true},
        {"A title far too long for any panel bar to hold whole", "\u2039 Back", "Done", 284, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.title) + " at " + std::to_string(c.width));
        PanelScreen panel;
        panel.setLeftBarButton(c.left, [] {});
        panel.setRightBarButton(c.right, [] {});
        panel.setTitle(c.title);
        panel.resize(c.width, 400);
        panel.show();
        auto* label = panel.findChild<QLabel*>("navTitle");
        ASSERT_NE(label, nullptr);
        const QRect shown = label->geometry();
        EXPECT_EQ(panel.title(), c.title);
        EXPECT_EQ(label->accessibleName(), c.title);
        EXPECT_GE(shown.left(), 0);
        EXPECT_LE(shown.right(), c.width - 1);
        for (QPushButton* b : {panel.leftBarButton(), panel.rightBarButton()}) {
            if (!b->isHidden()) {
                EXPECT_FALSE(shown.intersects(b->geometry())) << b->text().toStdString();
            }
        }
        const int needed = QFontMetrics(label->font()).horizontalAdvance(label->text());
        EXPECT_LE(needed, shown.width()) << "the label holds what it shows";
        if (c.whole) {
            EXPECT_EQ(label->text(), c.title);
            if (c.centred) {
                EXPECT_NEAR(shown.center().x(), c.width / 2.0, 2) << "centred on the bar";
            }
        } else {
            EXPECT_TRUE(label->text().endsWith(QChar(0x2026)));
        }
    }
}
