#include "platform/PngEncoder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <libdeflate.h>
#include <memory>
#include <new>

namespace {
constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::uint8_t kColorTypeRgb = 2, kColorTypeRgba = 6;

struct CompressorDeleter {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};
using Compressor = std::unique_ptr<libdeflate_compressor, CompressorDeleter>;

// A compressor holds large tables: keep one per level and thread (they are not thread-safe).
libdeflate_compressor* compressorFor(int level) {
    thread_local std::array<Compressor, 13> compressors;
    level = std::clamp(level, 1, 12);
    if (!compressors[size_t(level)])
        compressors[size_t(level)].reset(libdeflate_alloc_compressor(level));
    return compressors[size_t(level)].get();
}

void putBigEndian(std::uint8_t* at, std::uint32_t v) {
    at[0] = std::uint8_t(v >> 24);
    at[1] = std::uint8_t(v >> 16);
    at[2] = std::uint8_t(v >> 8);
    at[3] = std::uint8_t(v);
}

// Writes a chunk (length, type, data already in place after them, CRC) and
// answers the position after it. The data must already sit at at + 8.
std::size_t finishChunk(std::uint8_t* at, const char* type, std::size_t length) {
    putBigEndian(at, std::uint32_t(length));
    std::memcpy(at + 4, type, 4);
    putBigEndian(at + 8 + length, libdeflate_crc32(0, at + 4, length + 4));
    return 12 + length;
}

// One row of 32-bit pixels (0xAARRGGBB in native order) as R, G, B[, A] bytes.
void unpackRow(const std::uint32_t* pixels, int width, bool alpha, std::uint8_t* out) {
    if (alpha) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = pixels[x];
            out[4 * x] = std::uint8_t(p >> 16);
            out[4 * x + 1] = std::uint8_t(p >> 8);
            out[4 * x + 2] = std::uint8_t(p);
            out[4 * x + 3] = std::uint8_t(p >> 24);
        }
    } else {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = pixels[x];
            out[3 * x] = std::uint8_t(p >> 16);
            out[3 * x + 1] = std::uint8_t(p >> 8);
            out[3 * x + 2] = std::uint8_t(p);
        }
    }
}

void filterSub(const std::uint8_t* row, std::size_t n, int bpp, std::uint8_t* out) {
    std::memcpy(out, row, size_t(bpp));
    for (std::size_t i = size_t(bpp); i < n; ++i)
        out[i] = std::uint8_t(row[i] - row[i - size_t(bpp)]);
}

void filterUp(const std::uint8_t* row, const std::uint8_t* above, std::size_t n, std::uint8_t* out) {
    for (std::size_t i = 0; i < n; ++i)
        out[i] = std::uint8_t(row[i] - above[i]);
}

// The usual estimate of how well a filtered row compresses: bytes read as
// signed differences, summed by size.
std::uint64_t cost(const std::uint8_t* bytes, std::size_t n) {
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < n; ++i)
        sum += std::uint32_t(std::min<int>(bytes[i], 256 - bytes[i]));
    return sum;
}

bool allZero(const std::uint8_t* bytes, std::size_t n) {
    std::uint8_t any = 0;
    for (std::size_t i = 0; i < n; ++i)
        any |= bytes[i];
    return any == 0;
}

template <class T> std::unique_ptr<T[]> tryAllocate(std::size_t n) {
    return std::unique_ptr<T[]>(new (std::nothrow) T[n]);
}
} // namespace

namespace PngEncoder {

Settings layerSettings() {
    return Settings{};
}

QByteArray encode(const QImage& source, Settings settings) {
    if (source.isNull())
        return {};
    const bool alpha = source.hasAlphaChannel();
    // The same conversion Qt's writer makes, so the stored pixels are the same.
    const QImage image = source.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        return {};
    const int width = image.width(), height = image.height(), bpp = alpha ? 4 : 3;
    const std::size_t rowBytes = std::size_t(width) * std::size_t(bpp), stride = rowBytes + 1;
    const std::size_t rawBytes = stride * std::size_t(height);

    auto raw = tryAllocate<std::uint8_t>(rawBytes);
    auto rows = tryAllocate<std::uint8_t>(rowBytes * 2);
    auto scratch = tryAllocate<std::uint8_t>(rowBytes * 2);
    if (!raw || !rows || !scratch)
        return {};
    std::uint8_t* current = rows.get();
    std::uint8_t* above = rows.get() + rowBytes;
    std::memset(above, 0, rowBytes); // the row above the first is zero
    std::uint8_t* sub = scratch.get();
    std::uint8_t* up = scratch.get() + rowBytes;

    for (int y = 0; y < height; ++y) {
        std::uint8_t* out = raw.get() + std::size_t(y) * stride;
        unpackRow(reinterpret_cast<const std::uint32_t*>(image.constScanLine(y)), width, alpha, current);
        Filter filter = settings.filter;
        // A transparent row is best stored as it is: unfiltered, it packs into one long run with
        // its neighbours (an empty layer comes out a fifth smaller than with a filter byte per row).
        if (allZero(current, rowBytes))
            filter = Filter::None;
        if (filter == Filter::Adaptive) {
            filterSub(current, rowBytes, bpp, sub);
            filterUp(current, above, rowBytes, up);
            const std::uint64_t none = cost(current, rowBytes), s = cost(sub, rowBytes),
                                u = cost(up, rowBytes);
            filter = none <= s && none <= u ? Filter::None : (s <= u ? Filter::Sub : Filter::Up);
            out[0] = std::uint8_t(filter);
            std::memcpy(out + 1, filter == Filter::None ? current : (filter == Filter::Sub ? sub : up),
                        rowBytes);
        } else {
            out[0] = std::uint8_t(filter);
            if (filter == Filter::Sub)
                filterSub(current, rowBytes, bpp, out + 1);
            else if (filter == Filter::Up)
                filterUp(current, above, rowBytes, out + 1);
            else
                std::memcpy(out + 1, current, rowBytes);
        }
        std::swap(current, above);
    }

    libdeflate_compressor* compressor = compressorFor(settings.level);
    if (!compressor)
        return {};
    const std::size_t bound = libdeflate_zlib_compress_bound(compressor, rawBytes);
    const std::size_t headerBytes = kSignature.size() + 12 + 13;
    QByteArray png;
    try {
        png.resize(qsizetype(headerBytes + 12 + bound + 12));
    } catch (const std::bad_alloc&) {
        return {};
    }
    auto* at = reinterpret_cast<std::uint8_t*>(png.data());
    std::memcpy(at, kSignature.data(), kSignature.size());
    std::size_t pos = kSignature.size();

    std::uint8_t* header = at + pos + 8;
    putBigEndian(header, std::uint32_t(width));
    putBigEndian(header + 4, std::uint32_t(height));
    header[8] = 8; // bits per channel
    header[9] = alpha ? kColorTypeRgba : kColorTypeRgb;
    header[10] = 0; // deflate
    header[11] = 0; // adaptive filtering, one filter byte per row
    header[12] = 0; // not interlaced
    pos += finishChunk(at + pos, "IHDR", 13);

    const std::size_t packed = libdeflate_zlib_compress(compressor, raw.get(), rawBytes, at + pos + 8, bound);
    if (packed == 0 || packed > 0x7fffffffu)
        return {};
    pos += finishChunk(at + pos, "IDAT", packed);
    pos += finishChunk(at + pos, "IEND", 0);
    png.resize(qsizetype(pos));
    return png;
}

} // namespace PngEncoder
