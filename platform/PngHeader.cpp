/*
 * Checks a PNG file without decoding pixels. It matches the eight-byte signature, then walks the
 * chunks, streaming each body into a running CRC-32 and comparing it with the stored checksum. The
 * first chunk must be a 13-byte IHDR, which supplies the size. The walk ends at IEND or at the
 * first problem, returning what was learnt so far.
 */
#include "platform/PngHeader.h"

#include <QtCore/QFile>
#include <QtCore/QtEndian>
#include <array>
#include <cstring>
#include <libdeflate.h>

namespace {
constexpr std::array<unsigned char, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr quint32 kLargestChunk = 0x7fffffff; // lengths above this are not PNG
// Bodies are read in pieces of at most 65536 bytes, so a large image-data chunk never needs a
// buffer its own size.
constexpr qint64 kBlock = 1 << 16;

bool readExactly(QFile& file, char* to, qint64 n) {
    return file.read(to, n) == n;
}
} // namespace

PngHeader::Result PngHeader::check(const QString& path) {
    Result r;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        r.problem = file.errorString();
        return r;
    }
    std::array<char, 8> signature{};
    if (!readExactly(file, signature.data(), 8) || std::memcmp(signature.data(), kSignature.data(), 8) != 0) {
        r.problem = "not a PNG picture";
        return r;
    }
    // Set before the chunks are walked, so a later problem still reports the file as a PNG.
    r.isPng = true;
    QByteArray block(kBlock, Qt::Uninitialized);
    bool first = true;
    for (;;) {
        std::array<uchar, 8> head{};
        if (!readExactly(file, reinterpret_cast<char*>(head.data()), 8)) {
            r.problem = "the file ends early";
            return r;
        }
        const quint32 length = qFromBigEndian<quint32>(head.data());
        const QByteArray type(reinterpret_cast<const char*>(head.data() + 4), 4);
        if (length > kLargestChunk) {
            r.problem = "a part of the file is damaged";
            return r;
        }
        if (first) {
            if (type != "IHDR" || length != 13) {
                r.problem = "the picture has no header";
                return r;
            }
        }
        // The checksum covers the type and the body but not the length.
        quint32 crc = libdeflate_crc32(0, head.data() + 4, 4);
        qint64 left = length;
        while (left > 0) {
            const qint64 n = std::min(left, kBlock);
            if (!readExactly(file, block.data(), n)) {
                r.problem = "the file ends early";
                return r;
            }
            // The 13-byte IHDR fits in one block, so this runs once: width in bytes 0 to 3 and
            // height in 4 to 7, both big-endian.
            if (first) {
                const auto* d = reinterpret_cast<const uchar*>(block.constData());
                const quint32 w = qFromBigEndian<quint32>(d), h = qFromBigEndian<quint32>(d + 4);
                if (w > 0 && h > 0 && w <= kLargestChunk && h <= kLargestChunk)
                    r.size = QSize(int(w), int(h));
            }
            crc = libdeflate_crc32(crc, block.constData(), size_t(n));
            left -= n;
        }
        std::array<uchar, 4> stored{};
        if (!readExactly(file, reinterpret_cast<char*>(stored.data()), 4)) {
            r.problem = "the file ends early";
            return r;
        }
        // A header whose checksum fails yields no size, even if its numbers looked usable.
        if (qFromBigEndian<quint32>(stored.data()) != crc) {
            if (first)
                r.size = QSize();
            r.problem = QString("its %1 part is damaged").arg(QString::fromLatin1(type));
            return r;
        }
        if (first && !r.size.isValid()) {
            r.problem = "the picture's header is damaged";
            return r;
        }
        first = false;
        // A file without IEND keeps looping until the next chunk head cannot be read, and is
        // reported as ending early.
        if (type == "IEND")
            return r;
    }
}
