/*
 * Exports the current drawing as a JPG, PNG, PDF or OpenRaster file, prints it, or shares it by
 * mail, a tweet link, the pictures folder or the clipboard. Menu choices lead to actions that
 * first capture a snapshot of the design, its flatten geometry and the custom export size on the
 * user-interface thread. offThread then encodes and writes on the background queue and delivers
 * the result back on the user-interface thread, but only while the canvas still exists.
 * g_exportsRunning counts these jobs: it keeps the "Exporting…" notice up and makes
 * refuseWhileExporting turn new exports away. Outcomes come back as Written, Made or an
 * ExportImage::Plan and are shown as alerts or brief notices.
 */
#include "canvas/CanvasExport.h"
#include "canvas/VisibleDrawingRect.h"
#include "canvas/WBDrawingViewController.h"
#include "document/OpenRaster.h"
#include "layers_io/DesktopServices.h"
#include "layers_io/ExportFiles.h"
#include "layers_io/ExportImage.h"
#include "layers_io/ShareLinks.h"
#include "platform/Dialogs.h"
#include "platform/Log.h"
#include "platform/Queues.h"
#include "platform/Scheduler.h"
#include "platform/Screen.h"
#include "platform/UserDefaults.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <memory>
#include <utility>

namespace {
// Menu titles and button labels double as the values the action-sheet callbacks compare the picked
// button against, so a label change here changes both the menu and its dispatch.
constexpr const char* kExportPromptTitle = "Export as:";
constexpr const char* kJpg = "JPG";
constexpr const char* kPng = "PNG";
constexpr const char* kPdf = "PDF";
constexpr const char* kOra = "OpenRaster (layers)";
constexpr const char* kOraName = "Drawing.ora";
constexpr const char* kOraFilter = "OpenRaster picture (*.ora)";
constexpr const char* kPrint = "Print via AirPrint";
constexpr const char* kCancel = "Cancel";
// Seconds the print action waits after its menu choice before airPrint runs.
constexpr double kPrintDelay = 0.1;

constexpr const char* kShareTitle = "How would you like to share the current drawing?";
constexpr const char* kSendMail = "Send with Mail";
constexpr const char* kShareTwitter = "Share with Twitter";
constexpr const char* kSaveToCameraRoll = "Save to Camera Roll";
constexpr const char* kCopyToClipboard = "Copy to Clipboard";
constexpr const char* kOops = "Oops";
constexpr const char* kNoMail = "You can't send an email right now. Make sure your device has an Internet "
                                "connection and you have at least one email account setup.";
constexpr const char* kNoTweet = "You can't send a tweet right now. Make sure your device has an Internet "
                                 "connection and you have at least one Twitter account setup.";
constexpr const char* kOk = "OK";

constexpr const char* kPdfName = "name.pdf";
constexpr const char* kPdfCopyName = "myPDF.pdf";
constexpr const char* kPdfLogName = "data.pdf";
constexpr const char* kPdfLog = "documentDirectoryFileName: %1";
constexpr const char* kPrintJobName = "name.pdf";
constexpr const char* kPrintError = "error printing";
constexpr const char* kNoPrinterTitle = "No printer is set up";
constexpr const char* kNoPrinter = "This computer has no printer to print on. The print dialog can print the "
                                   "design to a PDF file instead.";
constexpr const char* kPrintToPdf = "Print to PDF…";
constexpr const char* kNoPicture = "The picture could not be made.";
constexpr const char* kMailAttachmentName = "Drawing.png";
constexpr const char* kJpgName = "Drawing.jpg";
constexpr const char* kPngName = "Drawing.png";
constexpr const char* kPicturesBaseName = "Drawing";

constexpr const char* kExportTitle = "Export";
constexpr const char* kExportFailedTitle = "Export Failed";
constexpr const char* kShareFailedTitle = "Sharing Failed";
constexpr const char* kSavedMessage = "\"%1\" is saved.";
constexpr const char* kOpen = "Open";
constexpr const char* kSavedToPictures = "Saved to Pictures";
constexpr const char* kCopied = "Copied to the clipboard";
constexpr const char* kTweetImageNotice = "The picture is on the clipboard: paste it into your post";
constexpr const char* kSizeNoticeTitle = "Custom Size";
// Seconds a brief notice stays up before showBriefNotice's timer takes it down.
constexpr double kNoticeSeconds = 1.6;

// Shows a HUD with false as its second argument, unlike the exporting notice, and schedules its
// removal after kNoticeSeconds.
void showBriefNotice(const QString& text) {
    Dialogs::shared().showHud(text, false);
    Scheduler::shared().after(kNoticeSeconds, [] {
        // The timer hides whatever HUD is visible at that moment, and does nothing if none is.
        if (Dialogs::shared().hudVisible())
            Dialogs::shared().hideHud();
    });
}

// An alert with a single OK button whose answer is ignored.
void alertError(const QString& title, const QString& message) {
    Dialogs::shared().alert(title, message, {kOk}, [](QString) {});
}

constexpr const char* kExportingNotice = "Exporting…";
constexpr const char* kNoPdf = "The PDF could not be made.";

// Exports encoding off the user-interface thread (counted on that thread).
int g_exportsRunning = 0;

// Runs `work` on the background queue with the "Exporting…" notice up, then `then` with its
// result on the user-interface thread, only while the canvas exists. The work gets copy-on-write
// captures of the design, never the canvas: the window keeps drawing (and the design may change)
// meanwhile.
template <class R>
void offThread(const WBDrawingViewController& canvas, std::function<R()> work, std::function<void(R)> then) {
    // Post-increment: only the first of overlapping jobs shows the notice. With one job already
    // running, the count goes from 1 to 2 and nothing new is shown.
    if (g_exportsRunning++ == 0)
        Dialogs::shared().showHud(kExportingNotice, true);
    // The result travels through two queue posts inside std::function lambdas, which must be
    // copyable, so it is held in a shared_ptr and moved out only once at the end. whileAliveWith
    // drops the delivery if the canvas is gone.
    auto back = canvas.whileAliveWith<std::shared_ptr<R>>(
        [then = std::move(then)](std::shared_ptr<R> result) { then(std::move(*result)); });
    BackgroundQueue::post([work = std::move(work), back = std::move(back)] {
        // work runs on the background queue, and the only things it can see are its own captures.
        auto result = std::make_shared<R>(work());
        MainQueue::post([back, result] {
            // The count drops on the user-interface thread before `then` runs, even when `then` is
            // dropped. So a `then` that calls refuseWhileExporting sees only other jobs, and the
            // last job to finish hides the notice.
            if (--g_exportsRunning == 0)
                Dialogs::shared().hideHud();
            back(result);
        });
    });
}

// A second export while one is encoding waits for it, with the notice saying why.
bool refuseWhileExporting() {
    // No job running: the caller may go on.
    if (g_exportsRunning == 0)
        return false;
    // Shows the notice again so the refusal is visible, and tells the caller to stop.
    Dialogs::shared().showHud(kExportingNotice, true);
    return true;
}

// A file written, or the message why not.
struct Written {
    // Starts as a failure, so any path that never sets it reports `error`.
    bool ok = false;
    QString error;
};

// "Drawing.png", or "Drawing 2.png" ... when the name is taken.
QString freeName(const QDir& dir, const QString& base, const QString& suffix) {
    // With base "Drawing" and suffix "png": "Drawing.png" is tried first. If it exists, "Drawing
    // 2.png" is tried, then "Drawing 3.png", and so on. The full path inside `dir` is returned.
    QString name = base + "." + suffix;
    for (int n = 2; dir.exists(name); ++n)
        name = QString("%1 %2.%3").arg(base).arg(n).arg(suffix);
    return dir.filePath(name);
}
} // namespace

