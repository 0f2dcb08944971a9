/*
 * Connects the app to desktop facilities through Qt: file pickers for photos and designs, the
 * camera dialog, a save dialog, printing, a mail handler looked up by program name, URLs, the
 * clipboard and standard folders. The file and print dialogs are heap-allocated, opened with
 * open() and deleted on close, so each call returns before the user has answered and results
 * arrive through callbacks. Dialogs are parented to the host window found from host_. A cancelled
 * file dialog passes an empty path, and a missing camera passes an empty image.
 */
#include "layers_io/ui/WidgetDesktopServices.h"

#include "layers_io/ImageImport.h"
#include "layers_io/ui/CameraScreen.h"
#include "platform/Camera.h"
#include "platform/Dialogs.h"
#include "platform/Log.h"
#include "platform/ui/HostWindow.h"

#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtGui/QClipboard>
#include <QtGui/QDesktopServices>
#include <QtGui/QPainter>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrinter>
#include <QtPrintSupport/QPrinterInfo>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>

namespace {
constexpr const char* kMailHandler = "xdg-email";
constexpr const char* kPickTitle = "Import Photo";
constexpr const char* kPickDesignTitle = "Import a File";
constexpr const char* kDesignFilter = "Pictures and OpenRaster files (%1 *.ora *.ORA)";
constexpr const char* kOraFilter = "OpenRaster files (*.ora *.ORA)";

// Each readable suffix in both cases, space-separated: the suffix png gives *.png *.PNG.
QString pictureGlobs() {
    QStringList globs;
    for (const QString& s : ImageImport::readableSuffixes())
        globs << "*." + s << "*." + s.toUpper();
    return globs.join(' ');
}

// A file dialog for one existing file; `done` gets its path, or empty when cancelled.
void pickFile(QWidget* parent, const QString& title, const QString& folder, const QString& filter,
              std::function<void(QString)> done) {
    // Opened with open(), so this returns at once; WA_DeleteOnClose frees the dialog after it
    // closes.
    auto* dialog = new QFileDialog(parent, title, folder, filter);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The dialog is the connection's context, so the handler goes away with it; done is moved into
    // the lambda.
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, done = std::move(done)](int result) {
        const QStringList files = dialog->selectedFiles();
        // A cancel, or an accept with no selection, passes an empty string, so callers test for
        // empty rather than for a separate cancel.
        if (done)
            done(result == QDialog::Accepted && !files.isEmpty() ? files.front() : QString());
    });
    dialog->open();
}
constexpr const char* kSaveTitle = "Export";
constexpr const char* kNoCameraTitle = "No Camera";
constexpr const char* kNoCamera = "No camera was found. Connect a camera and try again.";
constexpr const char* kFailedLog = "FAILED! due to error in domain %1 with error code %2";
} // namespace

QWidget* WidgetDesktopServices::window() const {
    return HostWindow::find(host_);
}

void WidgetDesktopServices::pickPhotoFile(std::function<void(QString)> done) {
    pickFile(window(), kPickTitle, picturesFolder(), ImageImport::fileDialogFilter(), std::move(done));
}

void WidgetDesktopServices::pickDesignFile(std::function<void(QString)> done) {
    // Three filters separated by ;; are offered: pictures and OpenRaster together, then OpenRaster
    // alone, then the importer's own picture filter.
    const QString filter = QString(kDesignFilter).arg(pictureGlobs()) + ";;" + kOraFilter + ";;" +
                           ImageImport::fileDialogFilter();
    pickFile(window(), kPickDesignTitle, picturesFolder(), filter, std::move(done));
}

bool WidgetDesktopServices::cameraAvailable() const {
    return CameraDevices::shared().available();
}

void WidgetDesktopServices::capturePhoto(std::function<void(QImage)> done) {
    // Opens the device now rather than trusting cameraAvailable, since the menu may have checked
    // it earlier.
    std::unique_ptr<CameraSource> camera = CameraDevices::shared().openDefault();
    if (!camera) {
        // Unplugged between the menu and now: said plainly, and nothing is imported.
        Dialogs::shared().alert(kNoCameraTitle, kNoCamera, {"OK"}, [done = std::move(done)](QString) {
            if (done)
                done(QImage());
        });
        return;
    }
    // Ownership of the open camera passes to the dialog, along with done.
    CameraDialog::open(std::move(camera), window(), std::move(done));
}

