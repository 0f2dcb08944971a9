#pragma once
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <memory>
#include <optional>
#include <vector>

// Zip archives held in memory, over libzip. The writer keeps the entries in
// the order they were added (a format that wants a particular first entry gets
// it); the reader never writes anything to disk and reads an entry only up to
// a size the caller allows, so a small archive cannot expand into gigabytes.
class ZipWriter {
public:
    enum class Compression { Stored, Deflated };
    void add(const QString& name, const QByteArray& data, Compression compression);
    // The archive's bytes; empty (with the reason in *error) when it could not be made.
    QByteArray finish(QString* error) const;

private:
    struct Entry {
        QString name;
        QByteArray data;
        Compression compression;
    };
    std::vector<Entry> entries_;
};

class ZipReader {
public:
    struct EntryInfo {
        QString name;
        qint64 size = 0; // uncompressed, as the archive declares it
    };
    // Nullopt (with the reason in *error) for bytes that are not a readable zip archive.
    static std::optional<ZipReader> open(const QByteArray& archive, QString* error);
    ZipReader(ZipReader&&) noexcept;
    ZipReader& operator=(ZipReader&&) noexcept;
    ~ZipReader();

    const std::vector<EntryInfo>& entries() const { return entries_; }
    const EntryInfo* find(const QString& name) const;
    // The entry's bytes when it exists and neither its declared nor its actual
    // size passes maxBytes; nullopt with the reason otherwise.
    std::optional<QByteArray> read(const QString& name, qint64 maxBytes, QString* error) const;

private:
    ZipReader() = default;
    struct State;
    std::unique_ptr<State> state_;
    std::vector<EntryInfo> entries_;
};
