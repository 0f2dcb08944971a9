#include "app/CanvasWindow.h"
#include "app/CommandLine.h"
#include "layers_io/ImageImport.h"
#include "layers_io/ui/WidgetDesktopServices.h"
#include "platform/Queues.h"
#include "platform/Screen.h"
#include "platform/ui/WidgetDialogs.h"

#include <QtWidgets/QApplication>

int main(int argc, char** argv) {
    // The command line is read before any window (or display) is needed.
    const CommandLine::Parsed command = CommandLine::run(argc, argv);
    if (command.exitCode)
        return *command.exitCode;
    QApplication app(argc, argv);
    QApplication::setApplicationName("posterly");
    QApplication::setOrganizationName("posterly");
    const QSizeF screen(1024, 768);
    Screen::setSize(screen);
    Screen::setIdiom(Screen::Idiom::Pad);
    const QString drawingID = command.drawingID;
    // Dialogs attach to the active window, so a load problem found while the
    // window is built is still shown once it is up.
    Dialogs::setShared(std::make_unique<WidgetDialogs>());
    DesktopServices::setShared(std::make_unique<WidgetDesktopServices>());
    ImageImport::installAllocationLimit();
    CanvasWindow window(screen, drawingID);
    window.show();
    window.activateWindow();
    const int rc = app.exec();
    MainQueue::drain(); // nothing queued is lost at quit
    return rc;
}
