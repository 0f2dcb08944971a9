#pragma once
#include <QtCore/QString>

// One populated place of the gazetteer.
struct Place {
    QString name;
    QString region;      // state, province or similar; may be empty
    QString country;     // country name in English
    QString countryCode; // ISO 3166 two letters
    double latitude = 0;
    double longitude = 0;
    quint32 population = 0;
};
