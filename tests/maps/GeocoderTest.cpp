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
    for (const QString& typed :
         {QString(100000, 'a'), QString("%s%n%x, %d"), QString("'; DROP TABLE places; --")})
        EXPECT_FALSE(geocoder.geocode(typed).has_value());
    // control characters separate words like spaces: a near spelling of Paris
    EXPECT_EQ(geocoder.geocode(QString("Par\nis\t") + QChar(0))->rank, 3);
}

TEST(Geocoder, AreasTranslationsAndCommonForms) {
    std::vector<Place> places{
        {"Munich", "Bavaria", "Germany", "DE", 48.137, 11.575, 1260391},
        {"Georgia", "", "United States", "US", 32.6, -83.4, 0},
        {"Georgia", "", "Georgia", "GE", 42.3, 43.4, 0},
        {"Germany", "", "Germany", "DE", 51, 10, 0},
        {"Lisbon", "Lisbon", "Portugal", "PT", 38.717, -9.133, 517802},
    };
    places[0].otherNames = {"München", "Monaco di Baviera"};
    places[1].kind = PlaceKind::State;
    places[1].area = 153909;
    places[1].box = {30.4, -85.6, 35.0, -80.8};
    places[2].kind = places[3].kind = PlaceKind::Country;
    places[2].area = 69700;
    places[3].area = 357022;
    places[3].box = {47.3, 5.9, 55.1, 15.0};
    const Geocoder geocoder(std::make_shared<const Gazetteer>(places));
    struct Case {
        const char* typed;
        const char* label;
        int rank;
    } cases[] = {
        {"münchen", "Munich, Germany", 0},       // a translation, folded
        {"Monaco", "Munich, Germany", 1},        // a translation's first word
        {"Deutschland", "Germany", 0},           // a common form of the country
        {"munich, deutschland", "Munich, Germany", 0},
        {"georgia", "Georgia, United States", 0}, // the larger area: the state before the country
        {"Georgia, USA", "Georgia, United States", 0},
        {"lisbonn", "Lisbon, Portugal", 3},      // one letter too many
        {"Lsibon", "Lisbon, Portugal", 3},       // two swapped
    };
    for (const Case& c : cases) {
        const auto r = geocoder.geocode(QString::fromUtf8(c.typed));
        ASSERT_TRUE(r.has_value()) << c.typed;
        EXPECT_EQ(r->label, c.label) << c.typed;
        EXPECT_EQ(r->rank, c.rank) << c.typed;
    }
    EXPECT_FALSE(geocoder.geocode("Libson Lisbon").has_value());
    EXPECT_EQ(geocoder.geocode("Germany")->box.north, 55.1);
    // typing: a name's start from two letters, whole words only when searching
    EXPECT_EQ(geocoder.suggest("Mü").front().name, "Munich");
    EXPECT_TRUE(geocoder.search("Mü").empty());
}

TEST(Geocoder, ResultsAreRankedAndLabelled) {
    const Geocoder geocoder(smallGazetteer());
    const auto all = geocoder.search("london");
    ASSERT_EQ(all.size(), 3u);
    // the label is the place's own name with its country; the choice tells it from its namesakes
    EXPECT_EQ(all[0].label, "London, United Kingdom");
    EXPECT_EQ(all[1].choice(), "London — Ontario, Canada");
    EXPECT_EQ(all[2].choice(), "New London — Connecticut, United States of America");
    EXPECT_EQ(Geocoder::closeMatches(all).size(), 2u) << "the two Londons, not New London";
    EXPECT_EQ(Gazetteer::fold(" São  Paulo-Sul "), "sao paulo sul");
    EXPECT_EQ(Gazetteer::fold("Straße"), "strasse");
}
