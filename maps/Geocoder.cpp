/*
 * Answers a place query from the Gazetteer's sorted keys. find first accepts a bare latitude,
 * longitude pair. Otherwise it folds the text before the first comma as the name and the rest as
 * qualifiers, and ranks each key that starts with the name as an exact, start or word match. Only
 * when nothing matches does it fall back to near spellings by edit distance. Hits are cut to one
 * per place, filtered by the qualifiers, and ordered by rank, then size, then index. search,
 * suggest and geocode are thin entries into find, and closeMatches keeps the results that tie with
 * the first.
 */
#include "maps/Geocoder.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>
#include <algorithm>

Geocoder::Geocoder(std::shared_ptr<const Gazetteer> gazetteer) : gazetteer_(std::move(gazetteer)) {}

std::optional<GeocodeResult> Geocoder::parseCoordinates(const QString& text) {
    // Two numbers with up to three integer digits, separated by a comma, semicolon or space, each
    // optionally followed by a degree sign; the first is the latitude. "48.85, 2.35" passes, while
    // "100, 20" fails the range check.
    static const QRegularExpression re(
        R"(^\s*([+-]?\d{1,3}(?:\.\d+)?)\s*°?\s*[,;\s]\s*([+-]?\d{1,3}(?:\.\d+)?)\s*°?\s*$)");
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const double lat = m.captured(1).toDouble(), lon = m.captured(2).toDouble();
    if (lat < -90 || lat > 90 || lon < -180 || lon > 180)
        return std::nullopt;
    GeocodeResult r;
    r.latitude = lat;
    r.longitude = lon;
    r.label = r.name = text.trimmed();
    return r;
}

