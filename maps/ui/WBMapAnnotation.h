#pragma once
#include <QtCore/QString>

// The pin of a searched place: where it is and the text that found it.
class WBMapAnnotation {
public:
    WBMapAnnotation(double latitude, double longitude, QString title)
        : latitude_(latitude), longitude_(longitude), title_(std::move(title)) {}
    static WBMapAnnotation initWithCoordinateAndTitle(double latitude, double longitude,
                                                      const QString& title) {
        return {latitude, longitude, title};
    }
    double latitude() const { return latitude_; }
    double longitude() const { return longitude_; }
    const QString& title() const { return title_; }
    QString subtitle() const { return {}; }

private:
    double latitude_, longitude_;
    QString title_;
};
