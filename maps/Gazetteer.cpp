/*
 * Builds the search index from places and loads the installed places it indexes. The constructor
 * folds each place's name, region, country and code, gives countries their common forms and codes
 * as extra names, and emits one key for each distinct folded name and one for each tail after a
 * space. It then sorts the keys by text for binary search. installedTowns reads towns from the
 * geonames library and their translations from message catalogues, and derives a region place from
 * the towns of each region. loadInstalled merges these with the outline places, preferring outline
 * states and outline country names. fold is the one normalisation shared by the index and by
 * queries.
 */
#include "maps/Gazetteer.h"

#include "maps/AreaPlaces.h"
#include "maps/MessageCatalog.h"

#include <QtCore/QDir>
#include <QtCore/QLocale>
#include <QtCore/QSet>
#include <algorithm>
#include <cmath>
#include <geonames/geonames.h>
#include <map>

namespace {
// Forms of country names people type that the data does not carry.
const struct {
    // Names are separated by '|' and are split in the constructor.
    const char* code;
    const char* names;
} kCommonForms[] = {
    {"US", "USA|US|America|United States of America|U.S.A."},
    {"GB", "UK|Britain|Great Britain|United Kingdom of Great Britain and Northern Ireland"},
    {"DE", "Deutschland"},
    {"NL", "Holland|Nederland"},
    {"CZ", "Czechia"},
    {"RU", "Russia"},
    {"KR", "South Korea|Korea"},
    {"KP", "North Korea"},
    {"CI", "Ivory Coast"},
    {"MM", "Burma"},
    {"VA", "Vatican|Vatican City"},
    {"AE", "UAE|Emirates"},
    {"LA", "Laos"},
    {"VN", "Vietnam"},
    {"SY", "Syria"},
    {"IR", "Iran"},
    {"TZ", "Tanzania"},
    {"BO", "Bolivia"},
    {"MK", "Macedonia"},
    {"CH", "Schweiz|Suisse|Svizzera"},
    {"AT", "Osterreich"},
    {"ES", "Espana"},
    {"IT", "Italia"},
};

// Sizes comparable across kinds: an area counts as ten people a square kilometre.
double sizeOf(const Place& p) {
    // Example: a country of 100,000 km² ranks like a town of 1,000,000 people.
    switch (p.kind) {
    case PlaceKind::Country:
    case PlaceKind::State:
    case PlaceKind::Region: return p.area * 10;
    case PlaceKind::Town: break;
    }
    return p.population;
}
} // namespace

Gazetteer::Gazetteer(std::vector<Place> places) {
    QHash<QString, QStringList> common;
    for (const auto& c : kCommonForms)
        common.insert(c.code, QString(c.names).split('|'));
    entries_.reserve(places.size());
    // Common forms go into countryCodes_ first, with their codes folded to lower case, even for
    // codes that no country place carries.
    for (auto it = common.cbegin(); it != common.cend(); ++it)
        for (const QString& n : it.value())
            countryCodes_.insert(fold(n), fold(it.key()));
    for (Place& p : places) {
        // The common forms and the code itself become other names, so each one also gets a search
        // key.
        if (p.kind == PlaceKind::Country)
            p.otherNames += common.value(p.countryCode) + QStringList{p.countryCode};
        Entry e;
        e.name = fold(p.name);
        e.region = fold(p.region);
        e.country = fold(p.country);
        e.code = fold(p.countryCode);
        e.size = sizeOf(p);
        if (p.kind == PlaceKind::Country) {
            // QHash::insert replaces an existing value, so a country's own name and forms override
            // a common form inserted earlier for the same folded text.
            countryCodes_.insert(e.name, e.code);
            countryCodes_.insert(e.code, e.code);
            for (const QString& n : p.otherNames)
                countryCodes_.insert(fold(n), e.code);
        }
        e.place = std::move(p);
        entries_.push_back(std::move(e));
    }
    for (std::uint32_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        // A set, so an other name that folds to the same text as the name gives only one key.
        QSet<QString> names{e.name};
        for (const QString& n : e.place.otherNames)
            names.insert(fold(n));
        for (const QString& n : names) {
            if (n.isEmpty())
                continue;
            keys_.push_back({n, i, false});
            // Each space starts a tail: "new york city" also yields "york city" and "city", marked
            // as tails.
            for (qsizetype at = n.indexOf(' '); at >= 0; at = n.indexOf(' ', at + 1))
                keys_.push_back({n.mid(at + 1), i, true});
        }
        // A place's country name also maps to its code, unless a country place or common form
        // already claimed that text.
        if (!e.country.isEmpty() && !countryCodes_.contains(e.country))
            countryCodes_.insert(e.country, e.code);
    }
    // Only the text orders the keys; find relies on this order for its lower_bound.
    std::sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) { return a.text < b.text; });
}

