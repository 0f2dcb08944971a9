#include "document/OpenRaster.h"
#include "layers_io/ExportFiles.h"
#include "layers_io/ExportImage.h"
#include "layers_io/ShareLinks.h"
#include "platform/Log.h"
#include "platform/Queues.h"
#include "platform/Screen.h"
#include "platform/UserDefaults.h"
#include "tests/layers_io/ImportHarness.h"
#include "tests/support/ImageCompare.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QUrlQuery>
#include <QtGui/QImageReader>
#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <utime.h>

namespace {

void setModifiedDaysAgo(const QString& path, int days) {
    struct utimbuf times;
    times.actime = times.modtime = time_t(QDateTime::currentDateTime().addDays(-days).toSecsSinceEpoch());
    ::utime(QFile::encodeName(path).constData(), &times);
}

// A design of two layers on the tablet layout: a red square on the bottom
// layer and a half-transparent blue bar on the top one, both inside the
// visible drawing rectangle (250, 199, 1024, 681).
struct ExportHarness : ImportHarness {
    ExportHarness() : ImportHarness(kTablet) {
        WBDrawingViewController& c = canvas();
        paint(0, QRect(250 + 100, 199 + 100, 200, 200), QColor(255, 0, 0));
        c.addNewLayer();
        paint(0, QRect(250 + 400, 199 + 50, 300, 100), QColor(0, 0, 255));
        c.layers[0]->transparency = 50;
        c.setupLayerVisibility(c.layers[0]);
        services->savePath = dir() + "/out";
    }
    void paint(std::size_t layer, QRect r, QColor colour) {
        auto view = canvas().layers[layer]->imageView.lock();
        Image img = view->image().isNull() ? Image::blank(view->bounds().size(), 1) : view->image();
        QPainter p(&img.qimage());
        p.fillRect(r, colour);
        p.end();
        view->setImage(img);
    }
    QString dir() const { return h->env.documents() + "/.."; }
    void setCustomSize(double w, double hgt) {
        UserDefaults::standard().setDouble("NewWidth", w);
        UserDefaults::standard().setDouble("NewHeight", hgt);
    }
};

// Files written while alive cannot grow past a size: writes beyond it fail
// as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        old_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit r = saved_;
        r.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &r);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, old_);
    }

private:
    rlimit saved_{};
    void (*old_)(int) = nullptr;
};

QImage readBack(const QString& path) {
    QImageReader r(path);
    return r.read();
}

// The design's own size and the custom sizes of the examples: a custom size
// keeps the aspect ratio inside "NewWidth" x "NewHeight"; unusable sizes
// fall back to the design's own size with a notice.
TEST(ExportSize, CustomSizesFitWithTheAspectKept) {
    struct Case {
        double w, h;
        QSize expected;
        bool notice;
    } cases[] = {
        {1000, 1000, QSize(750, 1000), false}, {1000, 500, QSize(375, 500), false},
        {0, 500, QSize(750, 1000), false}, // "NewWidth" 0: no custom size
        {1000, 0, QSize(750, 1000), true},     {-20, 100, QSize(750, 1000), true},
        {1e9, 100, QSize(750, 1000), true},    {std::nan(""), 100, QSize(750, 1000), true},
    };
    const Image design = solidPicture(QSize(750, 1000), Qt::red);
    for (const Case& c : cases) {
        const auto custom = ExportImage::checkCustomSize(c.w, c.h);
        const auto plan = ExportImage::exportImage(design, custom);
        EXPECT_EQ(plan.image.pixelSize(), c.expected) << c.w << "x" << c.h;
        EXPECT_EQ(!plan.notice.isEmpty(), c.notice) << c.w << "x" << c.h;
        EXPECT_EQ(qRed(plan.image.qimage().pixel(c.expected.width() / 2, c.expected.height() / 2)), 255);
    }
    // An empty flattened design is reported, not exported; a blank one is a picture.
    const auto none = ExportImage::exportImage(Image(), ExportImage::checkCustomSize(100, 100));
    EXPECT_TRUE(none.image.isNull());
    EXPECT_EQ(none.error, ExportImage::kNothingToExport);
    EXPECT_EQ(ExportImage::exportImage(solidPicture(QSize(10, 10), Qt::transparent), {}).image.pixelSize(),
              QSize(10, 10));
}

