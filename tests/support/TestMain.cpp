#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

// Every test binary runs inside one application object on the offscreen
// platform, so queues, timers, fonts and widgets work without a display.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // What the program keeps in its cache folder (the outlines' places) goes to the build tree, not
    // the home folder, and lasts from one run of the tests to the next.
    qputenv("XDG_CACHE_HOME", POSTERLY_TEST_OUTPUT "/../cache");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
