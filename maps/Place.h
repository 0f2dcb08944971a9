#pragma once
#include <QtCore/QString>
#include <QtCore/QStringList>

// What a place of the gazetteer is: a town (a point), or an area with an outline.
enum class PlaceKind { Town, Region, State, Country };

// A box of longitudes and latitudes; `west` > `east` when it crosses 180°.
struct GeoBox {
    double south = 0, west = 0, north = 0, east = 0;
    bool isEmpty() const { return north <= south; }
};

// One place of the gazetteer.
struct Place {
    QString name;
    QString region;      // state, province or similar; may be empty
    QString country;     // country name in English
    QString countryCode; // ISO 3166 two letters
    double latitude = 0;
    double longitude = 0;
    quint32 population = 0;
    PlaceKind kind = PlaceKind::Town;
    GeoBox box{};            // areas: the outline's extent; empty for towns
    double area = 0;         // areas: square kilometres, roughly
    QStringList otherNames{}; // translations and common forms, found like the name
};

inline const char* kindName(PlaceKind k) {
    switch (k) {
    case PlaceKind::Town: return "town";
    case PlaceKind::Region: return "region";
    case PlaceKind::State: return "state";
    case PlaceKind::Country: return "country";
    }
    return "town";
}
