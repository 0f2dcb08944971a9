#pragma once
#include "platform/Screen.h"

#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <optional>
#include <vector>

// One of the phone and tablet screens the editor can be shown as: its size in
// points, interface idiom, pixels per point and the bottom safe-area inset of
// its window. The desktop window shows the chosen screen scaled to fit.
struct DeviceProfile {
    QString name;  // what --device takes, e.g. "phone-375x812"
    QString label; // for people, e.g. "Tall phone (375 × 812)"
    QSizeF size;
    Screen::Idiom idiom = Screen::Idiom::Pad;
    double scale = 1;
    double bottomSafeAreaInset = 0;

    bool isPad() const { return idiom == Screen::Idiom::Pad; }
    // Makes this the main screen the drawing code sees.
    void makeCurrent() const;

    static const std::vector<DeviceProfile>& all();
    // By name ("phone-320x568"), by short alias ("phone", "tall-phone",
    // "tablet", ...) or by bare size ("375x812"); nullopt for anything else.
    static std::optional<DeviceProfile> named(const QString& name);
    // The desktop's default: a landscape tablet.
    static DeviceProfile desktopDefault();
    // The value of "--device NAME" or "--device=NAME" in the arguments:
    // nullopt when absent, an empty profile name when the value is unknown.
    static std::optional<QString> requestedName(const QStringList& arguments);
    static QString helpText();
};
