#pragma once
// Pieces the drawing benchmarks share: the literal end of a stroke and the
// per-move counter.
#include "platform/Image.h"

#include <QtGui/QPainter>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace bench {

// The reporter Google Benchmark's own flags ask for (--benchmark_format, colour), which also keeps
// each benchmark's measured run so the program can set ours against the baseline afterwards. The
// program's own lines go to stderr, so stdout holds only what the chosen format writes.
class RecordingReporter : public benchmark::BenchmarkReporter {
public:
    RecordingReporter() : shown_(benchmark::CreateDefaultDisplayReporter()) {}
    bool ReportContext(const Context& context) override { return shown_->ReportContext(context); }
    void ReportRuns(const std::vector<Run>& runs) override {
        shown_->ReportRuns(runs);
        // With repetitions the mean stands for the benchmark; with
        // --benchmark_report_aggregates_only it is the only run there is.
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration)
                runs_.insert_or_assign(run.run_name.str(), run);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean")
                runs_.insert_or_assign(run.run_name.str(), run);
    }
    void Finalize() override { shown_->Finalize(); }
    // The measured run of a benchmark by its name, with or without the suffixes its options add
    // ("/real_time", "/iterations:5"); null when the filter left it out.
    const Run* find(const std::string& name) const {
        if (const auto it = runs_.find(name); it != runs_.end())
            return &it->second;
        const std::string prefix = name + "/";
        if (const auto it = runs_.lower_bound(prefix); it != runs_.end() && it->first.rfind(prefix, 0) == 0)
            return &it->second;
        return nullptr;
    }

private:
    std::unique_ptr<benchmark::BenchmarkReporter> shown_;
    std::map<std::string, Run> runs_;
};

// Runs the benchmarks Google Benchmark's flags select and prints how many times faster `ours` is
// than `baseline` (per iteration, wall clock) on stderr. Returns the program's exit code.
inline int runAndCompare(int argc, char** argv, const char* program, const std::string& ours,
                         const std::string& baseline, double target) {
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto* o = reporter.find(ours);
    const auto* b = reporter.find(baseline);
    if (o && b && o->GetAdjustedRealTime() > 0) {
        const double ratio = b->GetAdjustedRealTime() / o->GetAdjustedRealTime();
        std::fprintf(stderr, "%s: %s %.2f, %s %.2f (%s per iteration): %.1fx; target at least %.1fx%s\n",
                     program, baseline.c_str(), b->GetAdjustedRealTime(), ours.c_str(),
                     o->GetAdjustedRealTime(), benchmark::GetTimeUnitString(o->time_unit), ratio, target,
                     ratio < target ? ": BELOW TARGET" : "");
    }
    return 0;
}

// The literal composite: a fresh transparent layer with the scratch image
// drawn over it at the stroke's opacity.
inline Image compositeOntoEmptyLayer(const QImage& scratch, QSize pixels, double opacity) {
    QImage layer(pixels, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    QPainter p(&layer);
    p.setOpacity(opacity);
    p.drawImage(0, 0, scratch);
    p.end();
    return Image(layer);
}

// Reports the time per move as "per_move_us".
inline void reportPerMove(benchmark::State& state, int moves) {
    state.counters["per_move_us"] =
        benchmark::Counter(double(moves) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// moves + 2 points along a sine wave across a 2048-point-wide layer.
inline std::vector<QPointF> sineStroke(int moves, double waves) {
    std::vector<QPointF> pts;
    for (int i = 0; i <= moves + 1; ++i) {
        const double t = i / double(moves);
        pts.emplace_back(100 + 1800 * t, 768 + 500 * std::sin(t * waves));
    }
    return pts;
}

} // namespace bench