namespace CanvasExport {

// Gathers everything a PDF page needs on the user-interface thread, so pdfPage can run on the
// background queue without touching the canvas.
PdfSource pdfSource(const WBDrawingViewController& canvas, const ExportImage::CustomSize& custom) {
    PdfSource source;
    source.custom = custom;
    source.design = canvas.snapshotOfDrawing();
    source.geometry = canvas.flattenGeometry();
    // Bottom layer first, each as shown; the page shows the visible drawing
    // rectangle of the layer container.
    for (auto it = canvas.layers.rbegin(); it != canvas.layers.rend(); ++it)
        if (auto view = (*it)->imageView.lock(); view && (*it)->visible)
            source.shown.push_back({view->image(), (*it)->displayAlpha()});
    // Size of the layer container, which pageForLayers lays the shown layers out against.
    source.containerSize = canvas.layerContainerView->bounds().size();
    // The page is the exported picture's own rectangle, in points: no band around it.
    const QRect crop = source.geometry.cropPixels;
    // A scale that is not positive falls back to 1, so the division below never divides by zero.
    const double scale = source.geometry.scale > 0 ? source.geometry.scale : 1.0;
    // Pixels to points. A crop of (100, 50, 800, 600) at scale 2 gives a visible rectangle of (50,
    // 25, 400, 300).
    source.visible = QRectF(crop.x() / scale, crop.y() / scale, crop.width() / scale, crop.height() / scale);
    return source;
}

ExportFiles::PdfPage pdfPage(const PdfSource& source) {
    // With a custom size, the page is the flattened picture resized by exportImage and placed at
    // that size. plan.error is not checked here, so PdfSave checks it first.
    if (source.custom.size) {
        const auto plan =
            ExportImage::exportImage(flattenDrawing(source.design, source.geometry), source.custom);
        return ExportFiles::pageForImage(plan.image, *source.custom.size);
    }
    // Without a custom size, the page is drawn from the separate shown layers, cropped to the
    // visible rectangle.
    return ExportFiles::pageForLayers(source.shown, source.containerSize, source.visible);
}

ExportFiles::PdfPage pdfPage(const WBDrawingViewController& canvas, const ExportImage::CustomSize& custom) {
    return pdfPage(pdfSource(canvas, custom));
}

QString pdfTitle(const WBDrawingViewController& canvas) {
    // Falls back to "Drawing" when the title is absent or empty.
    return canvas.drawingTitle && !canvas.drawingTitle->isEmpty() ? *canvas.drawingTitle : QString("Drawing");
}

} // namespace CanvasExport

