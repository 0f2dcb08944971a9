/*
 * Parses the program's arguments and either runs one of the windowless commands (info, export,
 * import, place) to completion or hands back what the window should open. run checks the options
 * against the command in a fixed order and answers any mismatch with the usage text and exit code
 * 2. Only after those checks does it start an offscreen QGuiApplication for info, export and
 * import. info and both kinds of export read the design folder through readDesign, which reports
 * its own failures; export and import build a WBDrawingViewController of kScreen's size after
 * setUpHeadlessCanvasScreen has set the Screen to match. Results go to stdout, warnings and errors
 * to stderr through printErr.
 */
#include "app/CommandLine.h"

#include "canvas/CanvasExport.h"
#include "canvas/DesignImport.h"
#include "canvas/WBDrawingViewController.h"
#include "document/DrawingFolder.h"
#include "document/LayerSizes.h"
#include "document/OpenRaster.h"
#include "maps/PlaceJson.h"
#include "platform/Resources.h"
#include "platform/Screen.h"

#include <QtCore/QCommandLineParser>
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

// The most places the search may return for one place query.
constexpr std::size_t kMostPlaces = 20;
const char* kUsage =
    "Usage: posterly [--drawing <id>]\n"
    "       posterly <picture.ora|png|jpg>\n"
    "       posterly info <drawing-folder>\n"
    "       posterly export <drawing-folder> <out.png|out.jpg|out.pdf|out.ora> [--size WxH]\n"
    "       posterly import <picture.ora|png|jpg>\n"
    "       posterly place <query>\n"
    "\n"
    "Without a command, opens the gallery of designs; with --drawing, opens the\n"
    "saved design <id> (a folder name under drawings/ in the documents folder) from it;\n"
    "with a file, makes a new design from it (as import does) and opens that.\n"
    "\n"
    "Commands (no window, no display needed; info and export only read the folder):\n"
    "  info     prints the design as one JSON object on stdout:\n"
    "             \"title\"     the text of title.txt (\"\" for an empty file); left out\n"
    "                         when the design has no title file\n"
    "             \"layers\"    top layer first, each with \"layerID\", \"layerName\",\n"
    "                         \"visible\", \"transparency\" (0-100), \"width\" and\n"
    "                         \"height\" (pixels of its picture, 0 when it has none)\n"
    "             \"warnings\"  what could not be read, one line each\n"
    "  export   writes the design's visible drawing area as PNG, JPEG or a one-page\n"
    "           PDF (by the file's suffix), or every layer at full size as OpenRaster\n"
    "           (.ora), under a temporary name renamed when done\n"
    "  import   makes a new design in the documents folder from an OpenRaster picture\n"
    "           (its layers) or a picture (one layer) and prints the new design's id,\n"
    "           which --drawing opens; a damaged file writes nothing\n"
    "  place    prints the places the map search finds for <query> (all words after\n"
    "           \"place\"), best first, as one JSON array on stdout: \"name\", \"country\",\n"
    "           \"kind\" (town, region, state, country or coordinates), \"latitude\",\n"
    "           \"longitude\", \"bbox\" ([south, west, north, east], null for a point);\n"
    "           [] when nothing matches\n"
    "\n"
    "Options:\n"
    "  --drawing <id>  the saved design to open\n"
    "  --device <name> the screen to show: phone-320x568, phone-375x667, phone-375x812,\n"
    "                  phone-414x736, tablet-768x1024, tablet-1024x768 (default),\n"
    "                  tablet-1024x1366, tablet-1366x1024\n"
    "  --size WxH      export: fit the picture inside W x H pixels, aspect kept\n"
    "                  (a PDF page gets that size in points); a zero, negative\n"
    "                  or huge side is ignored with a warning\n"
    "  -h, --help      prints this help\n"
    "  -v, --version   prints the version and where the program's pictures and\n"
    "                  sounds are read from\n"
    "\n"
    "Exit codes: 0 done, 1 the design could not be read or written, 2 wrong usage.\n";

// Every message gets the program's name in front and a line end, converted to the local 8-bit
// encoding so the terminal shows it as typed.
void printErr(const QString& text) {
    std::fprintf(stderr, "posterly: %s\n", text.toLocal8Bit().constData());
}

