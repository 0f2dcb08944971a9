/*
 * Checks that Uuid::makeString gives upper-case text that isUuidString accepts, and that
 * isUuidString refuses wrong lengths, non-hex digits, wrong separators and other strings.
 */
#include "platform/Uuid.h"

#include <gtest/gtest.h>

TEST(Uuid, MakesUpperCaseGroupedStringsAndRecognisesOnlyThatShape) {
    const QString u = Uuid::makeString();
    EXPECT_TRUE(Uuid::isUuidString(u));
    EXPECT_EQ(u, u.toUpper());
    for (const char* bad : {"", "../etc/passwd", "12345678-1234-1234-1234-12345678901", "backup",
                            "12345678-1234-1234-1234-12345678901G", "12345678/1234-1234-1234-123456789012"})
        EXPECT_FALSE(Uuid::isUuidString(bad)) << bad;
}