Image WBDrawingViewController::imageWithImageScaledToSizeIsAspectRation(const Image& image, QSizeF size,
                                                                        bool keepAspect) {
    // Delegates unchanged to ExportImage.
    return ExportImage::imageWithImageScaledToSizeIsAspectRation(image, size, keepAspect);
}

// The synchronous form: it flattens and plans on the calling thread rather than through offThread.
Image WBDrawingViewController::exportImageOrAlert() {
    const ExportImage::Plan plan = ExportImage::exportImage(
        getFlattenedImageOfDrawing(), ExportImage::customExportSize(UserDefaults::standard()));
    // On error the alert is shown and a null Image is returned, so callers must check for null.
    if (!plan.error.isEmpty()) {
        alertError(kExportFailedTitle, plan.error);
        return {};
    }
    // A size notice is shown, but the planned image is still returned.
    if (!plan.notice.isEmpty())
        Dialogs::shared().alert(kSizeNoticeTitle, plan.notice, {kOk}, [](QString) {});
    return plan.image;
}

void WBDrawingViewController::withExportImage(std::function<void(const Image&)> use) {
    // Design, geometry and custom size are captured now. Changes made to the drawing while
    // encoding runs are not in the result.
    offThread<ExportImage::Plan>(
        *this,
        [design = snapshotOfDrawing(), geometry = flattenGeometry(),
         custom = ExportImage::customExportSize(UserDefaults::standard())] {
            return ExportImage::exportImage(flattenDrawing(design, geometry), custom);
        },
        [use = std::move(use)](ExportImage::Plan plan) {
            // On error only the alert is shown and `use` never runs.
            if (!plan.error.isEmpty()) {
                alertError(kExportFailedTitle, plan.error);
                return;
            }
            // The notice is shown but does not stop the export.
            if (!plan.notice.isEmpty())
                Dialogs::shared().alert(kSizeNoticeTitle, plan.notice, {kOk}, [](QString) {});
            // A null image with no error also skips `use`, silently.
            if (!plan.image.isNull())
                use(plan.image);
        });
}