// JPG and PNG go where the save dialog says, with the expected pixels and
// size; PNG keeps transparency, JPG puts the design on white.
TEST(Export, JpgAndPngFilesHoldTheDesign) {
    for (const char* kind : {"PNG", "JPG"}) {
        ExportHarness eh;
        const bool png = QString(kind) == "PNG";
        eh.services->savePath = eh.dir() + (png ? "/out.png" : "/out.jpg");
        eh.canvas().showExportPrompt();
        EXPECT_EQ(eh.lastAlertTitle(), "Export as:");
        EXPECT_EQ(eh.lastButtons(),
                  QStringList({"JPG", "PNG", "PDF", "OpenRaster (layers)", "Print via AirPrint", "Cancel"}));
        eh.answer(kind);
        ASSERT_EQ(eh.services->proposedPaths.size(), 1u);
        EXPECT_EQ(QFileInfo(eh.services->proposedPaths[0]).fileName(), png ? "Drawing.png" : "Drawing.jpg");
        EXPECT_EQ(eh.lastAlertTitle(), "Export");
        const QImage out = readBack(eh.services->savePath);
        ASSERT_EQ(out.size(), QSize(1024, 680)) << kind;
        const int tol = png ? 0 : 6;
        auto near = [tol](QRgb a, QRgb b) {
            return std::abs(qRed(a) - qRed(b)) <= tol && std::abs(qGreen(a) - qGreen(b)) <= tol &&
                   std::abs(qBlue(a) - qBlue(b)) <= tol && std::abs(qAlpha(a) - qAlpha(b)) <= tol;
        };
        EXPECT_TRUE(near(out.pixel(200, 200), qRgba(255, 0, 0, 255))) << kind;
        // Half-transparent blue over nothing: PNG keeps the alpha, JPG sits on white.
        const QRgb bar = out.pixel(550, 100);
        EXPECT_TRUE(png ? near(bar, qRgba(0, 0, 255, 128)) || near(bar, qRgba(0, 0, 255, 127))
                        : near(bar, qRgb(127, 127, 255)) || near(bar, qRgb(128, 128, 255)))
            << kind << " " << std::hex << bar;
        EXPECT_TRUE(near(out.pixel(5, 5), png ? qRgba(0, 0, 0, 0) : qRgb(255, 255, 255))) << kind;
        EXPECT_EQ(QDir(eh.dir()).entryList({"*.tmp", ".*out*"}, QDir::Files | QDir::Hidden), QStringList());
    }
}

TEST(Export, CustomSizeAppliesToTheFile) {
    ExportHarness eh;
    eh.setCustomSize(512, 512);
    eh.services->savePath = eh.dir() + "/small.png";
    eh.canvas().shareDrawingTapped();
    MainQueue::drain(); // the export is made and written off the user-interface thread
    EXPECT_EQ(readBack(eh.services->savePath).size(), QSize(512, 340));
    // A broken custom size falls back with a notice.
    eh.setCustomSize(1000, 0);
    eh.services->savePath = eh.dir() + "/own.png";
    const std::size_t before = eh.dialogs->shown().size();
    eh.canvas().shareDrawingTapped();
    MainQueue::drain();
    const auto& shown = eh.dialogs->shown();
    EXPECT_TRUE(std::any_of(shown.begin() + std::ptrdiff_t(before), shown.end(),
                            [](const ScriptedDialogs::Shown& s) { return s.title == "Custom Size"; }));
    EXPECT_EQ(eh.lastAlertTitle(), "Export");
    EXPECT_EQ(readBack(eh.services->savePath).size(), QSize(1024, 680));
}

