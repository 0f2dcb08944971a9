#include "app/CanvasWindow.h"
#include "app/CommandLine.h"
#include "layers_io/ImageImport.h"
#include "layers_io/ui/WidgetDesktopServices.h"
#include "platform/Queues.h"
#include "platform/Screen.h"
#include "platform/ui/WidgetDialogs.h"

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
    QString drawingID;
    const QStringList args = QApplication::arguments();
    if (const qsizetype i = args.indexOf("--drawing"); i >= 0 && i + 1 < args.size())
        drawingID = args[i + 1];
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
