#pragma once
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <memory>
#include <optional>

class QSettings;

// The per-user key/value store. Typed getters answer nullopt when the key is
// absent or its value cannot be read as that type, so callers fall back to
// their own default instead of reading garbage.
class UserDefaults {
public:
    static UserDefaults& standard();
    // Points the standard store at another file (tests, --settings).
    static void setStorePath(const QString& iniPath);

    explicit UserDefaults(const QString& iniPath);
    ~UserDefaults();

    bool hasKey(const QString& key) const;
    std::optional<QString> stringValue(const QString& key) const;
    std::optional<qint64> integerValue(const QString& key) const;
    std::optional<double> doubleValue(const QString& key) const;
    std::optional<bool> boolValue(const QString& key) const;

    // Convenience forms: absent or unreadable gives "", 0, 0.0, false.
    QString stringForKey(const QString& key) const { return stringValue(key).value_or(QString()); }
    qint64 integerForKey(const QString& key) const { return integerValue(key).value_or(0); }
    double doubleForKey(const QString& key) const { return doubleValue(key).value_or(0.0); }
    bool boolForKey(const QString& key) const { return boolValue(key).value_or(false); }

    void setString(const QString& key, const QString& value);
    void setInteger(const QString& key, qint64 value);
    void setDouble(const QString& key, double value);
    void setBool(const QString& key, bool value);
    void removeObjectForKey(const QString& key);
    void clear();
    bool synchronize();
    QString path() const;

private:
    std::unique_ptr<QSettings> settings_;
};