// Every layer as it is, whatever the export size, with its name, visibility
// and transparency; the merged picture shows the layers as the canvas does.
TEST(Export, OpenRasterHoldsEveryLayer) {
    ExportHarness eh;
    eh.setCustomSize(100, 100);
    eh.canvas().layers[1]->visible = false;
    eh.canvas().layers[1]->layerName = "Under";
    eh.services->savePath = eh.dir() + "/out.ora";
    eh.canvas().showExportPrompt();
    eh.answer("OpenRaster (layers)");
    ASSERT_EQ(eh.services->proposedPaths.size(), 1u);
    EXPECT_EQ(QFileInfo(eh.services->proposedPaths[0]).fileName(), "Drawing.ora");
    EXPECT_EQ(eh.lastAlertTitle(), "Export");
    const OpenRaster::Document read = OpenRaster::readFile(eh.services->savePath);
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    const auto& layers = eh.canvas().layers;
    ASSERT_EQ(read.layers.size(), layers.size());
    for (std::size_t i = 0; i < layers.size(); ++i) {
        EXPECT_EQ(read.layers[i].name, layers[i]->layerName);
        EXPECT_EQ(read.layers[i].visible, layers[i]->visible);
        EXPECT_EQ(read.layers[i].transparency, layers[i]->transparency);
        EXPECT_TRUE(
            imagesMatch(read.layers[i].image.qimage(), layers[i]->imageView.lock()->image().qimage()));
    }
}

// A file that cannot be written gives an alert, leaves no partial file and
// leaves an older file of that name as it was: a folder that does not exist,
// and a disk that fills up mid-write (a file size limit stands in for it).
TEST(Export, FailedWritesLeaveNothingBehind) {
    ExportHarness eh;
    const auto fileFor = [](const QString& kind) {
        return kind == "PNG" ? QString("x.png") : kind == "PDF" ? QString("name.pdf") : QString("x.ora");
    };
    const char* kinds[] = {"PNG", "PDF", "OpenRaster (layers)"};
    for (const char* kind : kinds) {
        eh.services->savePath = eh.dir() + "/missing/folder/" + fileFor(kind);
        eh.canvas().showExportPrompt();
        eh.answer(kind);
        EXPECT_EQ(eh.lastAlertTitle(), "Export Failed") << kind;
        EXPECT_TRUE(eh.dialogs->shown().back().message.contains("could not be saved")) << kind;
    }
    const QString full = eh.dir() + "/full";
    ASSERT_TRUE(QDir().mkpath(full));
    for (const char* kind : kinds) {
        const QString name = fileFor(kind);
        QFile old(full + "/" + name);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        eh.services->savePath = full + "/" + name;
        {
            FileSizeLimit limit(300);
            eh.canvas().showExportPrompt();
            eh.answer(kind);
        }
        EXPECT_EQ(eh.lastAlertTitle(), "Export Failed") << kind;
        QFile again(full + "/" + name);
        ASSERT_TRUE(again.open(QIODevice::ReadOnly));
        EXPECT_EQ(again.readAll(), "old") << kind;
    }
    EXPECT_EQ(QDir(full).entryList(QDir::Files | QDir::Hidden), QStringList({"name.pdf", "x.ora", "x.png"}));
    EXPECT_TRUE(eh.services->openedDocuments.empty());
}

