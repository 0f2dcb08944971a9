#include "app/CanvasWindow.h"
#include "app/CommandLine.h"
#include "platform/Queues.h"
#include "platform/Screen.h"

#include <QtWidgets/QApplication>

int main(int argc, char** argv) {
    // Headless commands run before any window (or display) is needed.
    if (const auto rc = CommandLine::runIfCommand(argc, argv))
        return *rc;
    QApplication app(argc, argv);
    QApplication::setApplicationName("posterly");
    QApplication::setOrganizationName("posterly");
    const QSizeF screen(1024, 768);
    Screen::setSize(screen);
    Screen::setIdiom(Screen::Idiom::Pad);
    CanvasWindow window(screen);
    window.show();
    const int rc = app.exec();
    MainQueue::drain(); // nothing queued is lost at quit
    return rc;
}