namespace {
// The message names only the file, not its folder. Choosing Open hands the full path to the
// desktop to open.
void announceSaved(const QString& path) {
    // Like the document "open in" menu: the written file can be opened at once.
    Dialogs::shared().alert(kExportTitle, QString(kSavedMessage).arg(QFileInfo(path).fileName()),
                            {kOpen, kOk}, [path](QString b) {
                                if (b == kOpen)
                                    DesktopServices::shared().openDocument(path);
                            });
}

// Every layer at full size, as it is when the export is chosen; no export size applies.
void exportOpenRaster(WBDrawingViewController& canvas) {
    // The design is captured when the menu action runs, before the save dialog, so the file holds
    // the layers as they were when export was chosen.
    if (refuseWhileExporting())
        return;
    DesktopServices& services = DesktopServices::shared();
    services.chooseSavePath(
        QDir(services.documentsFolder()).filePath(kOraName), kOraFilter,
        canvas.whileAliveWith<QString>([&canvas, design = canvas.snapshotOfDrawing()](QString path) {
            // An empty path means the save dialog was cancelled.
            if (path.isEmpty())
                return;
            offThread<Written>(
                canvas,
                [path, design] {
                    Written w;
                    // An empty archive counts as failure, with the encoder's own message. The &&
                    // stops the write from being attempted.
                    const QByteArray archive = OpenRaster::encode(design, &w.error);
                    w.ok = !archive.isEmpty() && ExportFiles::writeData(path, archive, &w.error);
                    return w;
                },
                [path](Written w) {
                    if (!w.ok)
                        alertError(kExportFailedTitle, w.error);
                    else
                        announceSaved(path);
                });
        }));
}
} // namespace

// --- The export menu ------------------------------------------------------------

void WBDrawingViewController::showExportPrompt() {
    // Refused while a fill or an export is running, and before any menu is shown.
    if (refuseWhileFilling() || refuseWhileExporting())
        return;
    // Any open popover is closed before the sheet is shown.
    dismissCurrentPopover();
    Dialogs::shared().actionSheet(kExportPromptTitle, QString(), {kJpg, kPng, kPdf, kOra, kPrint, kCancel},
                                  whileAliveWith<QString>([this](QString b) {
                                      // Each choice is posted to the main queue so it runs after
                                      // the sheet has gone. Print waits kPrintDelay instead, and
                                      // Cancel does nothing.
                                      if (b == kJpg)
                                          MainQueue::post(whileAlive([this] { shareJPGDrawingTapped(); }));
                                      else if (b == kPng)
                                          MainQueue::post(whileAlive([this] { shareDrawingTapped(); }));
                                      else if (b == kPdf)
                                          MainQueue::post(whileAlive([this] { PdfSave(); }));
                                      else if (b == kOra)
                                          MainQueue::post(whileAlive([this] { exportOpenRaster(*this); }));
                                      else if (b == kPrint)
                                          Scheduler::shared().after(kPrintDelay,
                                                                    whileAlive([this] { airPrint(); }));
                                  }));
}

// JPG export: the image is made off-thread first, then the save dialog is offered with the "jpeg"
// format.
void WBDrawingViewController::shareJPGDrawingTapped() {
    if (!refuseWhileExporting())
        withExportImage([this](const Image& e) { shareDrawingWithActivityView(e, "jpeg"); });
}

// PNG export: the same path as shareJPGDrawingTapped, with the "png" format.
void WBDrawingViewController::shareDrawingTapped() {
    if (!refuseWhileExporting())
        withExportImage([this](const Image& e) { shareDrawingWithActivityView(e, "png"); });
}

void WBDrawingViewController::shareDrawingWithActivityView(const Image& image, const char* format) {
    // "png" proposes Drawing.png, and any other format proposes Drawing.jpg.
    exportToFile(image, format, qstrcmp(format, "png") == 0 ? kPngName : kJpgName);
}