void WidgetDesktopServices::chooseSavePath(const QString& proposedPath, const QString& filter,
                                           std::function<void(QString)> done) {
    auto* dialog = new QFileDialog(window(), kSaveTitle, proposedPath, filter);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    // The proposed path is both the starting point and the preselected name; its suffix becomes
    // the default, so proposing a.png and typing b yields b.png.
    dialog->selectFile(proposedPath);
    dialog->setDefaultSuffix(QFileInfo(proposedPath).suffix());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, done = std::move(done)](int result) {
        const QStringList files = dialog->selectedFiles();
        if (done)
            done(result == QDialog::Accepted && !files.isEmpty() ? files.front() : QString());
    });
    dialog->open();
}

bool WidgetDesktopServices::canPrint() const {
    // True only when at least one printer is installed.
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

void WidgetDesktopServices::printImage(const QByteArray& pngData, const QString& jobName) {
    const QImage image = QImage::fromData(pngData, "png");
    // The printer outlives this call; the dialog's finished handler deletes it.
    auto* printer = new QPrinter(QPrinter::HighResolution);
    printer->setDocName(jobName);
    printer->setDuplex(QPrinter::DuplexLongSide);
    if (!canPrint()) {
        // No printer: the dialog opens on its PDF file, in the documents folder.
        printer->setOutputFormat(QPrinter::PdfFormat);
        // With no printer, the job name becomes the PDF file name in the documents folder.
        printer->setOutputFileName(QDir(documentsFolder()).filePath(jobName));
    }
    auto* dialog = new QPrintDialog(printer, window());
    dialog->setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QDialog::finished, dialog, [printer, image](int result) {
        if (result == QDialog::Accepted) {
            QPainter p;
            // A painter that cannot start on the printer is logged, with the printer's state as
            // the code, and nothing is drawn.
            if (!p.begin(printer)) {
                Log::write(QString(kFailedLog).arg("QPrinter").arg(unsigned(printer->printerState())));
            } else {
                // The picture as large as the page allows, centred.
                const QRect page = p.viewport();
                // Scales to fit the page keeping the aspect ratio, then centres: a 1000x500 image
                // on a 4000x6000 page becomes 4000x2000, drawn 2000 below the page top.
                const QSize s = image.size().scaled(page.size(), Qt::KeepAspectRatio);
                p.setRenderHint(QPainter::SmoothPixmapTransform);
                p.drawImage(QRect(page.x() + (page.width() - s.width()) / 2,
                                  page.y() + (page.height() - s.height()) / 2, s.width(), s.height()),
                            image);
                p.end();
            }
        }
        // Freed on accept and cancel alike.
        delete printer;
    });
    dialog->open();
}

bool WidgetDesktopServices::canSendMail() const {
    // Mail is offered only when the handler program can be found on the executable search path.
    return !QStandardPaths::findExecutable(kMailHandler).isEmpty();
}

bool WidgetDesktopServices::composeMailWithAttachment(const QString& path) {
    // The path is one argument of the program, never part of a shell line.
    const QString handler = QStandardPaths::findExecutable(kMailHandler);
    // Started detached, so the mail program runs on its own; false when the handler is missing or
    // could not start.
    return !handler.isEmpty() && QProcess::startDetached(handler, {"--attach", path});
}

bool WidgetDesktopServices::openUrl(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

void WidgetDesktopServices::openDocument(const QString& path) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void WidgetDesktopServices::setClipboardImage(const QImage& image) {
    QImage copy = image;
    // Sets a device pixel ratio of 1 on a copy, so the clipboard gets the image at its plain pixel
    // size while the caller's image keeps its ratio.
    copy.setDevicePixelRatio(1);
    QApplication::clipboard()->setImage(copy);
}

QString WidgetDesktopServices::picturesFolder() const {
    const QString p = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // Falls back to the home folder when the platform reports no pictures location;
    // documentsFolder does the same.
    return p.isEmpty() ? QDir::homePath() : p;
}

QString WidgetDesktopServices::documentsFolder() const {
    const QString p = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return p.isEmpty() ? QDir::homePath() : p;
}

QString WidgetDesktopServices::cacheFolder() const {
    // Unlike the two folders above, this has no fallback and can be empty.
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
}
