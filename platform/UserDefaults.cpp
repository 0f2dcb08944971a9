/*
 * Each instance wraps one QSettings INI file. standard() creates the shared instance on first use,
 * at POSTERLY_SETTINGS or else in the user's config folder, and setStorePath() swaps in a new one.
 * Every typed getter reads the stored variant and answers nullopt when it cannot be converted.
 */
#include "platform/UserDefaults.h"

#include <QtCore/QDir>
#include <QtCore/QSettings>
#include <QtCore/QStandardPaths>

namespace {
std::unique_ptr<UserDefaults>& standardSlot() {
    static std::unique_ptr<UserDefaults> s;
    return s;
}

QString defaultStorePath() {
    const QByteArray env = qgetenv("POSTERLY_SETTINGS");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    QString dir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    // Used when Qt reports no writable config folder.
    if (dir.isEmpty())
        dir = QDir::homePath() + "/.config/posterly";
    return dir + "/defaults.ini";
}
} // namespace

UserDefaults& UserDefaults::standard() {
    auto& s = standardSlot();
    if (!s)
        s = std::make_unique<UserDefaults>(defaultStorePath());
    return *s;
}

void UserDefaults::setStorePath(const QString& iniPath) {
    standardSlot() = std::make_unique<UserDefaults>(iniPath);
}

UserDefaults::UserDefaults(const QString& iniPath)
    : settings_(std::make_unique<QSettings>(iniPath, QSettings::IniFormat)) {}

UserDefaults::~UserDefaults() = default;

bool UserDefaults::hasKey(const QString& key) const {
    return settings_->contains(key);
}

std::optional<QString> UserDefaults::stringValue(const QString& key) const {
    const QVariant v = settings_->value(key);
    // An invalid variant means the key is absent.
    if (!v.isValid() || !v.canConvert<QString>())
        return std::nullopt;
    return v.toString();
}

std::optional<qint64> UserDefaults::integerValue(const QString& key) const {
    const QVariant v = settings_->value(key);
    if (!v.isValid())
        return std::nullopt;
    bool ok = false;
    // Text such as "150.0" fails this conversion and is handled by the real-number path below.
    const qint64 n = v.toLongLong(&ok);
    if (ok)
        return n;
    // A whole number written as a real ("150.0") still reads as that number.
    const double d = v.toDouble(&ok);
    // The ±9.2e18 bound stays inside qint64, so the cast cannot overflow. A NaN fails both
    // comparisons, and "150.7" reads as 150 because the cast truncates.
    if (ok && d >= -9.2e18 && d <= 9.2e18)
        return qint64(d);
    return std::nullopt;
}

std::optional<double> UserDefaults::doubleValue(const QString& key) const {
    const QVariant v = settings_->value(key);
    if (!v.isValid())
        return std::nullopt;
    bool ok = false;
    const double d = v.toDouble(&ok);
    // d != d holds only for NaN, so a stored NaN counts as unreadable.
    if (!ok || d != d)
        return std::nullopt;
    return d;
}

std::optional<bool> UserDefaults::boolValue(const QString& key) const {
    const QVariant v = settings_->value(key);
    if (!v.isValid())
        return std::nullopt;
    // The text is trimmed and lower-cased, so " Yes " reads as true, and an empty value reads as
    // false.
    const QString s = v.toString().trimmed().toLower();
    if (s == "true" || s == "yes" || s == "1")
        return true;
    if (s == "false" || s == "no" || s == "0" || s.isEmpty())
        return false;
    bool ok = false;
    // Any other number counts by whether it is zero: "2" and "0.5" are true, "0.0" is false.
    // Anything else is nullopt.
    const double d = s.toDouble(&ok);
    if (ok)
        return d != 0;
    return std::nullopt;
}

void UserDefaults::setString(const QString& key, const QString& value) {
    settings_->setValue(key, value);
}
void UserDefaults::setInteger(const QString& key, qint64 value) {
    settings_->setValue(key, value);
}
void UserDefaults::setDouble(const QString& key, double value) {
    settings_->setValue(key, value);
}
void UserDefaults::setBool(const QString& key, bool value) {
    settings_->setValue(key, value);
}
void UserDefaults::removeObjectForKey(const QString& key) {
    settings_->remove(key);
}
void UserDefaults::clear() {
    settings_->clear();
}

bool UserDefaults::synchronize() {
    settings_->sync();
    // sync() writes pending changes and rereads the file, and status() reports whether access or
    // the format failed.
    return settings_->status() == QSettings::NoError;
}

QString UserDefaults::path() const {
    return settings_->fileName();
}