std::vector<Place> Gazetteer::installedTowns(const QString& catalogueDir, QHash<QString, QSet<QString>>* byId) {
    std::vector<Place> towns;
    const int n = geonames_get_n_cities();
    // A negative count gives no towns.
    towns.reserve(size_t(std::max(0, n)));
    for (int i = 0; i < n; ++i) {
        GeonamesCity* c = geonames_get_city(i);
        if (!c)
            continue;
        Place p;
        p.name = QString::fromUtf8(geonames_city_get_name(c));
        p.region = QString::fromUtf8(geonames_city_get_state(c));
        p.country = QString::fromUtf8(geonames_city_get_country(c));
        p.countryCode = QString::fromUtf8(geonames_city_get_country_code(c));
        p.latitude = geonames_city_get_latitude(c);
        p.longitude = geonames_city_get_longitude(c);
        p.population = geonames_city_get_population(c);
        // Freed only after every field has been copied out of the city.
        geonames_city_free(c);
        towns.push_back(std::move(p));
    }

    // The catalogues are keyed by the data's own ids (a number for a town, "DE.02" for a region):
    // the English one leads from a name to its ids, the others from an id to its names.
    QHash<QString, QStringList> idsOfEnglish;
    MessageCatalog::read(catalogueDir + "/en/LC_MESSAGES/geonames.mo",
                         [&](const QString& id, const QString& name) { idsOfEnglish[name] << id; });
    // the library names its towns in the language of the locale: those names lead to ids too
    const QString own = QLocale::system().name().section('_', 0, 0);
    QHash<QString, QSet<QString>> namesOfId;
    for (const QString& lang : QDir(catalogueDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (lang == "en")
            continue;
        MessageCatalog::read(catalogueDir + "/" + lang + "/LC_MESSAGES/geonames.mo",
                             [&](const QString& id, const QString& name) {
                                 namesOfId[id].insert(name);
                                 // The library's town names may be in the locale's language, so
                                 // this catalogue's names also lead to ids.
                                 if (lang == own)
                                     idsOfEnglish[name] << id;
                             });
    }
    // Gathers the translated names of every id that the English name leads to and that wanted
    // accepts. It drops names that fold the same as the English name and sorts the rest so the
    // order is stable.
    auto translations = [&](const QString& english, auto&& wanted) {
        QSet<QString> out;
        for (const QString& id : idsOfEnglish.value(english))
            if (wanted(id))
                out.unite(namesOfId.value(id));
        const QString folded = fold(english);
        QStringList list;
        for (const QString& t : out)
            if (fold(t) != folded)
                list << t;
        list.sort();
        return list;
    };
    // Town ids start with a digit; region ids such as "DE.02" start with a letter.
    auto isTownId = [](const QString& id) { return !id.isEmpty() && id.front().isDigit(); };

    // regions: the towns' extent, a little wider
    struct Extent {
        // Starts inverted, so the first town sets all four edges.
        GeoBox box{90, 180, -90, -180};
        QString country;
        quint64 population = 0;
    };
    std::map<std::pair<QString, QString>, Extent> regions;
    for (Place& p : towns) {
        p.otherNames = translations(p.name, isTownId);
        if (p.region.isEmpty())
            continue;
        // Keyed by country code and region name, so regions with the same name in different
        // countries stay apart.
        Extent& r = regions[{p.countryCode, p.region}];
        r.box.south = std::min(r.box.south, p.latitude);
        r.box.north = std::max(r.box.north, p.latitude);
        r.box.west = std::min(r.box.west, p.longitude);
        r.box.east = std::max(r.box.east, p.longitude);
        r.country = p.country;
        r.population += p.population;
    }
    for (auto& [key, r] : regions) {
        Place p;
        p.kind = PlaceKind::Region;
        p.name = key.second;
        p.countryCode = key.first;
        p.country = r.country;
        constexpr double margin = 0.2;
        p.box = {r.box.south - margin, r.box.west - margin, r.box.north + margin, r.box.east + margin};
        p.latitude = (p.box.south + p.box.north) / 2;
        p.longitude = (p.box.west + p.box.east) / 2;
        // Box area in km², using the cosine of the middle latitude. Example: a 1°×1° box centred
        // at 60° gives about 12,392 × 0.5 ≈ 6,196 km².
        p.area = (p.box.north - p.box.south) * (p.box.east - p.box.west) * 111.32 * 111.32 *
                 std::cos(p.latitude * 3.14159265 / 180);
        // The summed population is clamped to the 32-bit maximum.
        p.population = quint32(std::min<quint64>(r.population, 0xffffffffu));
        const QString prefix = key.first + ".";
        // Only region ids under this country's code supply translations.
        p.otherNames = translations(p.name, [&](const QString& id) { return id.startsWith(prefix); });
        towns.push_back(std::move(p));
    }
    if (byId)
        *byId = std::move(namesOfId);
    return towns;
}

std::shared_ptr<const Gazetteer> Gazetteer::loadInstalled() {
    QHash<QString, QSet<QString>> namesOfId;
    std::vector<Place> places = installedTowns("/usr/share/locale", &namesOfId);
    std::vector<Place> areas = AreaPlaces::loadInstalled();
    // The outlines' country names label every place; the towns' own spelling of a country
    // still finds it.
    QHash<QString, Place*> countries;
    QSet<QPair<QString, QString>> states;
    for (Place& a : areas) {
        if (a.kind == PlaceKind::Country)
            countries.insert(a.countryCode, &a);
        else
            states.insert({a.countryCode, fold(a.name)});
    }
    std::vector<Place> all;
    all.reserve(places.size() + areas.size());
    for (Place& p : places) {
        // Matched by country code and folded name, so spelling and case differences do not keep
        // both places.
        if (p.kind == PlaceKind::Region && states.contains({p.countryCode, fold(p.name)}))
            continue; // the outline's state is the better one
        if (Place* c = countries.value(p.countryCode)) {
            // A differing town spelling of a country becomes an other name of the outline country,
            // so it still finds that country.
            if (!p.country.isEmpty() && fold(p.country) != fold(c->name) && !c->otherNames.contains(p.country))
                c->otherNames << p.country;
            p.country = c->name;
        }
        all.push_back(std::move(p));
    }
    // the countries' names in the translations, keyed by their codes ("Deutschland", "Allemagne")
    for (Place& a : areas) {
        if (a.kind == PlaceKind::Country) {
            const QString folded = fold(a.name);
            for (const QString& t : namesOfId.value(a.countryCode))
                if (fold(t) != folded && !a.otherNames.contains(t))
                    a.otherNames << t;
        }
        all.push_back(std::move(a));
    }
    return std::make_shared<const Gazetteer>(std::move(all));
}

// NFKD splits accented letters into a base letter and non-spacing marks, and the marks are
// dropped. Letters and digits are case-folded, and any run of other characters becomes a single
// space between words, never at either end. Example: "  Saint-Étienne! " folds to "saint etienne".
QString Gazetteer::fold(const QString& text) {
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposed.size());
    bool space = false;
    for (const QChar ch : decomposed) {
        if (ch.category() == QChar::Mark_NonSpacing)
            continue;
        if (ch.isLetterOrNumber()) {
            if (space && !out.isEmpty())
                out += ' ';
            space = false;
            out += ch.toCaseFolded();
        } else {
            space = true; // spaces, hyphens, dots and apostrophes all separate words alike
        }
    }
    // letters that do not decompose
    out.replace(QChar(0x00DF), "ss").replace(QChar(0x00F8), "o").replace(QChar(0x0142), "l");
    out.replace(QChar(0x00E6), "ae").replace(QChar(0x0111), "d").replace(QChar(0x0131), "i");
    return out;
}
