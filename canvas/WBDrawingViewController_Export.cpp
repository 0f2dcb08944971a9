#include "canvas/CanvasExport.h"
#include "canvas/VisibleDrawingRect.h"
#include "canvas/WBDrawingViewController.h"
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

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

namespace {
constexpr const char* kExportPromptTitle = "Export as:";
constexpr const char* kJpg = "JPG";
constexpr const char* kPng = "PNG";
constexpr const char* kPdf = "PDF";
constexpr const char* kPrint = "Print via AirPrint";
constexpr const char* kCancel = "Cancel";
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
constexpr double kNoticeSeconds = 1.6;

void showBriefNotice(const QString& text) {
    Dialogs::shared().showHud(text, false);
    Scheduler::shared().after(kNoticeSeconds, [] {
        if (Dialogs::shared().hudVisible())
            Dialogs::shared().hideHud();
    });
}

void alertError(const QString& title, const QString& message) {
    Dialogs::shared().alert(title, message, {kOk}, [](QString) {});
}

// "Drawing.png", or "Drawing 2.png" ... when the name is taken.
QString freeName(const QDir& dir, const QString& base, const QString& suffix) {
    QString name = base + "." + suffix;
    for (int n = 2; dir.exists(name); ++n)
        name = QString("%1 %2.%3").arg(base).arg(n).arg(suffix);
    return dir.filePath(name);
}
} // namespace

namespace CanvasExport {

ExportFiles::PdfPage pdfPage(const WBDrawingViewController& canvas, const ExportImage::CustomSize& custom) {
    if (custom.size) {
        const auto plan = ExportImage::exportImage(canvas.getFlattenedImageOfDrawing(), custom);
        return ExportFiles::pageForImage(plan.image, *custom.size);
    }
    // Bottom layer first, each as shown; the page shows the visible drawing
    // rectangle of the layer container.
    std::vector<ExportFiles::PdfLayer> shown;
    for (auto it = canvas.layers.rbegin(); it != canvas.layers.rend(); ++it)
        if (auto view = (*it)->imageView.lock(); view && (*it)->visible)
            shown.push_back({view->image(), (*it)->displayAlpha()});
    using namespace VisibleDrawingRect;
    return ExportFiles::pageForLayers(
        shown, canvas.layerContainerView->bounds().size(),
        QRectF(saveViewOriginX, saveViewOriginY, saveViewWidth, saveViewHeight));
}

QString pdfTitle(const WBDrawingViewController& canvas) {
    return canvas.drawingTitle && !canvas.drawingTitle->isEmpty() ? *canvas.drawingTitle : QString("Drawing");
}

} // namespace CanvasExport

Image WBDrawingViewController::imageWithImageScaledToSizeIsAspectRation(const Image& image, QSizeF size,
                                                                        bool keepAspect) {
    return ExportImage::imageWithImageScaledToSizeIsAspectRation(image, size, keepAspect);
}

Image WBDrawingViewController::exportImageOrAlert() {
    const ExportImage::Plan plan = ExportImage::exportImage(
        getFlattenedImageOfDrawing(), ExportImage::customExportSize(UserDefaults::standard()));
    if (!plan.error.isEmpty()) {
        alertError(kExportFailedTitle, plan.error);
        return {};
    }
    if (!plan.notice.isEmpty())
        Dialogs::shared().alert(kSizeNoticeTitle, plan.notice, {kOk}, [](QString) {});
    return plan.image;
}

// --- The export menu ------------------------------------------------------------

void WBDrawingViewController::showExportPrompt() {
    if (refuseWhileFilling())
        return;
    dismissCurrentPopover();
    Dialogs::shared().actionSheet(kExportPromptTitle, QString(), {kJpg, kPng, kPdf, kPrint, kCancel},
                                  whileAliveWith<QString>([this](QString b) {
                                      if (b == kJpg)
                                          MainQueue::post(whileAlive([this] { shareJPGDrawingTapped(); }));
                                      else if (b == kPng)
                                          MainQueue::post(whileAlive([this] { shareDrawingTapped(); }));
                                      else if (b == kPdf)
                                          MainQueue::post(whileAlive([this] { PdfSave(); }));
                                      else if (b == kPrint)
                                          Scheduler::shared().after(kPrintDelay,
                                                                    whileAlive([this] { airPrint(); }));
                                  }));
}