void WBDrawingViewController::exportToFile(const Image& image, const char* format,
                                           const QString& proposedName) {
    DesktopServices& services = DesktopServices::shared();
    // The save-dialog filter follows the same rule: PNG for "png", and JPEG for anything else.
    const QString filter =
        qstrcmp(format, "png") == 0 ? "PNG picture (*.png)" : "JPEG picture (*.jpg *.jpeg)";
    services.chooseSavePath(QDir(services.documentsFolder()).filePath(proposedName), filter,
                            whileAliveWith<QString>([this, image, format = QByteArray(format)](QString path) {
                                if (path.isEmpty())
                                    return;
                                offThread<Written>(
                                    *this,
                                    [path, image, format] {
                                        Written w;
                                        // The file is encoded and written on the background queue.
                                        w.ok = ExportFiles::writeImage(path, image, format.constData(),
                                                                       &w.error);
                                        return w;
                                    },
                                    [this, path](Written w) {
                                        if (!w.ok)
                                            alertError(kExportFailedTitle, w.error);
                                        else
                                            showExportResult(path);
                                    });
                            }));
}

void WBDrawingViewController::showExportResult(const QString& path) {
    // Reports a written file. Both the image and the PDF paths end here.
    announceSaved(path);
}

// --- PDF --------------------------------------------------------------------

void WBDrawingViewController::PdfSave() {
    // The custom size is read once and passed into the source, so the notice shown and the page
    // made both come from the same setting.
    if (refuseWhileExporting())
        return;
    const ExportImage::CustomSize custom = ExportImage::customExportSize(UserDefaults::standard());
    // A notice without a size is shown at once. With a size, exportImage's own notice is shown
    // later, after the work returns.
    if (!custom.size && !custom.notice.isEmpty())
        Dialogs::shared().alert(kSizeNoticeTitle, custom.notice, {kOk}, [](QString) {});
    // The page and its bytes are made off the user-interface thread; what can go wrong is said
    // afterwards, in the order the checks are made.
    struct Made {
        QByteArray data;
        QString error;
        QString notice;
    };
    offThread<Made>(
        *this,
        [source = CanvasExport::pdfSource(*this, custom), title = CanvasExport::pdfTitle(*this)] {
            Made made;
            const Image flat = flattenDrawing(source.design, source.geometry);
            // With a custom size, exportImage decides whether the picture can be made. Its notice
            // is kept only when there is no error, so a failure shows just one alert.
            if (source.custom.size) {
                const ExportImage::Plan plan = ExportImage::exportImage(flat, source.custom);
                made.error = plan.error;
                made.notice = plan.error.isEmpty() ? plan.notice : QString();
            } else if (ExportImage::isEmpty(flat)) {
                made.error = ExportImage::kNothingToExport;
            }
            if (made.error.isEmpty()) {
                made.data = ExportFiles::pdfData(CanvasExport::pdfPage(source), title);
                // No bytes from pdfData is reported as kNoPdf.
                if (made.data.isEmpty())
                    made.error = kNoPdf;
            }
            return made;
        },
        [this](Made made) {
            // The notice is shown before the error. Both can appear when the plan gave a notice
            // and the PDF bytes then came out empty.
            if (!made.notice.isEmpty())
                Dialogs::shared().alert(kSizeNoticeTitle, made.notice, {kOk}, [](QString) {});
            if (!made.error.isEmpty()) {
                alertError(kExportFailedTitle, made.error);
                return;
            }
            // The PDF is already made at this point. Only the save location is still asked for.
            writePdf(made.data);
        });
}

void WBDrawingViewController::writePdf(const QByteArray& data) {
    DesktopServices& services = DesktopServices::shared();
    const QDir documents(services.documentsFolder());
    // The dialog proposes kPdfName in the documents folder.
    services.chooseSavePath(documents.filePath(kPdfName), "PDF document (*.pdf)",
                            whileAliveWith<QString>([this, data](QString path) {
                                if (path.isEmpty())
                                    return;
                                // Folders are read on the user-interface thread before the work is
                                // posted.
                                const QDir docs(DesktopServices::shared().documentsFolder());
                                const QString cache = DesktopServices::shared().cacheFolder();
                                offThread<Written>(
                                    *this,
                                    [path, data, cache] {
                                        Written w;
                                        w.ok = ExportFiles::writeData(path, data, &w.error);
                                        // The cache copy is made only after the chosen file was
                                        // written and only when a cache folder is known.
                                        if (!w.ok || cache.isEmpty())
                                            return w;
                                        // The working copy is ours, in our own cache folder: never a
                                        // file of the person's that happens to bear its name. Its
                                        // failure is not the user's concern.
                                        if (QDir().mkpath(cache))
                                            ExportFiles::writeData(QDir(cache).filePath(kPdfCopyName), data,
                                                                   nullptr);
                                        return w;
                                    },
                                    [this, path, docs](Written w) {
                                        if (!w.ok) {
                                            // Never offer an older file of that name.
                                            alertError(kExportFailedTitle, w.error);
                                            return;
                                        }
                                        // Reached only after a successful write.
                                        Log::write(QString(kPdfLog).arg(docs.filePath(kPdfLogName)));
                                        showExportResult(path);
                                    });
                            }));
}

