/*
 * Holds a fixed table of phone and tablet screen profiles and finds one by full name, alias or
 * bare size, as given to the --device command-line option. A chosen profile is applied by pushing
 * its size, idiom, scale and inset into Screen. helpText lists the same table and aliases for
 * people.
 */
#include "platform/DeviceProfile.h"

namespace {
using Idiom = Screen::Idiom;

const std::vector<DeviceProfile>& profiles() {
    // Built once on first use. Each entry holds the name, label, size in points, idiom, pixels per
    // point and bottom safe-area inset.
    static const std::vector<DeviceProfile> table = {
        {"phone-320x568", "Phone (320 × 568)", {320, 568}, Idiom::Phone, 2, 0},
        {"phone-375x667", "Phone (375 × 667)", {375, 667}, Idiom::Phone, 2, 0},
        {"phone-375x812", "Tall phone (375 × 812)", {375, 812}, Idiom::Phone, 3, 34},
        {"phone-414x736", "Large phone (414 × 736)", {414, 736}, Idiom::Phone, 3, 0},
        {"tablet-768x1024", "Tablet, portrait (768 × 1024)", {768, 1024}, Idiom::Pad, 2, 0},
        {"tablet-1024x768", "Tablet, landscape (1024 × 768)", {1024, 768}, Idiom::Pad, 2, 0},
        {"tablet-1024x1366", "Large tablet, portrait (1024 × 1366)", {1024, 1366}, Idiom::Pad, 2, 20},
        {"tablet-1366x1024", "Large tablet, landscape (1366 × 1024)", {1366, 1024}, Idiom::Pad, 2, 20},
    };
    return table;
}

// Short names map to full table names; several short names can share one target.
const std::vector<std::pair<const char*, const char*>> kAliases = {
    {"phone", "phone-320x568"},
    {"small-phone", "phone-320x568"},
    {"wide-phone", "phone-375x667"},
    {"tall-phone", "phone-375x812"},
    {"large-phone", "phone-414x736"},
    {"tablet", "tablet-1024x768"},
    {"tablet-portrait", "tablet-768x1024"},
    {"tablet-landscape", "tablet-1024x768"},
    {"large-tablet", "tablet-1366x1024"},
    {"large-tablet-portrait", "tablet-1024x1366"},
};

const char* const kDeviceOption = "--device";
} // namespace

void DeviceProfile::makeCurrent() const {
    Screen::setSize(size);
    Screen::setIdiom(idiom);
    Screen::setMainScale(scale);
    Screen::setBottomSafeAreaInset(bottomSafeAreaInset);
}

const std::vector<DeviceProfile>& DeviceProfile::all() {
    return profiles();
}

std::optional<DeviceProfile> DeviceProfile::named(const QString& requested) {
    // Case and surrounding spaces are ignored, so " Tall-Phone" resolves like "tall-phone".
    QString name = requested.trimmed().toLower();
    for (const auto& [alias, target] : kAliases)
        if (name == alias)
            name = target;
    for (const DeviceProfile& p : profiles()) {
        // The part after the first dash, e.g. "375x812" from "phone-375x812", so bare sizes match
        // too.
        const QString bare = p.name.section('-', 1);
        if (p.name == name || bare == name)
            return p;
    }
    return std::nullopt;
}

DeviceProfile DeviceProfile::desktopDefault() {
    // The table holds this name, so the optional is filled here.
    return *named("tablet-1024x768");
}

std::optional<QString> DeviceProfile::requestedName(const QStringList& arguments) {
    const QString prefix = QString(kDeviceOption) + "=";
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // The separate form takes the next argument, or an empty string when "--device" comes
        // last. Whichever form appears first wins.
        if (a == kDeviceOption)
            return i + 1 < arguments.size() ? arguments[i + 1] : QString();
        if (a.startsWith(prefix))
            return a.mid(prefix.size());
    }
    return std::nullopt;
}

QString DeviceProfile::helpText() {
    QString text = "Screens for --device:\n";
    for (const DeviceProfile& p : profiles())
        text += QString("  %1  %2\n").arg(p.name, -18).arg(p.label);
    text += "Short names: ";
    QStringList shorts;
    for (const auto& [alias, target] : kAliases)
        shorts << alias;
    return text + shorts.join(", ") + "\n";
}
