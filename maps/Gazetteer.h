#pragma once
#include "maps/Place.h"

#include <memory>
#include <vector>

// The places a search can find, each with its name, region and country folded
// for matching (letter case and accents ignored).
class Gazetteer {
public:
    explicit Gazetteer(std::vector<Place> places);

    // The cities installed with the system's gazetteer library (some 24,000
    // places of 15,000 people or more). Loading takes a moment: do it once,
    // off the user-interface thread.
    static std::shared_ptr<const Gazetteer> loadInstalled();

    // Lower case, accents removed, punctuation and runs of spaces as one space.
    static QString fold(const QString& text);

    struct Entry {
        Place place;
        QString name, region, country, code; // folded
    };
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};