// --- Print ------------------------------------------------------------------

void WBDrawingViewController::airPrint() {
    // Two routes lead to the printer. With a custom size, the picture goes through
    // withExportImage. Without one, the on-screen drawing area is cropped from the flattened
    // design.
    if (refuseWhileExporting())
        return;
    // The picture goes to the printer as PNG bytes, encoded off the user-interface thread.
    auto print = [this](const Image& image) {
        // The picture is encoded to PNG bytes in the background, and the printer is chosen on the
        // user-interface thread.
        offThread<QByteArray>(
            *this, [image] { return ExportFiles::pngData(image); },
            [](QByteArray data) {
                DesktopServices& services = DesktopServices::shared();
                // Empty PNG bytes are logged and shown, and nothing is printed.
                if (data.isEmpty()) {
                    Log::write(kPrintError);
                    alertError(kExportFailedTitle, kNoPicture);
                    return;
                }
                // With no printer, the print dialog is still offered so the picture can be written
                // to a PDF file.
                if (!services.canPrint()) {
                    // Said, not only logged; the print dialog can still write a PDF file.
                    Log::write(kPrintError);
                    Dialogs::shared().alert(kNoPrinterTitle, kNoPrinter, {kPrintToPdf, kCancel},
                                            [data](const QString& button) {
                                                if (button == kPrintToPdf)
                                                    DesktopServices::shared().printImage(data, kPrintJobName);
                                            });
                    return;
                }
                services.printImage(data, kPrintJobName);
            });
    };
    const ExportImage::CustomSize custom = ExportImage::customExportSize(UserDefaults::standard());
    // withExportImage applies the size and shows its alerts before `print` runs.
    if (custom.size) {
        withExportImage(print);
        return;
    }
    // The drawing area as it is on the screen.
    const double scale = Screen::mainScale();
    const QRectF band = touchView->frame();
    // Frame sizes are truncated to whole points before scaling. A width of 767.5 at scale 2 gives
    // int(767.5) = 767, then 1534 pixels. The area starts at the image's origin.
    const QRect area(0, 0, int(scale * int(band.width())), int(scale * int(band.height())));
    offThread<Image>(
        *this,
        [design = snapshotOfDrawing(), geometry = flattenGeometry(), area] {
            const Image image = cropImage(flattenDrawing(design, geometry), area);
            // An empty crop becomes a null Image so the user-interface side can tell it apart from
            // a picture.
            return ExportImage::isEmpty(image) ? Image() : image;
        },
        [this, print](Image image) {
            if (image.isNull()) {
                alertError(kExportFailedTitle, ExportImage::kNothingToExport);
                return;
            }
            // Checked again because another export may have started while cropping ran. This job's
            // own count is already gone by now.
            if (!refuseWhileExporting())
                print(image);
        });
}

// --- Share ------------------------------------------------------------------

void WBDrawingViewController::shareTapped() {
    // The image is made first, and the share menu appears only once it exists.
    if (refuseWhileFilling() || refuseWhileExporting())
        return;
    withExportImage([this](const Image& e) { shareDrawingWithActionSheet(e); });
}