// An empty problem prints the usage text alone. Every usage mistake returns 2, apart from the
// failures to read or write a design, which return 1.
int usageError(const QString& problem) {
    if (!problem.isEmpty())
        printErr(problem);
    std::fputs(kUsage, stderr);
    return 2;
}

// Reads the folder the user named; nullopt (with the reason on stderr) when
// its layer list cannot be read.
std::optional<DrawingFolder::ReadResult> readDesign(const QString& argument, bool sizesOnly = false) {
    // A path that does not exist fails here too, since isDir is false for it; no read is tried.
    const QFileInfo info(argument);
    if (!info.isDir()) {
        printErr(QString("\"%1\" is not a folder").arg(argument));
        return std::nullopt;
    }
    // sizesOnly reads just the layer list and the picture sizes, for info. The full read runs with
    // ReadOnly recovery so that info and export leave the folder as they found it.
    DrawingFolder::ReadResult r =
        sizesOnly ? DrawingFolder::readSizes(info.absoluteFilePath())
                  : DrawingFolder::read(info.absoluteFilePath(), DrawingFolder::Recovery::ReadOnly);
    // Only a failed layer list stops the command; smaller problems come back in r.warnings, which
    // callers print and go on.
    if (!r.ok) {
        printErr(QString("cannot read the drawing in \"%1\": %2").arg(argument, r.error));
        return std::nullopt;
    }
    return r;
}

int info(const QString& folder) {
    // Sizes from the picture headers: the answer costs the same for any number of pixels.
    auto r = readDesign(folder, true);
    if (!r)
        return 1;
    QJsonArray layers;
    // pixelSizes is indexed like design.layers, one size per layer in the same order, so layer i's
    // width and height come from pixelSizes[i].
    for (std::size_t i = 0; i < r->design.layers.size(); ++i) {
        const WBDrawingLayer& l = *r->design.layers[i];
        layers.append(QJsonObject{{"layerID", l.layerID},
                                  {"layerName", l.layerName},
                                  {"visible", l.visible},
                                  {"transparency", l.transparency},
                                  {"width", r->pixelSizes[i].width()},
                                  {"height", r->pixelSizes[i].height()}});
    }
    // Warnings go into the JSON here rather than onto stderr, so a script reading stdout gets them
    // with the result.
    QJsonObject out{{"layers", layers}, {"warnings", QJsonArray::fromStringList(r->warnings)}};
    // Left out, not null, for a design whose title was never set (it has no title file).
    if (r->design.title)
        out.insert("title", *r->design.title);
    // Compact JSON keeps the whole answer on the one line that the newline below ends.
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
    // The two numbers still go through checkCustomSize, which may keep no size and carry a notice
    // for a zero, negative or too large side instead of failing.
    return ExportImage::checkCustomSize(w, h);
}

// Lays the canvas out as the desktop tablet screen, so exports and imports see the same drawing
// area as the window.
void setUpHeadlessCanvasScreen() {
    Screen::setSize(kScreen);
    Screen::setIdiom(Screen::Idiom::Pad);
}

// Every layer as it is, so no canvas (and no export size) is involved.
int exportOpenRaster(const QString& folder, const QString& outPath) {
    // The OpenRaster archive needs every layer's pixels, so this is the full read, not the
    // sizes-only one.
    auto r = readDesign(folder);
    if (!r)
        return 1;
    for (const QString& w : r->warnings)
        printErr("warning: " + w);
    QString error;
    const QByteArray archive = OpenRaster::encode(r->design, &error);
    // An empty archive is the failure signal; error then holds the reason.
    if (archive.isEmpty()) {
        printErr(QString("\"%1\" could not be made: %2").arg(QFileInfo(outPath).fileName(), error));
        return 1;
    }
    if (!ExportFiles::writeData(QFileInfo(outPath).absoluteFilePath(), archive, &error)) {
        printErr(error);
        return 1;
    }
    return 0;
}

