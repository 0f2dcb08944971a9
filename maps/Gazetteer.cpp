#include "maps/Gazetteer.h"

#include <geonames/geonames.h>

Gazetteer::Gazetteer(std::vector<Place> places) {
    entries_.reserve(places.size());
    for (Place& p : places) {
        Entry e;
        e.name = fold(p.name);
        e.region = fold(p.region);
        e.country = fold(p.country);
        e.code = fold(p.countryCode);
        e.place = std::move(p);
        entries_.push_back(std::move(e));
    }
}

std::shared_ptr<const Gazetteer> Gazetteer::loadInstalled() {
    std::vector<Place> places;
    const int n = geonames_get_n_cities();
    places.reserve(size_t(std::max(0, n)));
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
        geonames_city_free(c);
        places.push_back(std::move(p));
    }
    return std::make_shared<const Gazetteer>(std::move(places));
}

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
