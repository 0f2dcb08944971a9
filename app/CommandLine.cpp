#include "app/CommandLine.h"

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
                     "       posterly export <drawing-folder> <out.png|out.jpg>\n";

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

int exportDesign(const QString& folder, const QString& outPath) {
    const QString suffix = QFileInfo(outPath).suffix().toLower();
    const char* format = suffix == "png" ? "png" : (suffix == "jpg" || suffix == "jpeg") ? "jpeg" : nullptr;
    if (!format) {
        printErr(QString("\"%1\" must end in .png or .jpg").arg(outPath));
        return 2;
    }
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
    canvas.showLoadedLayers(std::move(r->design));

    const Image flat = canvas.getFlattenedImageOfDrawing();
    if (flat.isNull()) {
        printErr("the design has no visible drawing area to export");
        return 1;
    }
    if (!DrawingFolder::writeImageAtomically(QFileInfo(outPath).absoluteFilePath(), flat, format)) {
        printErr(QString("cannot write \"%1\"").arg(outPath));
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
    return args.size() == 4 ? exportDesign(args[2], args[3]) : usage();
}