// The PDF page is the exported picture's area in points and shows the layers
// as displayed; rendered back with pdftoppm its pixels match.
TEST(Export, PdfPageShowsTheDesign) {
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    if (pdftoppm.isEmpty())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    ExportHarness eh;
    eh.services->savePath = eh.dir() + "/name.pdf";
    LogCapture logged;
    eh.canvas().PdfSave();
    MainQueue::drain();
    EXPECT_EQ(eh.lastAlertTitle(), "Export");
    EXPECT_TRUE(
        logged.contains("documentDirectoryFileName: " + QDir(eh.services->documents).filePath("data.pdf")));
    // The working copy is the program's own, in its cache folder: a person's own "myPDF.pdf" in
    // their documents folder is never touched.
    EXPECT_TRUE(QFile::exists(QDir(eh.services->cache).filePath("myPDF.pdf")));
    EXPECT_FALSE(QFile::exists(QDir(eh.services->documents).filePath("myPDF.pdf")));
    EXPECT_FALSE(QFile::exists(QDir(eh.services->documents).filePath("data.pdf")));

    QProcess p;
    p.start(pdftoppm, {"-png", "-r", "72", "-singlefile", eh.services->savePath, eh.dir() + "/page"});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QImage page = readBack(eh.dir() + "/page.png");
    // The page is the picture the image exports write, in points.
    const QSize picture = eh.canvas().getFlattenedImageOfDrawing().pixelSize();
    const double scale = Screen::mainScale();
    EXPECT_EQ(page.size(), QSize(qRound(picture.width() / scale), qRound(picture.height() / scale)));
    ASSERT_EQ(page.size(), QSize(1024, 680));
    auto near = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) <= 8 && std::abs(qGreen(a) - qGreen(b)) <= 8 &&
               std::abs(qBlue(a) - qBlue(b)) <= 8;
    };
    EXPECT_TRUE(near(page.pixel(200, 200), qRgb(255, 0, 0))) << std::hex << page.pixel(200, 200);
    EXPECT_TRUE(near(page.pixel(550, 100), qRgb(127, 127, 255))) << std::hex << page.pixel(550, 100);
    EXPECT_TRUE(near(page.pixel(5, 5), qRgb(255, 255, 255)));
    EXPECT_TRUE(near(page.pixel(90, 200), qRgb(255, 255, 255)));
}

// A custom size fits the picture inside it, aspect kept; the page is that picture, with no
// band of white beside it, whichever side the size cuts.
TEST(Export, PdfOfACustomSizeIsThePicturesPage) {
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    if (pdftoppm.isEmpty())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    for (const QSize asked : {QSize(400, 400), QSize(1500, 300)}) {
        SCOPED_TRACE(asked.width());
        ExportHarness eh;
        eh.setCustomSize(asked.width(), asked.height());
        eh.services->savePath = eh.dir() + "/custom.pdf";
        eh.canvas().PdfSave();
        MainQueue::drain();
        QProcess p;
        p.start(pdftoppm, {"-png", "-r", "72", "-singlefile", eh.services->savePath, eh.dir() + "/custom"});
        ASSERT_TRUE(p.waitForFinished(60000));
        const QImage page = readBack(eh.dir() + "/custom.png");
        const QSize picture =
            ExportImage::exportImage(eh.canvas().getFlattenedImageOfDrawing(),
                                     ExportImage::checkCustomSize(asked.width(), asked.height()))
                .image.pixelSize();
        EXPECT_LE(std::abs(page.width() - picture.width()), 1) << page.width() << " " << picture.width();
        EXPECT_LE(std::abs(page.height() - picture.height()), 1) << page.height() << " " << picture.height();
        EXPECT_TRUE(page.width() == asked.width() || page.height() == asked.height());
    }
}

TEST(Export, PrintSendsTheDesignAsPng) {
    ExportHarness eh;
    eh.canvas().airPrint();
    MainQueue::drain();
    ASSERT_EQ(eh.services->printed.size(), 1u);
    EXPECT_EQ(eh.services->printJobs[0], "name.pdf");
    EXPECT_EQ(QImage::fromData(eh.services->printed[0], "png").size(), QSize(1024, 680));

    // No printer: the person is told, and offered the print dialog's PDF file instead.
    eh.services->printerAvailable = false;
    for (const QString answer : {"Cancel", "Print to PDF…"}) {
        LogCapture logged;
        eh.canvas().airPrint();
        MainQueue::drain();
        EXPECT_TRUE(logged.contains("error printing"));
        EXPECT_EQ(eh.lastAlertTitle(), "No printer is set up");
        EXPECT_EQ(eh.lastButtons(), QStringList({"Print to PDF…", "Cancel"}));
        eh.answer(answer);
    }
    ASSERT_EQ(eh.services->printed.size(), 2u) << "only the PDF answer prints";
    EXPECT_EQ(QImage::fromData(eh.services->printed[1], "png").size(), QSize(1024, 680));
}

