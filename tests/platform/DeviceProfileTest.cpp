/*
 * Checks how DeviceProfile::named resolves full names, bare sizes and aliases to a profile with a
 * size, a pad flag, a scale and a bottom inset, and which names it refuses. Also checks how the
 * requested name is read from the command line, and that makeCurrent copies a profile into the
 * global Screen state.
 */
#include "platform/DeviceProfile.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

TEST(DeviceProfile, TheScreensTheEditorCanBeShownAs) {
    struct Case {
        QString requested;
        QString name;
        QSizeF size;
        bool pad;
        double scale;
        double inset;
    } cases[] = {
        {"phone-320x568", "phone-320x568", {320, 568}, false, 2, 0},
        {"375x667", "phone-375x667", {375, 667}, false, 2, 0},
        {"tall-phone", "phone-375x812", {375, 812}, false, 3, 34},
        {"phone-414x736", "phone-414x736", {414, 736}, false, 3, 0},
        {"tablet-768x1024", "tablet-768x1024", {768, 1024}, true, 2, 0},
        {"Tablet", "tablet-1024x768", {1024, 768}, true, 2, 0},
        {"1024x1366", "tablet-1024x1366", {1024, 1366}, true, 2, 20},
        {"large-tablet", "tablet-1366x1024", {1366, 1024}, true, 2, 20},
    };
    // The requested text may be a full name, a bare size that gains its kind prefix, or an alias
    // such as tall-phone; each resolves to one canonical name.
    for (const auto& c : cases) {
        const auto p = DeviceProfile::named(c.requested);
        ASSERT_TRUE(p) << c.requested;
        EXPECT_EQ(p->name, c.name);
        EXPECT_EQ(p->size, c.size);
        EXPECT_EQ(p->isPad(), c.pad);
        EXPECT_EQ(p->scale, c.scale);
        EXPECT_EQ(p->bottomSafeAreaInset, c.inset);
    }
    // Refused: empty text, unknown words, a partial size, anything path-like, and a size with no
    // matching profile.
    for (const QString bad : {"", "watch", "320x", "../tablet", "phone-1x1"})
        EXPECT_FALSE(DeviceProfile::named(bad)) << bad;
    EXPECT_EQ(DeviceProfile::desktopDefault().name, "tablet-1024x768");
}

TEST(DeviceProfile, OptionAndCurrentScreen) {
    using Args = QStringList;
    EXPECT_EQ(DeviceProfile::requestedName(Args{"posterly"}), std::nullopt);
    EXPECT_EQ(DeviceProfile::requestedName(Args{"posterly", "--device", "tall-phone"}), "tall-phone");
    EXPECT_EQ(DeviceProfile::requestedName(Args{"posterly", "--device=375x812"}), "375x812");
    // The flag with nothing after it gives an empty string, which differs from the nullopt
    // returned when the flag is absent.
    EXPECT_EQ(DeviceProfile::requestedName(Args{"posterly", "--device"}), QString());

    // makeCurrent replaces Screen's global state, so the final call leaves the desktop default in
    // place.
    DeviceProfile::named("tall-phone")->makeCurrent();
    EXPECT_FALSE(Screen::isPad());
    EXPECT_EQ(Screen::size(), QSizeF(375, 812));
    EXPECT_EQ(Screen::mainScale(), 3);
    EXPECT_EQ(Screen::bottomSafeAreaInset(), 34);
    DeviceProfile::desktopDefault().makeCurrent();
    EXPECT_TRUE(Screen::isPad());
    EXPECT_EQ(Screen::bottomSafeAreaInset(), 0);
}
