// What an idle program costs: the processor time (every thread of the process, the film's decoder
// included) over 10 seconds of the gallery with its welcome film playing, against 10 seconds of
// an open editor where nothing happens (the film waits behind it). Tablet profile at scale 2, in
// an offscreen window. Targets: the editor under 1 % of a core, the gallery under 8 %.
#include "app/AppWindow.h"
#include "app/WBDrawingsViewController.h"
#include "bench/BenchSupport.h"
#include "platform/DeviceProfile.h"
#include "platform/DocumentsFolder.h"
#include "platform/Queues.h"
#include "platform/Resources.h"
#include "platform/Screen.h"
#include "platform/UserDefaults.h"

#include <QtCore/QDir>
#include <QtCore/QEventLoop>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sys/resource.h>

namespace {
constexpr double kSeconds = 10;

double processCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The event loop as the program runs it: asleep until something happens.
void runEvents(double seconds) {
    QEventLoop loop;
    QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
}

// The window as the program shows it, on the gallery; the editor opened on a new design when asked.
void idleFor(benchmark::State& state, bool editor) {
    QTemporaryDir home;
    DocumentsFolder::setPath(home.path() + "/Documents");
    UserDefaults::setStorePath(home.path() + "/defaults.ini");
    UserDefaults::standard().setBool("downloaded", true); // no first-run guide over the editor
    const DeviceProfile device = *DeviceProfile::named("tablet-1024x768");
    device.makeCurrent();
    Screen::setMainScale(2);
    AppWindow window(device.size, WBAppDelegate::ScreenSet::Configured);
    window.show();
    for (int i = 0; i < 200 && !(window.windowHandle() && window.windowHandle()->isExposed()); ++i)
        runEvents(0.01);
    runEvents(1); // the gallery appears and its film starts
    if (editor) {
        window.openCanvas(QString());
        runEvents(1);
    }
    for (auto _ : state) {
        const double before = processCpuSeconds();
        runEvents(kSeconds);
        const double used = processCpuSeconds() - before;
        state.SetIterationTime(used);
        state.counters["core_percent"] = 100 * used / kSeconds;
    }
}

void BM_GalleryFilm(benchmark::State& state) {
    idleFor(state, false);
}
void BM_IdleEditor(benchmark::State& state) {
    idleFor(state, true);
}
BENCHMARK(BM_GalleryFilm)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleEditor)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv) {
    // The film decodes with the libraries the program uses.
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("POSTERLY_RESOURCES")) {
        const QString built = QCoreApplication::applicationDirPath() + "/../app/resources";
        if (QFileInfo(built).isDir())
            Resources::setDirectory(QDir::cleanPath(built));
    }
    WBDrawingsViewController::setBackgroundVideoEnabled(true);
    // Times are processor seconds per 10 s of wall clock: a tenth of them is the share of one core.
    return bench::runAndCompare(argc, argv, "bench_gallery (processor time per 10 s idle; ratio: film over editor)",
                                "BM_IdleEditor", "BM_GalleryFilm", 8.0);
}
