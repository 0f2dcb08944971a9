// The canvas with a placed map, as a person gets there (not a test): the editor window opens the
// map screen, a search, Done, the traced rectangle. Usage: map_canvas_shots <out-folder>
#include "app/CanvasWindow.h"
#include "canvas/WBDrawingViewController.h"
#include "layers_io/ui/WidgetDesktopServices.h"
#include "maps/MapService.h"
#include "maps/ui/MapView.h"
#include "maps/ui/WBMapViewController.h"
#include "platform/Queues.h"
#include "platform/Screen.h"
#include "platform/UserDefaults.h"
#include "platform/ui/CanvasWidget.h"
#include "platform/ui/WidgetDialogs.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <cstdio>

namespace {
// Alternates draining the app's main queue with Qt event processing in 20 ms slices until at least
// ms milliseconds pass, so both queued blocks and timers get to run; a value of 0 or less returns
// at once.
void settle(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        MainQueue::drain();
        QTest::qWait(20);
    }
}

// Returns the first visible map screen among all live widgets, or null when the segue has not
// shown one.
WBMapViewController* mapScreen() {
    for (QWidget* w : QApplication::allWidgets())
        if (auto* m = qobject_cast<WBMapViewController*>(w); m && m->isVisible())
            return m;
    return nullptr;
}
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : "map-canvas-shots";
    QDir().mkpath(out);
    // HOME and the defaults store point into a temporary folder deleted at exit, so each run
    // starts with no saved settings.
    QTemporaryDir store;
    qputenv("HOME", store.path().toLocal8Bit());
    UserDefaults::setStorePath(store.path() + "/defaults.ini");
    Dialogs::setShared(std::make_unique<WidgetDialogs>());
    DesktopServices::setShared(std::make_unique<WidgetDesktopServices>());
    bool loaded = false;
    // Blocks until the map data has loaded; there is no time limit, so a load that never finishes
    // hangs the program.
    MapService::whenLoaded([&](const MapService::Data&) { loaded = true; });
    while (!loaded)
        settle(50);
    // The idiom and size are set before the window is built so it lays out as a 1024 by 768
    // tablet.
    Screen::setIdiom(Screen::Idiom::Pad);
    Screen::setSize({1024, 768});
    CanvasWindow window(QSizeF(1024, 768));
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);
    settle(1500);
    // the first visit's welcome goes with a tap
    QTest::mouseClick(&window.canvas(), Qt::LeftButton, {}, QPoint(500, 300));
    settle(800);
    // Two passes, Lisbon in style 0 and Zurich in style 2; the style also picks where the
    // rectangle is traced.
    for (const auto& [city, style] : {std::pair{"Lisbon", 0}, {"Zurich", 2}}) {
        window.controller().performSegueWithIdentifier("MapViewSegue");
        settle(800);
        WBMapViewController* map = mapScreen();
        if (!map) {
            std::fprintf(stderr, "no map screen\n");
            // Exits with 1 if the segue did not bring up a visible map screen.
            return 1;
        }
        map->searchBar()->setText(city);
        QTest::keyClick(map->searchBar(), Qt::Key_Return);
        settle(900);
        map->mapStyleSegmentChanged(style);
        QElapsedTimer t;
        t.start();
        // Waits up to 60 seconds for the map to finish; after that the shot is taken anyway.
        while (!map->mapView()->isComplete() && t.elapsed() < 60000)
            settle(50);
        settle(300);
        // File names use the lowercased city, e.g. window-map-lisbon.png.
        map->window()->grab().save(QString("%1/window-map-%2.png").arg(out, QString(city).toLower()));
        map->doneTapped();
        settle(800);
        window.grab().save(QString("%1/window-trace-%2.png").arg(out, QString(city).toLower()));
        // trace the destination on the canvas
        QWidget* canvas = &window.canvas();
        const QPoint from = style == 0 ? QPoint(120, 120) : QPoint(560, 330),
                     to = style == 0 ? QPoint(520, 420) : QPoint(900, 600);
        QTest::mousePress(canvas, Qt::LeftButton, {}, from);
        // Ten equal steps with 10 ms delays; for Lisbon step 5 is (120,120) plus (400,300)*5/10,
        // i.e. (320,270).
        for (int i = 1; i <= 10; ++i)
            QTest::mouseMove(canvas, from + (to - from) * i / 10, 10);
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
        settle(1200);
    }
    window.grab().save(out + "/window-placed.png");
    std::printf("%s/window-placed.png\n", qPrintable(out));
    // The drain after the cache clear lets any work it queued run before the program exits.
    window.controller().clearCacheTemp();
    MainQueue::drain();
    return 0;
}