void WBDrawingViewController::shareJPGDrawingTapped() {
    if (const Image e = exportImageOrAlert())
        shareDrawingWithActivityView(e, "jpeg");
}

void WBDrawingViewController::shareDrawingTapped() {
    if (const Image e = exportImageOrAlert())
        shareDrawingWithActivityView(e, "png");
}

void WBDrawingViewController::shareDrawingWithActivityView(const Image& image, const char* format) {
    exportToFile(image, format, qstrcmp(format, "png") == 0 ? kPngName : kJpgName);
}

void WBDrawingViewController::exportToFile(const Image& image, const char* format,
                                           const QString& proposedName) {
    DesktopServices& services = DesktopServices::shared();
    const QString filter =
        qstrcmp(format, "png") == 0 ? "PNG picture (*.png)" : "JPEG picture (*.jpg *.jpeg)";
    services.chooseSavePath(QDir(services.documentsFolder()).filePath(proposedName), filter,
                            whileAliveWith<QString>([this, image, format = QByteArray(format)](QString path) {
                                if (path.isEmpty())
                                    return;
                                QString error;
                                if (!ExportFiles::writeImage(path, image, format.constData(), &error)) {
                                    alertError(kExportFailedTitle, error);
                                    return;
                                }
                                showExportResult(path);
                            }));
}

void WBDrawingViewController::showExportResult(const QString& path) {
    // Like the document "open in" menu: the written file can be opened at once.
    Dialogs::shared().alert(kExportTitle, QString(kSavedMessage).arg(QFileInfo(path).fileName()),
                            {kOpen, kOk}, [path](QString b) {
                                if (b == kOpen)
                                    DesktopServices::shared().openDocument(path);
                            });
}

// --- PDF --------------------------------------------------------------------

void WBDrawingViewController::PdfSave() {
    const ExportImage::CustomSize custom = ExportImage::customExportSize(UserDefaults::standard());
    if (custom.size) {
        if (exportImageOrAlert().isNull())
            return;
    } else {
        if (!custom.notice.isEmpty())
            Dialogs::shared().alert(kSizeNoticeTitle, custom.notice, {kOk}, [](QString) {});
        if (ExportImage::isEmpty(getFlattenedImageOfDrawing())) {
            alertError(kExportFailedTitle, ExportImage::kNothingToExport);
            return;
        }
    }
    const ExportFiles::PdfPage page = CanvasExport::pdfPage(*this, custom);
    const QByteArray data = ExportFiles::pdfData(page, CanvasExport::pdfTitle(*this));
    if (data.isEmpty()) {
        alertError(kExportFailedTitle, "The PDF could not be made.");
        return;
    }
    DesktopServices& services = DesktopServices::shared();
    const QDir documents(services.documentsFolder());
    services.chooseSavePath(documents.filePath(kPdfName), "PDF document (*.pdf)",
                            whileAliveWith<QString>([this, data](QString path) {
                                if (path.isEmpty())
                                    return;
                                QString error;
                                if (!ExportFiles::writeData(path, data, &error)) {
                                    // Never offer an older file of that name.
                                    alertError(kExportFailedTitle, error);
                                    return;
                                }
                                const QDir docs(DesktopServices::shared().documentsFolder());
                                Log::write(QString(kPdfLog).arg(docs.filePath(kPdfLogName)));
                                // The second copy is a convenience; its failure is not the user's concern.
                                if (docs.exists() || QDir().mkpath(docs.path()))
                                    ExportFiles::writeData(docs.filePath(kPdfCopyName), data, nullptr);
                                showExportResult(path);
                            }));
}

// --- Print ------------------------------------------------------------------