// The share menu: mail attaches "Drawing.png" at the design's own size, the
// post opens the web page with the text encoded and the picture on the
// clipboard, the Pictures folder and clipboard get the picture; a missing
// handler gives the "Oops" alert.
TEST(Share, MenuEntries) {
    ExportHarness eh;
    eh.setCustomSize(100, 100);
    eh.canvas().drawingTitle = "Sale & more #1 ?x=1";
    auto share = [&](const QString& button) {
        eh.canvas().shareTapped();
        MainQueue::drain();
        EXPECT_EQ(eh.lastAlertTitle(), "How would you like to share the current drawing?");
        EXPECT_EQ(eh.lastButtons(), QStringList({"Send with Mail", "Share with Twitter",
                                                 "Save to Camera Roll", "Copy to Clipboard", "Cancel"}));
        eh.answer(button);
    };
    // The attachment outlasts the program: in the cache folder, a folder per share, so a mail
    // program that reads it later finds it, and a later share does not replace it. Shares older
    // than a day are cleaned up.
    const QString mail = eh.services->cache + "/mail";
    const QString old = mail + "/20200101-000000-000";
    ASSERT_TRUE(QDir().mkpath(old));
    setModifiedDaysAgo(old, 2);
    const QString recent = mail + "/recent";
    ASSERT_TRUE(QDir().mkpath(recent));
    share("Send with Mail");
    share("Send with Mail");
    ASSERT_EQ(eh.services->mailAttachments.size(), 2u);
    for (const QString& path : eh.services->mailAttachments) {
        EXPECT_EQ(QFileInfo(path).fileName(), "Drawing.png");
        EXPECT_EQ(QDir::cleanPath(QFileInfo(QFileInfo(path).path()).path()), QDir::cleanPath(mail));
        EXPECT_TRUE(QFile::exists(path)) << "still there for the mail program";
    }
    EXPECT_NE(eh.services->mailAttachments[0], eh.services->mailAttachments[1]);
    EXPECT_FALSE(QFileInfo::exists(old));
    EXPECT_TRUE(QFileInfo::exists(recent));
    EXPECT_EQ(QImage::fromData(eh.services->mailAttachmentBytes[0], "png").size(), QSize(1024, 680));

    share("Share with Twitter");
    ASSERT_EQ(eh.services->openedUrls.size(), 1u);
    const QUrl url = eh.services->openedUrls[0];
    EXPECT_EQ(url.host(), "twitter.com");
    EXPECT_EQ(QUrlQuery(url).queryItems(QUrl::FullyDecoded),
              (QList<QPair<QString, QString>>{{"text", "Sale & more #1 ?x=1"}}));
    EXPECT_EQ(eh.services->clipboard.size(), QSize(100, 67));

    share("Save to Camera Roll");
    share("Save to Camera Roll");
    EXPECT_EQ(QDir(eh.services->pictures).entryList(QDir::Files),
              QStringList({"Drawing 2.png", "Drawing.png"}));

    eh.services->clipboard = QImage();
    share("Copy to Clipboard");
    EXPECT_FALSE(eh.services->clipboard.isNull());

    eh.services->mailAvailable = false;
    share("Send with Mail");
    EXPECT_EQ(eh.lastAlertTitle(), "Oops");
    EXPECT_TRUE(eh.dialogs->shown().back().message.startsWith("You can't send an email right now."));
    eh.services->browserAvailable = false;
    share("Share with Twitter");
    EXPECT_EQ(eh.lastAlertTitle(), "Oops");
    EXPECT_TRUE(eh.dialogs->shown().back().message.startsWith("You can't send a tweet right now."));
}

TEST(Share, TweetTextIsPercentEncoded) {
    const QUrl url = ShareLinks::tweetUrl("a&b=c #d/e?f g\nh\u00e9");
    EXPECT_EQ(url.toString(QUrl::FullyEncoded),
              "https://twitter.com/intent/tweet?text=a%26b%3Dc%20%23d%2Fe%3Ff%20g%0Ah%C3%A9");
}

} // namespace
