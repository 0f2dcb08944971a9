// The map search: 1,000 mixed queries (towns, countries, states, translated names, starts of
// names, "town, country", misspellings) through the geocoder's sorted index against a pass over
// every name of the same places per query; and the time to load the data and build the index.
// Uses the installed data.
#include "bench/BenchSupport.h"
#include "maps/Geocoder.h"

#include <QtCore/QElapsedTimer>
#include <algorithm>
#include <random>

namespace {
// Filled once in main before any benchmark runs; every benchmark reads the same loaded places
// through this function-local static.
std::shared_ptr<const Gazetteer>& gazetteer() {
    static std::shared_ptr<const Gazetteer> g;
    return g;
}
// Filled by makeQueries, which must run first: the benchmarks pick queries by an index modulo this
// vector's size.
std::vector<QString>& queries() {
    static std::vector<QString> q;
    return q;
}

// The same search by a pass over every place: each of its folded names compared with the text.
struct LinearScan {
    // Holds the entry's name as stored, followed by each of its other names passed through
    // Gazetteer::fold.
    struct Names {
        std::vector<QString> folded;
    };
    std::vector<Names> names;
    explicit LinearScan(const Gazetteer& g) {
        for (const auto& e : g.entries()) {
            Names n{{e.name}};
            for (const QString& o : e.place.otherNames)
                n.folded.push_back(Gazetteer::fold(o));
            names.push_back(std::move(n));
        }
    }
    // Edit distance between two strings, kept in two rolling rows of b.size() + 1 cells. Swapping
    // two neighbouring letters costs 2 here, since it counts as two substitutions: "abc" against
    // "acb" gives 2.
    static int distance(const QString& a, const QString& b) {
        std::vector<int> prev(size_t(b.size() + 1)), cur(prev.size());
        for (size_t j = 0; j < prev.size(); ++j)
            prev[j] = int(j);
        for (qsizetype i = 1; i <= a.size(); ++i) {
            cur[0] = int(i);
            for (qsizetype j = 1; j <= b.size(); ++j)
                cur[size_t(j)] = std::min({prev[size_t(j)] + 1, cur[size_t(j - 1)] + 1,
                                           prev[size_t(j - 1)] + (a[i - 1] == b[j - 1] ? 0 : 1)});
            // After the swap, prev holds row i, so once the loop ends prev.back() is the full
            // distance. With an empty a it stays 0, 1, ..., b.size().
            std::swap(prev, cur);
        }
        return prev.back();
    }
    // Each place gets the best rank over its names: 0 for an exact match, 1 for a prefix, 2 for a
    // whole word inside the name, and 3 for the fuzzy pass. Hits are ordered by rank, then by
    // larger size, and cut to ten.
    std::vector<std::pair<int, std::uint32_t>> search(const Gazetteer& g, const QString& text) const {
        // Only the text before the first comma and the part after it are used; any later parts are
        // ignored.
        const QStringList parts = text.split(',');
        const QString name = Gazetteer::fold(parts.front());
        const QString qualifier = parts.size() > 1 ? Gazetteer::fold(parts[1]) : QString();
        std::vector<std::pair<int, std::uint32_t>> hits;
        const auto& entries = g.entries();
        for (std::uint32_t i = 0; i < names.size(); ++i) {
            // A value of 99 means no name of this place matched.
            int best = 99;
            for (const QString& n : names[i].folded) {
                if (n == name)
                    best = 0;
                else if (n.startsWith(name + ' ') || (name.size() >= 3 && n.startsWith(name)))
                    best = std::min(best, 1);
                else if (name.size() >= 3 && (" " + n + " ").contains(" " + name + " "))
                    best = std::min(best, 2);
            }
            if (best == 99)
                continue;
            const auto& e = entries[i];
            // A qualifier keeps the place when it equals the region, the country or the code, or
            // when the gazetteer maps the qualifier to the place's code.
            if (!qualifier.isEmpty() && e.region != qualifier && e.country != qualifier && e.code != qualifier &&
                g.countryCodeOf(qualifier) != e.code)
                continue;
            hits.push_back({best, i});
        }
        // This pass runs only when nothing matched and the query has at least four characters. It
        // does not apply the qualifier. A name must be within 2 characters of the query's length,
        // and within distance 1, or 2 for queries of eight or more characters.
        if (hits.empty() && name.size() >= 4)
            for (std::uint32_t i = 0; i < names.size(); ++i)
                for (const QString& n : names[i].folded)
                    if (std::abs(n.size() - name.size()) <= 2 && distance(n, name) <= (name.size() >= 8 ? 2 : 1)) {
                        // Only the first close name of a place is added, so each place appears at
                        // most once.
                        hits.push_back({3, i});
                        break;
                    }
        std::sort(hits.begin(), hits.end(), [&](const auto& a, const auto& b) {
            return a.first != b.first ? a.first < b.first : entries[a.second].size > entries[b.second].size;
        });
        if (hits.size() > 10)
            hits.resize(10);
        return hits;
    }
};

// The fixed seed gives the same list on every run. Of each eight queries, two are towns and one
// each is an area, a translated name, a four-letter start, "town, country", a swapped spelling and
// a nonsense word. That makes 250 town queries and 125 of each other kind.
void makeQueries() {
    const auto& entries = gazetteer()->entries();
    std::mt19937 random(25);
    std::vector<const Place*> towns, areas, translated;
    for (const auto& e : entries) {
        (e.place.kind == PlaceKind::Town ? towns : areas).push_back(&e.place);
        if (e.place.kind == PlaceKind::Town && !e.place.otherNames.isEmpty())
            translated.push_back(&e.place);
    }
    // Picks one pointer by random() modulo the count.
    auto any = [&](const std::vector<const Place*>& from) { return from[random() % from.size()]; };
    for (int i = 0; i < 1000; ++i) {
        switch (i % 8) {
        case 0:
        case 1: queries().push_back(any(towns)->name); break;
        case 2: queries().push_back(any(areas)->name); break;
        case 3: {
            const Place* p = any(translated);
            queries().push_back(p->otherNames[qsizetype(random() % quint32(p->otherNames.size()))]);
            break;
        }
        case 4: queries().push_back(any(towns)->name.left(4)); break;
        case 5: {
            const Place* p = any(towns);
            queries().push_back(p->name + ", " + p->country);
            break;
        }
        case 6: { // two letters swapped
            QString n = any(towns)->name;
            // Names of four characters or fewer are pushed unchanged.
            if (n.size() > 4)
                std::swap(n[2], n[3]);
            queries().push_back(n);
            break;
        }
        default: queries().push_back(QString("Xq%1zz").arg(i)); // nothing
        }
    }
}

// Each iteration searches one query, cycling through the list in order.
void BM_Geocode_Index(benchmark::State& state) {
    const Geocoder geocoder(gazetteer());
    std::size_t i = 0;
    for (auto _ : state) {
        auto r = geocoder.search(queries()[i++ % queries().size()]);
        benchmark::DoNotOptimize(r.data());
    }
}

void BM_Geocode_LinearScan(benchmark::State& state) {
    // Static, so the scan's name lists are built on the first call only, before the timed loop.
    static const LinearScan scan(*gazetteer());
    std::size_t i = 0;
    for (auto _ : state) {
        auto r = scan.search(*gazetteer(), queries()[i++ % queries().size()]);
        benchmark::DoNotOptimize(r.data());
    }
}

// Building the index from places already read (the data's reading is timed apart, below).
void BM_Geocode_BuildIndex(benchmark::State& state) {
    // The places are copied before the loop, so only the Gazetteer construction is timed.
    std::vector<Place> places;
    for (const auto& e : gazetteer()->entries())
        places.push_back(e.place);
    for (auto _ : state) {
        Gazetteer g(places);
        benchmark::DoNotOptimize(g.keys().data());
    }
}
} // namespace

// a pass over the 1,000 queries per measurement at the least
BENCHMARK(BM_Geocode_Index)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(1.0);
// 1,000 iterations make exactly one pass over the query list.
BENCHMARK(BM_Geocode_LinearScan)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(1000);
BENCHMARK(BM_Geocode_BuildIndex)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char** argv) {
    QElapsedTimer t;
    t.start();
    // The time printed below covers both reading the installed data and building the index.
    gazetteer() = Gazetteer::loadInstalled();
    std::fprintf(stderr, "bench_geocode: %zu places, %zu index keys; reading the data and building the index took %lld ms\n",
                 gazetteer()->entries().size(), gazetteer()->keys().size(), qint64(t.elapsed()));
    makeQueries();
    return bench::runAndCompare(argc, argv, "bench_geocode", "BM_Geocode_Index", "BM_Geocode_LinearScan", 50);
}
