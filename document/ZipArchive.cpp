/*
 * Wraps libzip for archives held in memory. ZipWriter collects entries and builds them into a
 * libzip buffer source on finish, then reads the finished bytes back. ZipReader copies the archive
 * into a heap-held State and lists each entry's name and size when it opens. Reads then check the
 * size an entry declares against both a caller limit and the data actually read. Failures return
 * empty or nullopt and fill the optional error text.
 */
#include "document/ZipArchive.h"

#include <zip.h>

namespace {
QString libzipError(zip_error_t* error) {
    // The text is taken before zip_error_fini, which releases the error's resources.
    const QString text = QString::fromUtf8(zip_error_strerror(error));
    zip_error_fini(error);
    return text;
}

void setError(QString* error, const QString& text) {
    if (error)
        *error = text;
}
} // namespace

void ZipWriter::add(const QString& name, const QByteArray& data, Compression compression) {
    // Only the data is kept here. finish hands libzip pointers into these arrays, and they must
    // stay alive until zip_close.
    entries_.push_back({name, data, compression});
}

QByteArray ZipWriter::finish(QString* error) const {
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &ze);
    if (!buffer) {
        setError(error, libzipError(&ze));
        return {};
    }
    zip_t* za = zip_open_from_source(buffer, ZIP_TRUNCATE, &ze);
    if (!za) {
        zip_source_free(buffer);
        setError(error, libzipError(&ze));
        return {};
    }
    // The buffer holds the finished archive after zip_close, so it must outlive the archive.
    zip_source_keep(buffer);
    for (const Entry& e : entries_) {
        // A free flag of 0 means libzip never frees the data. It reads straight from e.data when
        // the archive is closed.
        zip_source_t* s = zip_source_buffer(za, e.data.constData(), zip_uint64_t(e.data.size()), 0);
        const zip_int64_t index = s ? zip_file_add(za, e.name.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // A source that zip_file_add refused still belongs to the caller. One that was added
            // belongs to the archive.
            if (s)
                zip_source_free(s);
            setError(error, QString::fromUtf8(zip_strerror(za)));
            zip_discard(za);
            zip_source_free(buffer);
            return {};
        }
        // The method is set per entry. For example, the OpenRaster layer PNGs ask for Stored
        // because they are already compressed.
        zip_set_file_compression(za, zip_uint64_t(index),
                                 e.compression == Compression::Stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    }
    // zip_close writes the whole archive into the kept buffer source. On failure the archive is
    // discarded instead.
    if (zip_close(za) != 0) {
        setError(error, QString::fromUtf8(zip_strerror(za)));
        zip_discard(za);
        zip_source_free(buffer);
        return {};
    }
    QByteArray bytes;
    zip_stat_t st;
    zip_stat_init(&st);
    // The buffer is reopened as a source and read in full. A short read clears the result, so a
    // partial archive is never returned.
    if (zip_source_stat(buffer, &st) == 0 && zip_source_open(buffer) == 0) {
        bytes.resize(qsizetype(st.size));
        const zip_int64_t got = zip_source_read(buffer, bytes.data(), st.size);
        zip_source_close(buffer);
        if (got != zip_int64_t(st.size))
            bytes.clear();
    }
    zip_source_free(buffer);
    if (bytes.isEmpty())
        setError(error, "the archive could not be assembled");
    return bytes;
}

// The bytes live next to the archive because the buffer source points into them without a copy.
// The destructor discards the archive, which was opened read-only.
struct ZipReader::State {
    QByteArray bytes; // libzip reads from these without a copy
    zip_t* archive = nullptr;
    ~State() {
        if (archive)
            zip_discard(archive);
    }
};

// State sits behind a unique_ptr, so moving a reader moves only the pointer, and the bytes the
// archive reads from keep their address.
ZipReader::ZipReader(ZipReader&&) noexcept = default;
ZipReader& ZipReader::operator=(ZipReader&&) noexcept = default;
ZipReader::~ZipReader() = default;

std::optional<ZipReader> ZipReader::open(const QByteArray& archive, QString* error) {
    ZipReader r;
    r.state_ = std::make_unique<State>();
    r.state_->bytes = archive;
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t* src =
        zip_source_buffer_create(r.state_->bytes.constData(), zip_uint64_t(r.state_->bytes.size()), 0, &ze);
    if (!src) {
        setError(error, libzipError(&ze));
        return std::nullopt;
    }
    r.state_->archive = zip_open_from_source(src, ZIP_RDONLY, &ze);
    if (!r.state_->archive) {
        zip_source_free(src);
        setError(error, libzipError(&ze));
        return std::nullopt;
    }
    const zip_int64_t count = zip_get_num_entries(r.state_->archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(r.state_->archive, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) ||
            !(st.valid & ZIP_STAT_SIZE)) {
            // Returning here destroys r, whose State discards the half-opened archive.
            setError(error, QString::fromUtf8(zip_strerror(r.state_->archive)));
            return std::nullopt;
        }
        r.entries_.push_back(
            {QString::fromUtf8(st.name), st.size > zip_uint64_t(INT64_MAX) ? INT64_MAX : qint64(st.size)});
    }
    return r;
}

const ZipReader::EntryInfo* ZipReader::find(const QString& name) const {
    // The search is linear. With duplicate names, the first entry listed wins.
    for (const EntryInfo& e : entries_)
        if (e.name == name)
            return &e;
    return nullptr;
}

std::optional<QByteArray> ZipReader::read(const QString& name, qint64 maxBytes, QString* error) const {
    const EntryInfo* info = find(name);
    if (!info) {
        setError(error, QString("\"%1\" is missing").arg(name));
        return std::nullopt;
    }
    const QString tooLarge = QString("\"%1\" is larger than it can be").arg(name);
    // The declared size is checked before any allocation, so an oversized entry is refused without
    // reading it.
    if (info->size > maxBytes) {
        setError(error, tooLarge);
        return std::nullopt;
    }
    zip_file_t* f = zip_fopen(state_->archive, name.toUtf8().constData(), 0);
    if (!f) {
        setError(error, QString("\"%1\" cannot be read: %2").arg(name, zip_strerror(state_->archive)));
        return std::nullopt;
    }
    // One byte more than declared: an entry whose data runs past its declared size is refused.
    QByteArray data(qsizetype(info->size) + 1, Qt::Uninitialized);
    qint64 total = 0;
    // The loop stops when the buffer is full or on end of data. For example, with 10 bytes
    // declared, 11 bytes read gives the too-large error and 9 gives the cut-short error.
    while (total < data.size()) {
        const zip_int64_t got = zip_fread(f, data.data() + total, zip_uint64_t(data.size() - total));
        if (got < 0) {
            setError(error, QString("\"%1\" cannot be read: %2").arg(name, zip_file_strerror(f)));
            zip_fclose(f);
            return std::nullopt;
        }
        if (got == 0)
            break;
        total += got;
    }
    zip_fclose(f);
    if (total != info->size) {
        setError(error, total > info->size ? tooLarge : QString("\"%1\" is cut short").arg(name));
        return std::nullopt;
    }
    data.resize(qsizetype(total));
    return data;
}
