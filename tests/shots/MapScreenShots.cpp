// The map screen as a person sees it, for looking at (not a test): each style over a coastal and
// an inland city, on a phone and a tablet. Usage: map_screen_shots <out-folder>
#include "maps/MapService.h"
#include "maps/ui/MapView.h"
#include "maps/ui/WBMapViewController.h"
#include "platform/Queues.h"
#include "platform/Screen.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <cstdio>

namespace {
void settle(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        MainQueue::drain();
        QTest::qWait(20);
    }
}

void waitForMap(WBMapViewController& screen) {
    QElapsedTimer t;
    t.start();
    while (!screen.mapView()->isComplete() && t.elapsed() < 60000)
        settle(50);
    settle(300);
}
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : "map-screen-shots";
    QDir().mkpath(out);
    bool loaded = false;
    MapService::whenLoaded([&](const MapService::Data&) { loaded = true; });
    while (!loaded)
        settle(50);
    struct Device {
        const char* name;
        QSize size;
    } devices[] = {{"phone", {390, 844}}, {"tablet", {1024, 768}}};
    for (const Device& d : devices) {
        Screen::setSize(d.size);
        WBMapViewController screen;
        screen.resize(d.size);
        screen.show();
        (void)QTest::qWaitForWindowExposed(&screen);
        settle(300);
        for (const char* city : {"Lisbon", "Madrid", "San Francisco", "Zurich"})
            for (int style = 0; style < 3; ++style) {
                screen.searchBar()->setText(city);
                QTest::keyClick(screen.searchBar(), Qt::Key_Return);
                settle(900); // the search and the move to its region
                screen.mapStyleSegmentChanged(style);
                waitForMap(screen);
                const QString path = QString("%1/%2-%3-%4.png")
                                         .arg(out, d.name, QString(city).toLower().replace(' ', '-'))
                                         .arg(style);
                screen.grab().save(path);
                std::printf("%s\n", qPrintable(path));
            }
    }
    return 0;
}
