/*
 * Parses a compiled message catalogue read whole into memory. A magic word, tried in both byte
 * orders, gives the endianness, and the header gives the message count and two parallel tables of
 * (length, offset) pairs, one for keys and one for texts. Each entry is cut from the buffer,
 * trimmed to its first plural form and past any context, decoded as UTF-8 and handed to the
 * callback. A failed bound check returns false, possibly after earlier entries were already handed
 * on.
 */
#include "maps/MessageCatalog.h"

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QtEndian>

namespace {
constexpr quint32 kMagic = 0x950412de;
constexpr qint64 kMaxFile = 64 * 1024 * 1024;
} // namespace

bool MessageCatalog::read(const QString& path,
                          const std::function<void(const QString& key, const QString& text)>& take) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFile)
        return false;
    const QByteArray data = file.readAll();
    const auto size = quint64(data.size());
    if (size < 28)
        return false;
    const auto* bytes = reinterpret_cast<const uchar*>(data.constData());
    // the writer's byte order shows in the magic number
    const bool little = qFromLittleEndian<quint32>(bytes) == kMagic;
    if (!little && qFromBigEndian<quint32>(bytes) != kMagic)
        return false;
    // Out of range it yields all ones, larger than any size, so every check below rejects it
    // instead of reading past the buffer.
    auto word = [&](quint64 at) -> quint64 {
        if (at + 4 > size)
            return ~quint64(0);
        return little ? qFromLittleEndian<quint32>(bytes + at) : qFromBigEndian<quint32>(bytes + at);
    };
    const quint64 count = word(8), keys = word(12), texts = word(16);
    if (count > size / 8 || keys > size || texts > size)
        return false;
    auto string = [&](quint64 table, quint64 i, QString& out) {
        const quint64 length = word(table + i * 8), offset = word(table + i * 8 + 4);
        if (length > size || offset > size || offset + length > size)
            return false;
        QByteArray raw = QByteArray::fromRawData(data.constData() + offset, qsizetype(length));
        // plural forms follow the first after a NUL; a context comes before the key after an EOT
        if (const auto nul = raw.indexOf('\0'); nul >= 0)
            raw.truncate(nul);
        if (const auto eot = raw.indexOf('\x04'); eot >= 0)
            raw = raw.mid(eot + 1);
        out = QString::fromUtf8(raw);
        return true;
    };
    QString key, text;
    for (quint64 i = 0; i < count; ++i) {
        if (!string(keys, i, key) || !string(texts, i, text))
            return false;
        if (!key.isEmpty() && !text.isEmpty())
            take(key, text);
    }
    return true;
}