void WBDrawingViewController::airPrint() {
    const ExportImage::CustomSize custom = ExportImage::customExportSize(UserDefaults::standard());
    Image image;
    if (custom.size) {
        image = exportImageOrAlert();
    } else {
        const Image flat = getFlattenedImageOfDrawing();
        const double scale = Screen::mainScale();
        const QRectF band = touchView->frame();
        image =
            cropImageRect(flat, QRect(0, 0, int(scale * int(band.width())), int(scale * int(band.height()))));
        if (ExportImage::isEmpty(image)) {
            alertError(kExportFailedTitle, ExportImage::kNothingToExport);
            return;
        }
    }
    if (image.isNull())
        return;
    const QByteArray data = ExportFiles::pngData(image);
    DesktopServices& services = DesktopServices::shared();
    if (data.isEmpty() || !services.canPrint()) {
        Log::write(kPrintError);
        return;
    }
    services.printImage(data, kPrintJobName);
}

// --- Share ------------------------------------------------------------------

void WBDrawingViewController::shareTapped() {
    if (refuseWhileFilling())
        return;
    if (const Image e = exportImageOrAlert())
        shareDrawingWithActionSheet(e);
}

void WBDrawingViewController::shareDrawingWithActionSheet(const Image& image) {
    dismissCurrentPopover();
    Dialogs::shared().actionSheet(kShareTitle, QString(),
                                  {kSendMail, kShareTwitter, kSaveToCameraRoll, kCopyToClipboard, kCancel},
                                  whileAliveWith<QString>([this, image](QString b) {
                                      DesktopServices& services = DesktopServices::shared();
                                      if (b == kSendMail) {
                                          if (services.canSendMail())
                                              shareDrawingWithMail(image);
                                          else
                                              Dialogs::shared().alert(kOops, kNoMail, {kOk}, [](QString) {});
                                      } else if (b == kShareTwitter) {
                                          if (services.canOpenWebPages())
                                              shareDrawingWithTwitter(image);
                                          else
                                              Dialogs::shared().alert(kOops, kNoTweet, {kOk}, [](QString) {});
                                      } else if (b == kSaveToCameraRoll) {
                                          saveImageToPictures(image);
                                      } else if (b == kCopyToClipboard) {
                                          services.setClipboardImage(image.qimage());
                                          showBriefNotice(kCopied);
                                      }
                                  }));
}

void WBDrawingViewController::shareDrawingWithMail(const Image&) {
    // Always the design's own size, whatever custom size is set.
    const Image flat = getFlattenedImageOfDrawing();
    if (ExportImage::isEmpty(flat)) {
        alertError(kShareFailedTitle, ExportImage::kNothingToExport);
        return;
    }
    // The attachment lives in a folder of its own that outlasts this call:
    // the mail program reads it after we return.
    static QTemporaryDir attachments;
    QString error;
    const QString path = QDir(attachments.path()).filePath(kMailAttachmentName);
    if (!attachments.isValid() || !ExportFiles::writeImage(path, flat, "png", &error)) {
        alertError(kShareFailedTitle,
                   error.isEmpty() ? QString("No temporary folder for the attachment.") : error);
        return;
    }
    if (!DesktopServices::shared().composeMailWithAttachment(path))
        Dialogs::shared().alert(kOops, kNoMail, {kOk}, [](QString) {});
}

void WBDrawingViewController::shareDrawingWithTwitter(const Image& image) {
    DesktopServices& services = DesktopServices::shared();
    // A web page cannot be handed a picture: it goes to the clipboard first.
    services.setClipboardImage(image.qimage());
    if (!services.openUrl(ShareLinks::tweetUrl(drawingTitle.value_or(QString()))))
        Dialogs::shared().alert(kOops, kNoTweet, {kOk}, [](QString) {});
    else
        showBriefNotice(kTweetImageNotice);
}

void WBDrawingViewController::saveImageToPictures(const Image& image) {
    const QDir dir(DesktopServices::shared().picturesFolder());
    QString error;
    if (!dir.exists() && !QDir().mkpath(dir.path())) {
        alertError(kShareFailedTitle, QString("The folder \"%1\" could not be made.").arg(dir.path()));
        return;
    }
    if (!ExportFiles::writeImage(freeName(dir, kPicturesBaseName, "png"), image, "png", &error)) {
        alertError(kShareFailedTitle, error);
        return;
    }
    showBriefNotice(kSavedToPictures);
}