int importDesign(const QString& path) {
    // The Screen must be set before the canvas is built, since the controller is sized from it.
    setUpHeadlessCanvasScreen();
    WBDrawingViewController canvas(kScreen);
    canvas.setSizeSaveView();
    // The import places the layers by the layout of this size-save canvas; the canvas itself is
    // not kept.
    const DesignImport::Result r = DesignImport::importFile(path, DesignImport::Layout::of(canvas));
    if (!r.ok) {
        printErr(r.error);
        return 1;
    }
    // Notices go to stderr so that stdout carries only the new design's id, ready for --drawing.
    for (const QString& n : r.notices)
        printErr("warning: " + n);
    std::fprintf(stdout, "%s\n", qPrintable(r.drawingID));
    return 0;
}

int exportDesign(const QString& folder, const QString& outPath, const ExportImage::CustomSize& custom) {
    // The suffix chooses the output: pdf by name, a raster format by imageFormatForPath, and .ora
    // through DesignImport.
    const QString suffix = QFileInfo(outPath).suffix().toLower();
    const bool pdf = suffix == "pdf";
    const char* format = ExportFiles::imageFormatForPath(outPath);
    if (DesignImport::isOpenRaster(outPath)) {
        // A notice alone also counts, so even a --size that checkCustomSize set aside is refused
        // with .ora, with exit code 2 and nothing read.
        if (custom.size || !custom.notice.isEmpty()) {
            printErr("--size does not go with .ora: every layer is written at its full size");
            return 2;
        }
        return exportOpenRaster(folder, outPath);
    }
    // An unknown suffix is a usage mistake and is caught before the folder is read.
    if (!format && !pdf) {
        printErr(QString("\"%1\" must end in .png, .jpg, .pdf or .ora").arg(outPath));
        return 2;
    }
    if (!custom.notice.isEmpty())
        printErr("warning: " + custom.notice);
    auto r = readDesign(folder);
    if (!r)
        return 1;
    for (const QString& w : r->warnings)
        printErr("warning: " + w);

    setUpHeadlessCanvasScreen();
    WBDrawingViewController canvas(kScreen);
    canvas.setSizeSaveView();
    // The export scale follows the widest layer picture. With a container 800 wide, a 2400-pixel
    // layer gives scale 3; a 5000-pixel layer gives 6.25, which kMaxExportScale cuts to 4. Layers
    // narrower than the container leave it at 1.
    const double containerWidth = canvas.layerContainerView->bounds().width();
    double scale = 1;
    for (const QSize& s : r->pixelSizes)
        scale = std::max(scale, s.width() / containerWidth);
    // The main scale is set before the layers are shown and flattened.
    Screen::setMainScale(std::min(scale, kMaxExportScale));
    canvas.drawingTitle = r->design.title;
    canvas.showLoadedLayers(std::move(r->design));

    // The flattened image is planned even for a PDF, so a failed plan stops a PDF export as well,
    // although the PDF page is then drawn from the canvas.
    const ExportImage::Plan plan = ExportImage::exportImage(canvas.getFlattenedImageOfDrawing(), custom);
    if (plan.image.isNull()) {
        printErr(plan.error);
        return 1;
    }
    const QString target = QFileInfo(outPath).absoluteFilePath();
    QString error;
    const bool written =
        pdf ? ExportFiles::writeData(
                  target,
                  ExportFiles::pdfData(CanvasExport::pdfPage(canvas, custom), CanvasExport::pdfTitle(canvas)),
                  &error)
            : ExportFiles::writeImage(target, plan.image, format, &error);
    if (!written) {
        printErr(error);
        return 1;
    }
    return 0;
}
} // namespace

QString CommandLine::usage() {
    return QString::fromUtf8(kUsage);
}