void WBDrawingViewController::shareDrawingWithActionSheet(const Image& image) {
    // Any open popover is closed before the share sheet is shown.
    dismissCurrentPopover();
    Dialogs::shared().actionSheet(kShareTitle, QString(),
                                  {kSendMail, kShareTwitter, kSaveToCameraRoll, kCopyToClipboard, kCancel},
                                  whileAliveWith<QString>([this, image](QString b) {
                                      DesktopServices& services = DesktopServices::shared();
                                      if (b == kSendMail) {
                                          // Mail is offered only when the desktop can send mail.
                                          // Otherwise the kNoMail alert explains why.
                                          if (services.canSendMail())
                                              shareDrawingWithMail(image);
                                          else
                                              Dialogs::shared().alert(kOops, kNoMail, {kOk}, [](QString) {});
                                      } else if (b == kShareTwitter) {
                                          // Twitter sharing needs the ability to open web pages,
                                          // and gets the kNoTweet alert without it.
                                          if (services.canOpenWebPages())
                                              shareDrawingWithTwitter(image);
                                          else
                                              Dialogs::shared().alert(kOops, kNoTweet, {kOk}, [](QString) {});
                                      } else if (b == kSaveToCameraRoll) {
                                          saveImageToPictures(image);
                                      } else if (b == kCopyToClipboard) {
                                          // The clipboard gets the exported image, and a brief
                                          // notice confirms it.
                                          services.setClipboardImage(image.qimage());
                                          showBriefNotice(kCopied);
                                      }
                                  }));
}

// The passed image is ignored. The design is flattened again here at full size.
void WBDrawingViewController::shareDrawingWithMail(const Image&) {
    if (refuseWhileExporting())
        return;
    // The mail program reads the attachment after we return, maybe after we quit: it lives in the
    // cache folder, in a folder of this share's own.
    const QString path = ExportFiles::mailAttachmentPath(DesktopServices::shared().cacheFolder(),
                                                         kMailAttachmentName, QDateTime::currentDateTime());
    // Always the design's own size, whatever custom size is set.
    offThread<Written>(
        *this,
        [design = snapshotOfDrawing(), geometry = flattenGeometry(), path] {
            Written w;
            const Image flat = flattenDrawing(design, geometry);
            // An empty drawing is refused before any file is written.
            if (ExportImage::isEmpty(flat))
                w.error = ExportImage::kNothingToExport;
            else if (path.isEmpty())
                w.error = "No folder for the attachment could be made.";
            else
                w.ok = ExportFiles::writeImage(path, flat, "png", &w.error);
            return w;
        },
        [path](Written w) {
            if (!w.ok) {
                alertError(kShareFailedTitle, w.error);
                return;
            }
            // composeMailWithAttachment returning false is reported as the no-mail case.
            if (!DesktopServices::shared().composeMailWithAttachment(path))
                Dialogs::shared().alert(kOops, kNoMail, {kOk}, [](QString) {});
        });
}

// Twitter does not check refuseWhileExporting. It only sets the clipboard and opens a link.
void WBDrawingViewController::shareDrawingWithTwitter(const Image& image) {
    DesktopServices& services = DesktopServices::shared();
    // A web page cannot be handed a picture: it goes to the clipboard first.
    services.setClipboardImage(image.qimage());
    // The link carries the drawing's title, or an empty string when it has none. On success, the
    // notice tells the user to paste the picture.
    if (!services.openUrl(ShareLinks::tweetUrl(drawingTitle.value_or(QString()))))
        Dialogs::shared().alert(kOops, kNoTweet, {kOk}, [](QString) {});
    else
        showBriefNotice(kTweetImageNotice);
}

// The pictures folder is read on the user-interface thread. It is created in the background if it
// is missing.
void WBDrawingViewController::saveImageToPictures(const Image& image) {
    if (refuseWhileExporting())
        return;
    offThread<Written>(
        *this,
        [image, dir = QDir(DesktopServices::shared().picturesFolder())] {
            Written w;
            if (!dir.exists() && !QDir().mkpath(dir.path())) {
                w.error = QString("The folder \"%1\" could not be made.").arg(dir.path());
                return w;
            }
            // freeName picks a name not yet taken in the folder, so earlier saves are never
            // overwritten.
            w.ok = ExportFiles::writeImage(freeName(dir, kPicturesBaseName, "png"), image, "png", &w.error);
            return w;
        },
        [](Written w) {
            if (!w.ok)
                alertError(kShareFailedTitle, w.error);
            else
                showBriefNotice(kSavedToPictures);
        });
}