namespace {
// A lower rank is a better match; kNear comes only from the spelling fallback.
constexpr int kExact = 0, kStart = 1, kWord = 2, kNear = 3;

GeocodeResult resultOf(const Place& p, int rank) {
    GeocodeResult r;
    r.latitude = p.latitude;
    r.longitude = p.longitude;
    r.name = p.name;
    r.country = p.country;
    r.kind = p.kind;
    r.box = p.box;
    r.rank = rank;
    r.label = p.country.isEmpty() || p.kind == PlaceKind::Country ? p.name : p.name + ", " + p.country;
    QStringList where;
    if (!p.region.isEmpty() && p.region != p.name)
        where << p.region;
    if (!p.country.isEmpty() && p.kind != PlaceKind::Country)
        where << p.country;
    if (p.kind == PlaceKind::Country)
        where << "country";
    r.where = where.join(", ");
    return r;
}

// Every qualifier after the first comma must be the place's region, its country (by
// name, code or common form), or the start of one of those.
bool qualifiersFit(const Gazetteer& g, const Gazetteer::Entry& e, const QStringList& qualifiers) {
    for (const QString& q : qualifiers) {
        if (q.isEmpty())
            continue;
        // A qualifier shorter than three characters must equal the region, country or code, or be
        // a form of the place's country. Longer ones may also be a prefix, so "fra" fits a place
        // in "france". Empty qualifiers, as in "Paris,", are skipped.
        const bool fits = e.region == q || e.country == q || e.code == q || g.countryCodeOf(q) == e.code ||
                          (q.size() >= 3 && (e.region.startsWith(q) || e.country.startsWith(q)));
        if (!fits)
            return false;
    }
    return true;
}

// Edit distance (adjacent swaps count one) up to `most`; more gives most + 1.
int distanceWithin(const QString& a, const QString& b, int most) {
    const int n = int(a.size()), m = int(b.size());
    if (std::abs(n - m) > most)
        return most + 1;
    std::vector<int> prev2(size_t(m + 1)), prev(size_t(m + 1)), cur(size_t(m + 1));
    for (int j = 0; j <= m; ++j)
        prev[size_t(j)] = j;
    for (int i = 1; i <= n; ++i) {
        cur[0] = i;
        int best = cur[0];
        for (int j = 1; j <= m; ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            int v = std::min({prev[size_t(j)] + 1, cur[size_t(j - 1)] + 1, prev[size_t(j - 1)] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                v = std::min(v, prev2[size_t(j - 2)] + 1);
            cur[size_t(j)] = v;
            best = std::min(best, v);
        }
        if (best > most)
            return most + 1;
        std::swap(prev2, prev);
        std::swap(prev, cur);
    }
    return prev[size_t(m)];
}
} // namespace

std::vector<GeocodeResult> Geocoder::find(const QString& text, std::size_t limit, bool typing) const {
    if (auto c = parseCoordinates(text))
        return {*c};
    // Text over 200 characters gives nothing.
    if (!gazetteer_ || text.size() > 200)
        return {};
    const QStringList parts = text.split(',');
    const QString name = Gazetteer::fold(parts.front());
    if (name.isEmpty())
        return {};
    QStringList qualifiers;
    for (int i = 1; i < parts.size(); ++i)
        qualifiers << Gazetteer::fold(parts[i]);

    const auto& keys = gazetteer_->keys();
    const auto& entries = gazetteer_->entries();
    struct Hit {
        int rank;
        std::uint32_t entry;
    };
    std::vector<Hit> hits;
    // The shortest name that may match the start of a name without reaching a word boundary.
    const qsizetype shortest = typing ? 2 : 3;
    auto byText = [](const Gazetteer::Key& k, const QString& t) { return k.text < t; };
    // Keys are sorted, so every key that starts with name follows the lower bound in one run.
    for (auto it = std::lower_bound(keys.begin(), keys.end(), name, byText);
         it != keys.end() && it->text.startsWith(name); ++it) {
        const bool whole = it->text.size() == name.size();
        const bool wordStart = !whole && it->text[name.size()] == ' ';
        int rank;
        // A name's start matches when the rest begins with a space or the query is long enough. In
        // search mode, "la" ranks "la paz" as kStart but skips "lagos". A tail such as "york" of
        // "new york" matches when whole or at a word start, or while typing from three letters.
        if (!it->tail)
            rank = whole ? kExact : (wordStart || name.size() >= shortest) ? kStart : -1;
        else
            rank = (whole || wordStart || (typing && name.size() >= 3)) ? kWord : -1;
        if (rank < 0)
            continue;
        hits.push_back({rank, it->entry});
    }
    // a near spelling only when nothing is spelt so
    if (hits.empty() && !typing && name.size() >= 4) {
        const int most = name.size() >= 8 ? 2 : 1;
        const QString first = name.left(1);
        for (auto it = std::lower_bound(keys.begin(), keys.end(), first, byText);
             it != keys.end() && it->text.startsWith(first); ++it)
            if (!it->tail && distanceWithin(name, it->text, most) <= most)
                hits.push_back({kNear, it->entry});
    }
    // each place once, at its best
    std::sort(hits.begin(), hits.end(),
              [](const Hit& a, const Hit& b) { return a.entry != b.entry ? a.entry < b.entry : a.rank < b.rank; });
    hits.erase(std::unique(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.entry == b.entry; }),
               hits.end());
    // Qualifiers are applied after duplicates are removed, so each place is tested once.
    if (!qualifiers.isEmpty())
        std::erase_if(hits, [&](const Hit& h) { return !qualifiersFit(*gazetteer_, entries[h.entry], qualifiers); });
    const std::size_t n = std::min(limit, hits.size());
    // Only the first n are ordered: larger places first among equal ranks, and the lower index
    // last, so the order is repeatable.
    std::partial_sort(hits.begin(), hits.begin() + std::ptrdiff_t(n), hits.end(), [&](const Hit& a, const Hit& b) {
        if (a.rank != b.rank)
            return a.rank < b.rank;
        if (entries[a.entry].size != entries[b.entry].size)
            return entries[a.entry].size > entries[b.entry].size;
        return a.entry < b.entry;
    });
    std::vector<GeocodeResult> out;
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        out.push_back(resultOf(entries[hits[i].entry].place, hits[i].rank));
    return out;
}

std::vector<GeocodeResult> Geocoder::search(const QString& text, std::size_t limit) const {
    return find(text, limit, false);
}

std::vector<GeocodeResult> Geocoder::suggest(const QString& text, std::size_t limit) const {
    // A folded name shorter than two characters gives no suggestions.
    if (Gazetteer::fold(text.section(',', 0, 0)).size() < 2)
        return {};
    return find(text, limit, true);
}

std::vector<GeocodeResult> Geocoder::closeMatches(const std::vector<GeocodeResult>& ranked) {
    std::vector<GeocodeResult> out;
    for (const GeocodeResult& r : ranked)
        if (r.rank == ranked.front().rank)
            out.push_back(r);
    return out;
}

std::optional<GeocodeResult> Geocoder::geocode(const QString& text) const {
    // With a limit of 1, this is the best rank and, among equal ranks, the largest place.
    auto all = search(text, 1);
    if (all.empty())
        return std::nullopt;
    return all.front();
}
