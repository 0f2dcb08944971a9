#pragma once
#include "maps/Place.h"

#include <QtCore/QHash>
#include <QtCore/QSet>
#include <memory>
#include <vector>

// The places a search can find, each name folded for matching (letter case and
// accents ignored) and kept in one sorted index: a name, any translation or common
// form, and every tail of it from a word on ("york" of "new york"), so an exact
// name or a name's start is a binary search, not a pass over every place.
class Gazetteer {
public:
    explicit Gazetteer(std::vector<Place> places);

    // Everything installed: the gazetteer library's towns (some 24,000 places of
    // 15,000 people or more) with their names in its translations, the regions
    // those towns lie in, and the countries, states and provinces of the country
    // outlines. Loading takes a moment: do it once, off the user-interface thread.
    static std::shared_ptr<const Gazetteer> loadInstalled();
    // The parts, for tests and measurements: towns and their regions, translated
    // with the catalogues named `<dir>/*/LC_MESSAGES/geonames.mo` (English in "en").
    // `byId` gets every translated name by the data's id.
    static std::vector<Place> installedTowns(const QString& catalogueDir = "/usr/share/locale",
                                             QHash<QString, QSet<QString>>* byId = nullptr);

    // Lower case, accents removed, punctuation and runs of spaces as one space.
    static QString fold(const QString& text);

    struct Entry {
        Place place;
        QString name, region, country, code; // folded
        double size = 0;                     // larger first among equal matches
    };
    struct Key {
        QString text;       // a folded name, or its tail from a word on
        std::uint32_t entry;
        bool tail;          // not the start of the name
    };
    const std::vector<Entry>& entries() const { return entries_; }
    const std::vector<Key>& keys() const { return keys_; } // sorted by text
    // The country code a folded country name, code or common form stands for; empty when none.
    QString countryCodeOf(const QString& folded) const { return countryCodes_.value(folded); }

private:
    std::vector<Entry> entries_;
    std::vector<Key> keys_;
    QHash<QString, QString> countryCodes_;
};
