#include "app/CommandLine.h"

#include "canvas/CanvasExport.h"
#include "canvas/WBDrawingViewController.h"
#include "canvas/model/DrawingFolder.h"
#include "platform/Screen.h"

#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtGui/QGuiApplication>
#include <algorithm>
#include <cstdio>

namespace {
// The layout of the desktop window, whose visible drawing area an export shows.
const QSizeF kScreen(1024, 768);
// An export is made at the layer pictures' own scale, up to this.
constexpr double kMaxExportScale = 4;

const char* kUsage = "usage: posterly info <drawing-folder>\n"
                     "       posterly export <drawing-folder> <out.png|out.jpg|out.pdf> [--size WxH]\n";

void printErr(const QString& text) {
    std::fprintf(stderr, "posterly: %s\n", text.toLocal8Bit().constData());
}

int usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

// Reads the folder the user named; nullopt (with the reason on stderr) when
// its layer list cannot be read.
std::optional<DrawingFolder::ReadResult> readDesign(const QString& argument) {
    const QFileInfo info(argument);
    if (!info.isDir()) {
        printErr(QString("\"%1\" is not a folder").arg(argument));
        return std::nullopt;
    }
    DrawingFolder::ReadResult r =
        DrawingFolder::read(info.absoluteFilePath(), DrawingFolder::Recovery::ReadOnly);
    if (!r.ok) {
        printErr(QString("cannot read the drawing in \"%1\": %2").arg(argument, r.error));
        return std::nullopt;
    }
    return r;
}

int info(const QString& folder) {
    auto r = readDesign(folder);
    if (!r)
        return 1;
    QJsonArray layers;
    for (std::size_t i = 0; i < r->design.layers.size(); ++i) {
        const WBDrawingLayer& l = *r->design.layers[i];
        layers.append(QJsonObject{{"layerID", l.layerID},
                                  {"layerName", l.layerName},
                                  {"visible", l.visible},
                                  {"transparency", l.transparency},
                                  {"width", r->pixelSizes[i].width()},
                                  {"height", r->pixelSizes[i].height()}});
    }
    const QJsonObject out{{"title", r->design.title ? QJsonValue(*r->design.title) : QJsonValue()},
                          {"layers", layers},
                          {"warnings", QJsonArray::fromStringList(r->warnings)}};
    const QByteArray json = QJsonDocument(out).toJson(QJsonDocument::Compact);
    std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
    std::fputc('\n', stdout);
    return 0;
}

// "WxH" as a custom export size; nullopt when it is not two numbers.
std::optional<ExportImage::CustomSize> parseSize(const QString& text) {
    const QStringList parts = text.toLower().split('x');
    bool okW = false, okH = false;
    const double w = parts.size() == 2 ? parts[0].toDouble(&okW) : 0;
    const double h = parts.size() == 2 ? parts[1].toDouble(&okH) : 0;
    if (!okW || !okH)
        return std::nullopt;
    return ExportImage::checkCustomSize(w, h);
}

int exportDesign(const QString& folder, const QString& outPath, const ExportImage::CustomSize& custom) {
    const QString suffix = QFileInfo(outPath).suffix().toLower();
    const bool pdf = suffix == "pdf";
    const char* format = ExportFiles::imageFormatForPath(outPath);
    if (!format && !pdf) {
        printErr(QString("\"%1\" must end in .png, .jpg or .pdf").arg(outPath));
        return 2;
    }
    if (!custom.notice.isEmpty())
        printErr("warning: " + custom.notice);
    auto r = readDesign(folder);
    if (!r)
        return 1;
    for (const QString& w : r->warnings)
        printErr("warning: " + w);

    Screen::setSize(kScreen);
    Screen::setIdiom(Screen::Idiom::Pad);
    WBDrawingViewController canvas(kScreen);
    canvas.setSizeSaveView();
    const double containerWidth = canvas.layerContainerView->bounds().width();
    double scale = 1;
    for (const QSize& s : r->pixelSizes)
        scale = std::max(scale, s.width() / containerWidth);
    Screen::setMainScale(std::min(scale, kMaxExportScale));
    canvas.drawingTitle = r->design.title;
    canvas.showLoadedLayers(std::move(r->design));

    const ExportImage::Plan plan = ExportImage::exportImage(canvas.getFlattenedImageOfDrawing(), custom);
    if (plan.image.isNull()) {
        printErr(plan.error);
        return 1;
    }
    const QString target = QFileInfo(outPath).absoluteFilePath();
    QString error;
    const bool written =
        pdf ? ExportFiles::writeData(target,
                                     ExportFiles::pdfData(CanvasExport::pdfPage(canvas, custom),
                                                          CanvasExport::pdfTitle(canvas)),
                                     &error)
            : ExportFiles::writeImage(target, plan.image, format, &error);
    if (!written) {
        printErr(error);
        return 1;
    }
    return 0;
}
} // namespace

std::optional<int> CommandLine::runIfCommand(int argc, char** argv) {
    if (argc < 2)
        return std::nullopt;
    const QString command = QString::fromLocal8Bit(argv[1]);
    if (command != "info" && command != "export")
        return std::nullopt;
    // No display is needed, or used when there is one.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (command == "info")
        return args.size() == 3 ? info(args[2]) : usage();
    if (args.size() == 4)
        return exportDesign(args[2], args[3], {});
    if (args.size() == 6 && args[4] == "--size") {
        const auto custom = parseSize(args[5]);
        if (!custom) {
            printErr(QString("--size wants WIDTHxHEIGHT in pixels, not \"%1\"").arg(args[5]));
            return 2;
        }
        return exportDesign(args[2], args[3], *custom);
    }
    return usage();
}
