// What the search finds in the data installed on this machine: the gazetteer library's
// towns and translations, and the country outlines' countries and states.
#include "maps/Geocoder.h"

#include <gtest/gtest.h>

namespace {
// Built once, on the first call, as a function-local static, so every test in this file shares a
// single Geocoder and the installed data is loaded only once per run.
const Geocoder& installed() {
    static const Geocoder geocoder(Gazetteer::loadInstalled());
    return geocoder;
}
} // namespace

// Each row checks three facts of the first result. For "Washington" alone the State wins, while
// adding "District of Columbia" picks the Town; "DE" and "UK" are looked up as codes, and
// "Lisbonn" still finds Lisbon with its extra letter.
TEST(InstalledPlaces, EachQueryFindsThePlaceMeant) {
    struct Case {
        const char* typed;
        const char* name;    // the place's own name
        const char* country; // its country
        PlaceKind kind;
    } cases[] = {
        {"France", "France", "France", PlaceKind::Country},
        {"Washington", "Washington", "United States", PlaceKind::State},
        {"Washington, USA", "Washington", "United States", PlaceKind::State},
        {"Washington, District of Columbia", "Washington D.C.", "United States", PlaceKind::Town},
        {"Paris", "Paris", "France", PlaceKind::Town},
        {"Paris, Texas", "Paris", "United States", PlaceKind::Town},
        {"München", "Munich", "Germany", PlaceKind::Town},
        {"Muenchen", "Munich", "Germany", PlaceKind::Town},
        {"Milano", "Milan", "Italy", PlaceKind::Town},
        {"Wien", "Vienna", "Austria", PlaceKind::Town},
        {"Kiev", "Kyiv", "Ukraine", PlaceKind::Town},
        {"Kyiv", "Kyiv", "Ukraine", PlaceKind::Town},
        {"Zurich", "Zurich", "Switzerland", PlaceKind::Town},
        {"Zürich", "Zurich", "Switzerland", PlaceKind::Town},
        {"Sao Paulo", "São Paulo", "Brazil", PlaceKind::Town},
        {"New York, USA", "New York", "United States", PlaceKind::Town}, // the city before the state
        {"New York, New York", "New York", "United States", PlaceKind::Town},
        {"Bavaria", "Bavaria", "Germany", PlaceKind::Region},
        {"Bayern", "Bavaria", "Germany", PlaceKind::Region},
        {"California", "California", "United States", PlaceKind::State},
        {"UK", "United Kingdom", "United Kingdom", PlaceKind::Country},
        {"USA", "United States", "United States", PlaceKind::Country},
        {"Deutschland", "Germany", "Germany", PlaceKind::Country},
        {"DE", "Germany", "Germany", PlaceKind::Country},
        {"Lisbonn", "Lisbon", "Portugal", PlaceKind::Town},
        {"Franceville", "Franceville", "Gabon", PlaceKind::Town},
    };
    // ASSERT_TRUE ends the test at the first query that finds nothing, before r is dereferenced on
    // the next lines.
    for (const Case& c : cases) {
        const auto r = installed().geocode(c.typed);
        ASSERT_TRUE(r.has_value()) << c.typed;
        // The failure message names the label actually found, so a wrong pick shows which namesake
        // won.
        EXPECT_EQ(r->name, QString::fromUtf8(c.name)) << c.typed << " found " << r->label.toStdString();
        EXPECT_EQ(r->country, QString::fromUtf8(c.country)) << c.typed << " found " << r->label.toStdString();
        EXPECT_EQ(r->kind, c.kind) << c.typed << " found " << r->label.toStdString();
    }
}

// The bounds are checked to within half a degree on each side.
TEST(InstalledPlaces, AreasFitTheirWholeOutline) {
    const auto france = installed().geocode("France");
    ASSERT_TRUE(france.has_value());
    // the mainland and Corsica, not the overseas departments
    EXPECT_NEAR(france->box.south, 41.3, 0.5);
    EXPECT_NEAR(france->box.north, 51.1, 0.5);
    EXPECT_NEAR(france->box.west, -5.2, 0.5);
    EXPECT_NEAR(france->box.east, 9.6, 0.5);
    // Russia's far east lies past 180°: its box runs from west to east across it
    const auto russia = installed().geocode("Russia");
    ASSERT_TRUE(russia.has_value());
    // A west edge greater than the east edge is how the box shows that it crosses 180°.
    EXPECT_GT(russia->box.west, russia->box.east);
    const auto paris = installed().geocode("Paris");
    ASSERT_TRUE(paris.has_value());
    // A town has a point, not an outline, so its box stays empty.
    EXPECT_TRUE(paris->box.isEmpty());
}

// closeMatches narrows a search's ranked list to the results close enough to the first that the
// person should choose among them.
TEST(InstalledPlaces, SeveralCloseMatchesAreOfferedToChoose) {
    const auto paris = Geocoder::closeMatches(installed().search("Paris"));
    ASSERT_GE(paris.size(), 2u);
    EXPECT_EQ(paris[0].choice(), "Paris — Île-de-France Region, France");
    bool texas = false;
    for (const auto& p : paris)
        texas = texas || p.choice() == "Paris — Texas, United States";
    EXPECT_TRUE(texas);
    // "Franceville" begins with a country's name, yet it alone is close.
    EXPECT_EQ(Geocoder::closeMatches(installed().search("Franceville")).size(), 1u);
}

TEST(InstalledPlaces, TextThatNamesNoPlaceFindsNothing) {
    // Nonsense, a town in the wrong country, two unknown letters and a misspelling with several
    // extra letters all find nothing. The failure message runs the search again and is evaluated
    // only when the result is not empty, so front() never sees an empty list.
    for (const char* typed : {"Qwxzvbn", "Zzyzzx", "Paris, Japan", "xx", "Lisbonnnnnn"})
        EXPECT_TRUE(installed().search(typed).empty()) << typed << " found "
                                                      << installed().search(typed).front().label.toStdString();
    // suggestions: from two letters, cheap, the larger places first
    EXPECT_TRUE(installed().suggest("m").empty());
    // The stem with its umlaut, cut short, still suggests Munich first.
    const auto mu = installed().suggest("Münch");
    ASSERT_FALSE(mu.empty());
    EXPECT_EQ(mu.front().name, "Munich");
}
