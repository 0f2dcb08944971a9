#include "maps/Geocoder.h"

#include <gtest/gtest.h>

namespace {
std::shared_ptr<const Gazetteer> smallGazetteer() {
    return std::make_shared<const Gazetteer>(std::vector<Place>{
        {"Paris", "Île-de-France Region", "France", "FR", 48.853, 2.349, 2138551},
        {"Paris", "Texas", "United States of America", "US", 33.661, -95.556, 24782},
        {"Cormeilles-en-Parisis", "Île-de-France Region", "France", "FR", 48.971, 2.205, 21973},
        {"Zürich", "Canton of Zurich", "Switzerland", "CH", 47.367, 8.550, 341730},
        {"São Paulo", "São Paulo", "Brazil", "BR", -23.547, -46.636, 10021295},
        {"London", "England", "United Kingdom", "GB", 51.509, -0.126, 7556900},
        {"London", "Ontario", "Canada", "CA", 42.984, -81.233, 346765},
        {"New London", "Connecticut", "United States of America", "US", 41.356, -72.100, 27179},
        {"Springfield", "Illinois", "United States of America", "US", 39.801, -89.644, 116250},
        {"Springfield", "Massachusetts", "United States of America", "US", 42.101, -72.590, 153606},
        {"Kraków", "Lesser Poland", "Poland", "PL", 50.061, 19.937, 755050},
    });
}
} // namespace

TEST(Geocoder, FindsPlacesAsPeopleTypeThem) {
    const Geocoder geocoder(smallGazetteer());
    struct Case {
        QString typed;
        double latitude, longitude;
    } cases[] = {
        {"paris", 48.853, 2.349},            // the larger of two exact names
        {"PARIS", 48.853, 2.349},            // letter case
        {"  Paris  ", 48.853, 2.349},        // spaces
        {"Paris, Texas", 33.661, -95.556},   // city, region
        {"paris, us", 33.661, -95.556},      // city, country code
        {"zurich", 47.367, 8.550},           // without the accent
        {"Zürich", 47.367, 8.550},           // with it
        {"sao paulo", -23.547, -46.636},     // accents and case
        {"London, Canada", 42.984, -81.233}, // city, country
        {"london", 51.509, -0.126},          // exact names before "New London"
        {"Springfield, Massachusetts", 42.101, -72.590},
        {"springfield, ill", 39.801, -89.644},    // a region's start
        {"krakow", 50.061, 19.937},               // a letter that does not decompose
        {"Cormeilles en Parisis", 48.971, 2.205}, // hyphens and spaces alike
        {"spring", 42.101, -72.590},              // a name's start: the larger place
        {"48.8566, 2.3522", 48.8566, 2.3522},     // coordinates
        {"-33.9,18.4", -33.9, 18.4},
        {"47.5 8.5", 47.5, 8.5},
    };
    for (const Case& c : cases) {
        const auto r = geocoder.geocode(c.typed);
        ASSERT_TRUE(r.has_value()) << c.typed.toStdString();
        EXPECT_NEAR(r->latitude, c.latitude, 1e-9) << c.typed.toStdString();
        EXPECT_NEAR(r->longitude, c.longitude, 1e-9) << c.typed.toStdString();
    }
}

TEST(Geocoder, NothingFoundForTextThatNamesNoPlace) {
    const Geocoder geocoder(smallGazetteer());
    for (const QString typed : {"", "   ", ",", "xyzzy", "Paris, Germany", "London, Texas", "91, 10",
                                "45, 181", "pa", "../../etc/passwd"})
        EXPECT_FALSE(geocoder.geocode(typed).has_value()) << typed.toStdString();
    EXPECT_FALSE(Geocoder(nullptr).geocode("Paris").has_value());
    // hostile text is only text
    for (const QString& typed : {QString(100000, 'a'), QString("%s%n%x, %d"), QString("Par\nis\t") + QChar(0),
                                 QString("'; DROP TABLE places; --")})
        EXPECT_FALSE(geocoder.geocode(typed).has_value());
}

TEST(Geocoder, ResultsAreRankedAndLabelled) {
    const Geocoder geocoder(smallGazetteer());
    const auto all = geocoder.search("london");
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].label, "London, England, United Kingdom");
    EXPECT_EQ(all[1].label, "London, Ontario, Canada");
    EXPECT_EQ(all[2].label, "New London, Connecticut, United States of America");
    EXPECT_EQ(Gazetteer::fold(" São  Paulo-Sul "), "sao paulo sul");
    EXPECT_EQ(Gazetteer::fold("Straße"), "strasse");
}
