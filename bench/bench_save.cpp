// Saving a design of 8 layers of 2048 x 1536 pixels: the longest time the
// user-interface thread is blocked. Ours takes a snapshot that shares the
// layers' pixels and writes it in the background while the event loop keeps
// running; the literal way writes the folder (encoding every PNG) on the
// user-interface thread. Both must leave the same files on disk.
#include "bench/BenchSupport.h"
#include "canvas/WBDrawingViewController.h"
#include "platform/Dialogs.h"
#include "platform/DocumentsFolder.h"
#include "platform/Queues.h"
#include "platform/Screen.h"
#include "platform/UserDefaults.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <random>

namespace {
constexpr int kLayers = 8;
const QSize kPixels(2048, 1536);

// Some drawing on every layer, so each PNG has real work in it.
Image layerImage(int index) {
    QImage image(kPixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    std::mt19937 rng(unsigned(index) + 7);
    std::uniform_real_distribution<double> x(0, kPixels.width()), y(0, kPixels.height());
    for (int i = 0; i < 40; ++i) {
        p.setPen(QPen(QColor::fromHsv((index * 41 + i * 13) % 360, 170, 230, 220), 4 + i % 20));
        p.drawLine(QPointF(x(rng), y(rng)), QPointF(x(rng), y(rng)));
    }
    p.end();
    image.setDevicePixelRatio(Screen::mainScale());
    return Image(std::move(image));
}

struct Design {
    QTemporaryDir documents;
    std::unique_ptr<WBDrawingViewController> canvas;

    Design() {
        DocumentsFolder::setPath(documents.path());
        UserDefaults::setStorePath(documents.filePath("settings.plist"));
        UserDefaults::standard().setBool("downloaded", true);
        WBDrawingViewController::infoOverlayState = 1;
        canvas = std::make_unique<WBDrawingViewController>(QSizeF(1024, 768));
        canvas->viewDidLoad();
        while (canvas->layers.size() < std::size_t(kLayers))
            canvas->addNewLayer();
        for (int i = 0; i < kLayers; ++i)
            canvas->layers[std::size_t(i)]->imageView.lock()->setImage(layerImage(i));
        MainQueue::drain();
    }

    std::map<QString, QByteArray> files() const {
        std::map<QString, QByteArray> out;
        const QDir dir(canvas->photoDirectory());
        for (const QString& name : dir.entryList(QDir::Files)) {
            QFile f(dir.filePath(name));
            f.open(QIODevice::ReadOnly);
            out[name] = f.readAll();
        }
        return out;
    }
};

Design& design() {
    static Design d;
    return d;
}

// Saves through the canvas while the event loop runs, as in the app; answers the longest stretch
// the loop could not run (the call that starts the save, or one pass of the loop).
double oursBlockedMilliseconds() {
    WBDrawingViewController& c = *design().canvas;
    double longest = 0;
    QElapsedTimer t;
    t.start();
    bool done = false;
    c.startSave([&done](bool) { done = true; });
    longest = double(t.nsecsElapsed()) / 1e6;
    while (!done) {
        t.restart();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        longest = std::max(longest, double(t.nsecsElapsed()) / 1e6);
        QThread::usleep(200); // the loop waiting for the next event
    }
    return longest;
}

double literalBlockedMilliseconds() {
    WBDrawingViewController& c = *design().canvas;
    QElapsedTimer t;
    t.start();
    c.saveDrawingToDirectorySaveFlatCopy(c.photoDirectory(), true);
    return double(t.nsecsElapsed()) / 1e6;
}

void BM_Save_Ours(benchmark::State& state) {
    for (auto _ : state)
        state.SetIterationTime(oursBlockedMilliseconds() / 1000);
}
// The time counted is the longest block, a small part of each save: left to
// itself the library would run hundreds of saves to fill its minimum time.
BENCHMARK(BM_Save_Ours)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_Save_Literal(benchmark::State& state) {
    for (auto _ : state)
        state.SetIterationTime(literalBlockedMilliseconds() / 1000);
}
BENCHMARK(BM_Save_Literal)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

bool sameFolders() {
    oursBlockedMilliseconds();
    const auto ours = design().files();
    literalBlockedMilliseconds();
    const auto literal = design().files();
    if (ours != literal || ours.size() != std::size_t(kLayers) + 2) {
        std::fprintf(stderr, "bench_save: the two saves left different folders (%zu and %zu files)\n",
                     ours.size(), literal.size());
        return false;
    }
    return true;
}
} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Screen::setMainScale(2);
    Dialogs::setShared(std::make_unique<ScriptedDialogs>());
    if (!sameFolders())
        return 1;
    benchmark::Initialize(&argc, argv);
    bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto* ours = reporter.find("BM_Save_Ours/iterations:5/manual_time");
    const auto* literal = reporter.find("BM_Save_Literal/iterations:3/manual_time");
    if (ours && literal && ours->GetAdjustedRealTime() > 0) {
        const double ratio = literal->GetAdjustedRealTime() / ours->GetAdjustedRealTime();
        std::fprintf(stderr,
                     "bench_save: longest block of the user-interface thread: literal %.1f ms, ours %.2f ms: "
                     "%.0fx less (target 20x)%s\n",
                     literal->GetAdjustedRealTime(), ours->GetAdjustedRealTime(), ratio,
                     ratio < 20 ? ": BELOW TARGET" : "");
    }
    return 0;
}
