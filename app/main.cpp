#include "app/AppWindow.h"
#include "app/CommandLine.h"
#include "app/WBDrawingsViewController.h"
#include "layers_io/ImageImport.h"
#include "layers_io/ui/WidgetDesktopServices.h"
#include "platform/Camera.h"
#include "platform/DeviceProfile.h"
#include "platform/Log.h"
#include "platform/MediaBackend.h"
#include "platform/Queues.h"
#include "platform/Screen.h"
#include "platform/ui/DialogFocus.h"
#include "platform/ui/WidgetDialogs.h"

#ifdef POSTERLY_HAS_MULTIMEDIA
#include "platform/media/QtCamera.h"
#endif

#include <QtCore/QTimer>
#include <QtGui/QIcon>
#include <QtWidgets/QApplication>
#include <cstdio>

int main(int argc, char** argv) {
    // The command line is read before any window (or display) is needed.
    const CommandLine::Parsed command = CommandLine::run(argc, argv);
    if (command.exitCode)
        return *command.exitCode;
    // The welcome film decodes with the FFmpeg libraries the film was made with.
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    QApplication app(argc, argv);
    QApplication::setApplicationName("posterly");
    QApplication::setOrganizationName("posterly");
    // The menu entry and the icon an installation puts in the desktop's theme.
    QGuiApplication::setDesktopFileName(POSTERLY_APP_ID);
    QApplication::setWindowIcon(QIcon::fromTheme(POSTERLY_APP_ID));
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
    DialogFocus::install();
    DesktopServices::setShared(std::make_unique<WidgetDesktopServices>());
#ifdef POSTERLY_HAS_MULTIMEDIA
    // Without a backend Qt Multimedia would stop the program at the first film or camera.
    const QString noMedia = MediaBackend::missingForThisProcess();
    if (noMedia.isEmpty()) {
        CameraDevices::setShared(std::make_unique<QtCameraDevices>());
    } else {
        Log::write("films and cameras are off: " + noMedia);
        WBDrawingsViewController::setBackgroundVideoEnabled(false);
    }
#endif
    ImageImport::installAllocationLimit();
    // The start-up chooses the screen set and installs the gallery as the first screen.
    std::unique_ptr<AppWindow> window;
    WBAppDelegate delegate;
    delegate.idiom = device.idiom;
    delegate.screenBounds = screen;
    delegate.installScreenSet = [&](WBAppDelegate::ScreenSet set) {
        window = std::make_unique<AppWindow>(screen, set);
        window->onEnterForeground = [&delegate] { delegate.applicationWillEnterForeground(); };
        window->show();
        window->activateWindow();
    };
    delegate.applicationDidFinishLaunchingWithOptions();
    if (!drawingID.isEmpty())
        window->openCanvas(drawingID);
    // A file handed over by the desktop becomes a new design as "Import a File…" makes one,
    // once the window is up to show the progress and any notice.
    if (!command.openFile.isEmpty())
        QTimer::singleShot(0, window.get(), [w = window.get(), file = command.openFile] {
            w->gallery().importDesignFromFile(file);
        });
#ifdef POSTERLY_HAS_MULTIMEDIA
    // The first look for cameras loads the media libraries (most of a second):
    // done while the app starts, not when the import menu opens.
    if (noMedia.isEmpty())
        QTimer::singleShot(0, &app, [] { CameraDevices::shared().available(); });
#endif
    const int rc = app.exec();
    MainQueue::drain(); // nothing queued is lost at quit
    return rc;
}
