#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

// Every test binary runs inside one application object on the offscreen
// platform, so queues, timers, fonts and widgets work without a display.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
