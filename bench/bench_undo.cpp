// User-interface-thread time of one undo push on a design of 8 layers of
// 2048x1536 pixels where the last stroke changed one layer: our push, which
// snapshots the design and leaves the writing to the folder write queue,
// against the literal push, which writes the step folder on the calling
// thread and encodes every layer's PNG there. The step folders both leave
// must hold the same: the same layer list and title bytes, and layer
// pictures of the same pixels (the two encoders compress differently).
#include "bench/BenchSupport.h"
#include "canvas/WBDrawingViewController.h"
#include "document/FolderWriteQueue.h"
#include "document/LayerListArchive.h"
#include "platform/DocumentsFolder.h"
#include "platform/Log.h"
#include "platform/Queues.h"
#include "platform/Screen.h"
#include "platform/UserDefaults.h"

#include <QtCore/QDir>
#include <QtCore/QRandomGenerator>
#include <QtCore/QSaveFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QImageWriter>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>

namespace {
constexpr int kLayers = 8;
const QSize kLayerPixels(2048, 1536);
constexpr double kTarget = 5; // ours must block the user-interface thread this many times less

// Strokes of varied colour and width, like a worked-on layer.
void paintStrokes(QImage& image, quint32 seed, int count) {
    QRandomGenerator rng(seed);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < count; ++i) {
        QPen pen(QColor::fromHsv(rng.bounded(360), 180, 220, 160 + rng.bounded(96)));
        pen.setWidthF(4 + rng.bounded(30));
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        QPainterPath path(QPointF(rng.bounded(2048), rng.bounded(1536)));
        for (int k = 0; k < 4; ++k)
            path.quadTo(QPointF(rng.bounded(2048), rng.bounded(1536)),
                        QPointF(rng.bounded(2048), rng.bounded(1536)));
        p.drawPath(path);
    }
}

// A canvas showing the design, with its history started.
struct Design {
    QTemporaryDir dir;
    std::unique_ptr<WBDrawingViewController> canvas;
    quint32 strokes = 0;

    Design() {
        DocumentsFolder::setPath(dir.path() + "/Documents");
        UserDefaults::setStorePath(dir.path() + "/defaults.ini");
        canvas = std::make_unique<WBDrawingViewController>(QSizeF(1024, 768));
        canvas->viewDidLoad();
        while (canvas->layers.size() < kLayers)
            canvas->addNewLayer();
        for (int i = 0; i < kLayers; ++i) {
            QImage img(kLayerPixels, QImage::Format_ARGB32_Premultiplied);
            img.fill(Qt::transparent);
            paintStrokes(img, quint32(i + 1), 15);
            canvas->layers[i]->imageView.lock()->setImage(Image(std::move(img)));
        }
        canvas->drawingTitle = "Benchmark";
        canvas->resetUndoStack();
        canvas->addDrawingToUndoStack();
        MainQueue::drain();
    }

    // One more stroke into the top layer, as a tool's end of stroke leaves it.
    void stroke() {
        auto view = canvas->layers[0]->imageView.lock();
        paintStrokes(view->mutableImage().qimage(), 1000 + ++strokes, 1);
        view->imageChanged();
    }
};

// The literal push: the step folder is written right here, every layer encoded.
void literalPush(const WBDrawingViewController& c, const QString& folder) {
    QDir().mkpath(folder);
    auto save = [](const QString& path, const std::function<bool(QIODevice*)>& write) {
        QSaveFile f(path);
        if (f.open(QIODevice::WriteOnly) && write(&f))
            f.commit();
    };
    if (c.drawingTitle)
        save(folder + "/title.txt", [&](QIODevice* d) { return d->write(c.drawingTitle->toUtf8()) >= 0; });
    for (const auto& layer : c.layers)
        if (auto view = layer->imageView.lock(); view && !view->image().isNull())
            save(folder + '/' + layer->layerID + ".png",
                 [&](QIODevice* d) { return QImageWriter(d, "png").write(view->image().qimage()); });
    save(folder + "/layers.txt",
         [&](QIODevice* d) { return d->write(LayerListArchive::encode(c.layers)) >= 0; });
}

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_UndoPush_Ours(benchmark::State& state) {
    Design d;
    for (auto _ : state) {
        d.stroke();
        const auto start = std::chrono::steady_clock::now();
        d.canvas->addDrawingToUndoStack();
        state.SetIterationTime(seconds(start));
        MainQueue::drain(); // the background write finishes outside the measured time
    }
}

void BM_UndoPush_Literal(benchmark::State& state) {
    Design d;
    int step = 0;
    for (auto _ : state) {
        d.stroke();
        const auto start = std::chrono::steady_clock::now();
        literalPush(*d.canvas, d.dir.path() + "/literal/" + QString::number(++step));
        state.SetIterationTime(seconds(start));
    }
}

BENCHMARK(BM_UndoPush_Ours)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoPush_Literal)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

bool samePixels(const QImage& a, const QImage& b) {
    return !a.isNull() && !b.isNull() &&
           a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

// Both pushes of the same moment leave the same files.
bool sameStepFolders() {
    Design d;
    d.stroke();
    d.canvas->addDrawingToUndoStack();
    MainQueue::drain();
    const QString ours = d.canvas->undoHistory.stepDirectory(d.canvas->undoStackLocation);
    const QString literal = d.dir.path() + "/literal";
    literalPush(*d.canvas, literal);
    const QStringList names = QDir(ours).entryList(QDir::Files, QDir::Name);
    if (names != QDir(literal).entryList(QDir::Files, QDir::Name) || names.size() != kLayers + 2) {
        std::fprintf(stderr, "bench_undo: the step folders hold different files\n");
        return false;
    }
    for (const QString& name : names) {
        QFile a(ours + '/' + name), b(literal + '/' + name);
        if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "bench_undo: %s cannot be read\n", qPrintable(name));
            return false;
        }
        const QByteArray bytesA = a.readAll(), bytesB = b.readAll();
        const bool same = name.endsWith(".png")
                              ? samePixels(QImage::fromData(bytesA, "PNG"), QImage::fromData(bytesB, "PNG"))
                              : bytesA == bytesB;
        if (!same) {
            std::fprintf(stderr, "bench_undo: %s differs\n", qPrintable(name));
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Screen::setMainScale(1);
    Log::setSink([](const QString&) {}); // a log line per push is noise here
    if (!sameStepFolders())
        return 1;
    benchmark::Initialize(&argc, argv);
    bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto* ours = reporter.find("BM_UndoPush_Ours/iterations:20/manual_time");
    const auto* literal = reporter.find("BM_UndoPush_Literal/iterations:3/manual_time");
    if (!ours || !literal)
        return 0; // filtered run
    const double ratio = literal->GetAdjustedRealTime() / ours->GetAdjustedRealTime();
    std::fprintf(stderr, "UI-thread time per push: literal %.2f ms, ours %.3f ms, literal/ours = %.0fx%s\n",
                 literal->GetAdjustedRealTime(), ours->GetAdjustedRealTime(), ratio,
                 ratio < kTarget ? ": BELOW TARGET" : "");
    return ratio < kTarget ? 1 : 0;
}
