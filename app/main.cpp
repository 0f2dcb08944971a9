#include "app/CanvasWindow.h"
#include "app/CommandLine.h"
#include "layers_io/ImageImport.h"
#include "layers_io/ui/WidgetDesktopServices.h"
#include "platform/DeviceProfile.h"
#include "platform/Queues.h"
#include "platform/Screen.h"
#include "platform/ui/WidgetDialogs.h"

#include <QtWidgets/QApplication>
#include <cstdio>

int main(int argc, char** argv) {
    // The command line is read before any window (or display) is needed.
    const CommandLine::Parsed command = CommandLine::run(argc, argv);
    if (command.exitCode)
        return *command.exitCode;
    QApplication app(argc, argv);
    QApplication::setApplicationName("posterly");
    QApplication::setOrganizationName("posterly");
    DeviceProfile device = DeviceProfile::desktopDefault();
    if (const auto name = DeviceProfile::requestedName(QApplication::arguments())) {
        const auto chosen = DeviceProfile::named(*name);
        if (!chosen) {
            fprintf(stderr, "posterly: unknown screen \"%s\" for --device\n%s", qPrintable(*name),
                    qPrintable(DeviceProfile::helpText()));
            return 2;
        }
        device = *chosen;
    }
    device.makeCurrent();
    const QSizeF screen = device.size;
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
