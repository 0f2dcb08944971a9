/*
 * Checks the resize panel model and the resize store. PXResizePanelModel, built from a picture
 * size and a limit of 4800, holds width and height texts; with the chain on, setting one side sets
 * the other in the picture's ratio, scaled down so neither side exceeds the limit. acceptsEdit
 * decides, edit by edit, what a field may hold. PXResizeStore validates a size before writing it
 * to user defaults and logging it, and reads preset sizes and the limit from an optional info map,
 * falling back to defaults when entries are empty or invalid.
 */
#include "effects/PXResizeModel.h"
#include "platform/Log.h"
#include "platform/UserDefaults.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

namespace {
// The texts are joined with "x", so an empty field shows as nothing on its side, as in "1000x".
QString fields(const PXResizePanelModel& m) {
    return m.widthText() + "x" + m.heightText();
}
} // namespace

TEST(ResizePanel, ChainKeepsTheRatioWithinTheLimit) {
    struct Case {
        QSizeF picture;
        bool chainOn;
        bool height; // the value goes to the height
        double value;
        QString before; // fields before ("" = the picture's size)
        QString expected;
    };
    // Second case: a width of 4000 on 500x1000 needs a height of 8000, so both scale down until
    // the height is 4800 and the width 2400.
    const Case cases[] = {
        {{1000, 500}, true, false, 4800, "", "4800x2400"},
        {{500, 1000}, true, false, 4000, "", "2400x4800"}, // height would be 8000
        {{500, 1000}, true, true, 9000, "", "2400x4800"},  // over the limit: the limit
        {{1000, 500}, true, false, 1, "", "1x1"},          // the matching side is at least 1
        {{1000, 500}, false, true, 320, "", "1000x320"},   // chain off: only that side
        {{1000, 500}, false, false, 0, "", "1000x500"},    // chain off, nothing: unchanged
        {{1000, 500}, true, false, 0, "", "1000x"},        // chain on, nothing: the other side empties
        {{0, 0}, true, false, 300, "", "300x300"},         // a picture without a size: square
    };
    for (const Case& c : cases) {
        // Each case starts a fresh model, and the chain starts on; pushing the button once turns
        // it off.
        PXResizePanelModel m(c.picture, 4800);
        if (!c.chainOn)
            m.chainBtnDidPush();
        c.height ? m.setImageHeight(c.value) : m.setImageWidth(c.value);
        EXPECT_EQ(fields(m), c.expected) << c.picture.width() << "x" << c.picture.height() << " " << c.value;
    }
}

TEST(ResizePanel, ChainButtonReappliesTheLargerSide) {
    PXResizePanelModel m({1000, 500}, 4800);
    m.chainBtnDidPush(); // off
    m.setImageHeight(900);
    EXPECT_EQ(fields(m), "1000x900");
    // The width of 1000 is the larger side, so the height returns to 1000 / 2 = 500 from the 2:1
    // picture.
    m.chainBtnDidPush(); // on: width 1000 is larger -> height follows
    EXPECT_TRUE(m.chain());
    EXPECT_EQ(fields(m), "1000x500");
}

TEST(ResizePanel, TypingRule) {
    struct Case {
        QString before, after;
        bool accepted;
    };
    // Taken together, the cases accept up to four digits, no leading zero, digits only, and an
    // empty field.
    const Case cases[] = {
        {"", "5", true},      {"480", "4801", true}, {"4800", "48001", false}, // a fifth digit
        {"", "0", false},     {"5", "50", true},     {"4800", "480", true},    // deletion
        {"12", "12a", false}, {"12", "a", false},    {"", "", true},
        {"480", "", true},    {"", "12", true},      {"", "01", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PXResizePanelModel::acceptsEdit(c.before, c.after), c.accepted)
            << c.before.toStdString() << " -> " << c.after.toStdString();
    // a typed value applies with the chain: 9999 is cut to the limit
    PXResizePanelModel m({1000, 500}, 4800);
    m.textFieldDidChange(true, "9999");
    // A 2:1 picture whose larger side is capped at 4800 ends at 4800x2400.
    EXPECT_EQ(fields(m), "4800x2400");
    m.textFieldDidChange(true, "");
    // With the chain on, an empty value clears both fields.
    EXPECT_EQ(fields(m), "x");
}

TEST(ResizeStore, KeepsOnlyWholeSizesWithinTheLimit) {
    TestEnv env;
    auto& d = UserDefaults::standard();
    struct Case {
        QSizeF size;
        bool kept;
    };
    const Case cases[] = {
        {{800, 600}, true}, {{1, 1}, true},  {{4800, 4800}, true}, {{800, 0}, false}, // cleared height
        {{0, 600}, false},  {{0, 0}, false}, {{4801, 10}, false},  {{800.5, 600}, false}, {{-5, 600}, false},
    };
    for (const Case& c : cases) {
        // Known values are set first, so a rejected size can be shown to leave both untouched.
        d.setDouble("NewWidth", 123);
        d.setDouble("NewHeight", 45);
        // A fresh capture per case, so each log check sees only that case's output.
        LogCapture log;
        const QString problem = PXResizeStore::storeSize(d, c.size, 4800);
        EXPECT_EQ(problem.isEmpty(), c.kept) << c.size.width() << "x" << c.size.height();
        if (c.kept) {
            EXPECT_EQ(d.doubleForKey("NewWidth"), c.size.width());
            EXPECT_EQ(d.doubleForKey("NewHeight"), c.size.height());
            // The log text must match exactly, spelling included; %f prints six decimals, so 800
            // appears as 800.000000.
            EXPECT_TRUE(log.contains(QString::asprintf("New SIZE Widht %f", c.size.width())));
            EXPECT_TRUE(log.contains(QString::asprintf("New SIZE height%f", c.size.height())));
        } else {
            // neither side is written, and the answer says why
            EXPECT_EQ(d.doubleForKey("NewWidth"), 123);
            EXPECT_EQ(d.doubleForKey("NewHeight"), 45);
            // Every rejection names the limit.
            EXPECT_TRUE(problem.contains("4800"));
        }
    }
    EXPECT_TRUE(PXResizeStore::problemWithSize({800, 0}, 4800).contains("height is empty"));
}

TEST(ResizeStore, OptionalInfoFallsBackToTheDefaults) {
    // With no info map, nine built-in presets are returned.
    EXPECT_EQ(PXResizeStore::presetSizes(nullptr).size(), 9u);
    QVariantMap info{{"presetSizes", QVariantList{100.0, 200.0}}, {"limitSize", 1000.0}};
    EXPECT_EQ(PXResizeStore::presetSizes(&info), (std::vector<double>{100, 200}));
    EXPECT_EQ(PXResizeStore::limitSize(&info), 1000);
    QVariantMap empty{{"presetSizes", QVariantList{}}, {"limitSize", -3}};
    // An empty preset list and a negative limit both fall back to the defaults, whose last preset
    // is 4800.
    EXPECT_EQ(PXResizeStore::presetSizes(&empty).back(), 4800);
    EXPECT_EQ(PXResizeStore::limitSize(&empty), 4800);
}