CommandLine::Parsed CommandLine::run(int argc, char** argv) {
    QStringList args;
    // Every argument, the program name included, is converted from the local encoding. An empty
    // argv still gets a program name, since the parser treats the first entry as that name.
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (args.isEmpty())
        args << "posterly";

    QCommandLineParser parser;
    // With this mode "-drawing" is read as "--drawing", while single letters such as -h and -v
    // still work.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({"h", "help"}, "Prints this help.");
    const QCommandLineOption version({"v", "version"}, "Prints the version.");
    const QCommandLineOption drawing("drawing", "The saved design to open.", "id");
    // The window's screen (see DeviceProfile); main() reads it.
    const QCommandLineOption device("device", "The phone or tablet screen to show the editor as.", "name");
    const QCommandLineOption size("size", "The export's custom size.", "WxH");
    parser.addOptions({help, version, drawing, device, size});
    parser.addPositionalArgument("command", "info, export, import or place, or a file to open");
    // An unknown option or a missing option value stops here with the parser's own message.
    if (!parser.parse(args))
        return {usageError(parser.errorText()), {}};
    if (parser.isSet(help)) {
        std::fputs(kUsage, stdout);
        return {0, {}};
    }
    if (parser.isSet(version)) {
        std::fprintf(stdout, "posterly %s\n", POSTERLY_VERSION);
        // Where the pictures and sounds are read from, so an installation can be checked.
        const QCoreApplication app(argc, argv);
        const QString resources = QFileInfo(Resources::directory()).canonicalFilePath();
        std::fprintf(stdout, "resources: %s\n", resources.isEmpty() ? "not found" : qPrintable(resources));
        return {0, {}};
    }

    const QStringList positional = parser.positionalArguments();
    // No command: the empty exit code leaves the run to the window, with the --drawing id, which
    // may be empty, in the second field.
    if (positional.isEmpty())
        return {std::nullopt, parser.value(drawing)};
    const QString command = positional.first();
    if (command == "place") {
        // The query is every word after "place" joined by spaces, so it needs at least one.
        // Neither --drawing nor --size applies to it.
        if (positional.size() < 2 || parser.isSet(drawing) || parser.isSet(size))
            return {usageError("place takes a place to search for"), {}};
        // The window's names: the outlines' places kept in its cache folder serve here too.
        QCoreApplication::setApplicationName("posterly");
        QCoreApplication::setOrganizationName("posterly");
        const Geocoder geocoder(Gazetteer::loadInstalled());
        const QByteArray json = placesAsJson(geocoder.search(positional.mid(1).join(' '), kMostPlaces));
        std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
        std::fputc('\n', stdout);
        return {0, {}};
    }
    // Any first word that is not a command is taken as a file to open. A file named like a command
    // is still read as that command.
    if (command != "info" && command != "export" && command != "import") {
        // A file handed over by the desktop (its menu entry, a file manager) or typed by the user.
        const QFileInfo file(command);
        if (!file.isFile())
            return {usageError(QString("\"%1\" is neither a command nor a file").arg(command)), {}};
        if (positional.size() > 1)
            return {usageError("one file at a time opens"), {}};
        if (parser.isSet(drawing) || parser.isSet(size))
            return {usageError(QString("--%1 does not go with a file to open")
                                   .arg(parser.isSet(drawing) ? "drawing" : "size")),
                    {}};
        // The absolute path goes back in the third field, for the window to import and open.
        return {std::nullopt, {}, file.absoluteFilePath()};
    }
    // --drawing is checked before --size, so with both set the message is about --drawing.
    if (parser.isSet(drawing))
        return {usageError("--drawing opens the window; it does not go with a command"), {}};
    if (parser.isSet(size) && command != "export")
        return {usageError("--size goes with export"), {}};
    ExportImage::CustomSize custom;
    if (parser.isSet(size)) {
        const auto parsed = parseSize(parser.value(size));
        if (!parsed)
            return {usageError(
                        QString("--size wants WIDTHxHEIGHT in pixels, not \"%1\"").arg(parser.value(size))),
                    {}};
        custom = *parsed;
    }
    // The count includes the command itself: export needs a folder and an output file, while info
    // and import need one argument.
    const qsizetype wanted = command == "export" ? 3 : 2;
    if (positional.size() != wanted)
        return {usageError(QString("%1 takes %2")
                               .arg(command, command == "info"     ? "a drawing folder"
                                             : command == "import" ? "a picture file"
                                                                   : "a drawing folder and an output file")),
                {}};
    // No display is needed, or used when there is one.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (command == "info")
        return {info(positional[1]), {}};
    if (command == "import")
        return {importDesign(positional[1]), {}};
    return {exportDesign(positional[1], positional[2], custom), {}};
}
