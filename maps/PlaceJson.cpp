/*
 * Serialises geocoder results, in their order, into a compact JSON array of one object per result.
 */
#include "maps/PlaceJson.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

QByteArray placesAsJson(const std::vector<GeocodeResult>& places) {
    QJsonArray out;
    for (const GeocodeResult& p : places) {
        QJsonObject o;
        o["name"] = p.name;
        o["country"] = p.country;
        // A result with no country, no box, an empty where and a label equal to its name gets the
        // kind "coordinates" instead of its PlaceKind name.
        o["kind"] = p.country.isEmpty() && p.box.isEmpty() && p.name == p.label && p.where.isEmpty()
                        ? QStringLiteral("coordinates")
                        : QString(kindName(p.kind));
        o["latitude"] = p.latitude;
        o["longitude"] = p.longitude;
        if (p.box.isEmpty())
            o["bbox"] = QJsonValue::Null;
        else
            o["bbox"] = QJsonArray{p.box.south, p.box.west, p.box.north, p.box.east};
        out.append(o);
    }
    return QJsonDocument(out).toJson(QJsonDocument::Compact);
}
