/*
 * Checks a binary property list's structure before a parser builds a tree from it. A Walker reads
 * the 32-byte trailer for the offset and reference widths, object count, top object and
 * offset-table position, and checks that these fit in the file. It then reads each object's
 * marker, confirms its payload ends before the offset table, and gathers every array and
 * dictionary reference into one flat list. After checking that every dictionary key is a string,
 * it walks the graph depth-first from the top object with memoisation, counting nodes the way a
 * tree parser expands shared references and tracking nesting height, and returns the first problem
 * found or an empty string.
 */
#include "document/BinaryPlistCheck.h"

#include <algorithm>
#include <vector>

namespace {

constexpr qsizetype kHeaderSize = 8;
constexpr qsizetype kTrailerSize = 32;

// Unsigned big-endian value of `size` bytes: for size 3, the bytes 01 02 03 give 0x010203.
quint64 readBigEndian(const uchar* p, int size) {
    quint64 v = 0;
    for (int i = 0; i < size; ++i)
        v = (v << 8) | p[i];
    return v;
}

// The widths a UID payload may have.
bool isIntSize(int size) {
    return size == 1 || size == 2 || size == 4 || size == 8;
}

// Marker high nibbles of the object kinds a layer list may contain.
enum Kind : uchar {
    KindSimple = 0x0, // booleans (null and fill are refused: tree parsers have no node for them)
    KindInt = 0x1,
    KindReal = 0x2,
    KindDate = 0x3,
    KindData = 0x4,
    KindAscii = 0x5,
    KindUtf16 = 0x6,
    KindUid = 0x8,
    KindArray = 0xA,
    KindDict = 0xD,
};

// One entry per offset-table slot; firstRef and refCount pick a contiguous range of refs_.
struct Object {
    uchar kind = 0;
    quint64 firstRef = 0; // into refs
    quint64 refCount = 0; // a dictionary lists its keys, then its values
};

class Walker {
public:
    Walker(const QByteArray& data, const BinaryPlistCheck::Limits& limits)
        : bytes_(reinterpret_cast<const uchar*>(data.constData())), size_(data.size()), limits_(limits) {}

    QString run() {
        if (size_ > limits_.maxBytes)
            return QStringLiteral("the file is too large (%1 bytes)").arg(size_);
        // The smallest acceptable file has 41 bytes: the 8-byte header, one marker byte and the
        // 32-byte trailer.
        if (size_ < kHeaderSize + 1 + kTrailerSize)
            return QStringLiteral("the file is truncated");
        if (QByteArray::fromRawData(reinterpret_cast<const char*>(bytes_), kHeaderSize) != "bplist00")
            return QStringLiteral("not a binary property list");
        if (QString why = readTrailer(); !why.isEmpty())
            return why;
        objects_.resize(objectCount_);
        for (quint64 i = 0; i < objectCount_; ++i) {
            // readTrailer has already bounded the offset table, so every entry read here lies
            // inside the file.
            const quint64 offset = readBigEndian(bytes_ + tableOffset_ + i * offsetSize_, offsetSize_);
            // Every object must start after the header and before the offset table; payloads are
            // checked against the same bound, so no object's data overlaps the table or the
            // trailer.
            if (offset < quint64(kHeaderSize) || offset >= tableOffset_)
                return QStringLiteral("object %1 lies outside the object area").arg(i);
            if (QString why = readObject(i, offset); !why.isEmpty())
                return QStringLiteral("object %1: %2").arg(i).arg(why);
        }
        for (const Object& o : objects_) {
            if (o.kind != KindDict)
                continue;
            // A dictionary stores its keys first, so only the first half of its references is
            // checked; every object has been read by this point, so the kinds are known.
            for (quint64 k = 0; k < o.refCount / 2; ++k) {
                const uchar keyKind = objects_[refs_[o.firstRef + k]].kind;
                if (keyKind != KindAscii && keyKind != KindUtf16)
                    return QStringLiteral("a dictionary key is not a string");
            }
        }
        // Per-object walk state, memoised node counts and subtree heights for visit.
        state_.assign(objectCount_, Unseen);
        nodes_.assign(objectCount_, 0);
        height_.assign(objectCount_, 0);
        // The top object sits at depth 1.
        return visit(topObject_, 1);
    }

private:
    QString readTrailer() {
        const uchar* t = bytes_ + size_ - kTrailerSize;
        // Bytes 6 and 7 of the trailer hold the two widths, followed by three 8-byte big-endian
        // fields: object count, top object and offset-table position.
        offsetSize_ = t[6];
        refSize_ = t[7];
        objectCount_ = readBigEndian(t + 8, 8);
        topObject_ = readBigEndian(t + 16, 8);
        tableOffset_ = readBigEndian(t + 24, 8);
        const quint64 bodyEnd = quint64(size_ - kTrailerSize);
        // Any width from 1 to 8 is legal for offsets and references (libplist itself writes 3-byte offsets).
        if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8)
            return QStringLiteral("the trailer is damaged");
        // Checked before objects_ is sized, so the resize in run is bounded by maxObjects.
        if (objectCount_ == 0 || objectCount_ > limits_.maxObjects)
            return QStringLiteral("implausible object count %1").arg(objectCount_);
        if (topObject_ >= objectCount_)
            return QStringLiteral("the top object is missing");
        // objectCount_ is small here, so the product cannot overflow.
        if (tableOffset_ <= quint64(kHeaderSize) || tableOffset_ > bodyEnd ||
            objectCount_ * offsetSize_ > bodyEnd - tableOffset_)
            return QStringLiteral("the offset table lies outside the file");
        return {};
    }

    // Reads a length that is either the marker's low nibble or an integer object after it.
    bool readCount(uchar low, quint64& pos, quint64& count) const {
        // Low nibble 0xF means that an integer object follows with the real length: 0x5F, 0x10,
        // 0x20 is an ASCII string of 32 characters.
        if (low != 0xF) {
            count = low;
            return true;
        }
        if (pos >= tableOffset_)
            return false;
        const uchar m = bytes_[pos];
        // An integer marker's low nibble is log2 of its width: 0x11 means 2 bytes.
        const int size = 1 << (m & 0xF);
        // The length needs an integer marker, a width of at most 8, and that many bytes before the
        // offset table.
        if ((m >> 4) != KindInt || size > 8 || tableOffset_ - pos - 1 < quint64(size))
            return false;
        count = readBigEndian(bytes_ + pos + 1, size);
        pos += 1 + quint64(size);
        return true;
    }

    QString readObject(quint64 index, quint64 offset) {
        Object& o = objects_[index];
        const uchar marker = bytes_[offset];
        const uchar low = marker & 0xF;
        o.kind = marker >> 4;
        quint64 pos = offset + 1;
        // Compares by dividing rather than multiplying, so a huge claimed count cannot overflow.
        const auto fits = [&](quint64 count, quint64 unit) { return count <= (tableOffset_ - pos) / unit; };
        switch (o.kind) {
        case KindSimple:
            // Only 0x08 and 0x09 (false and true) are accepted.
            return (marker == 0x08 || marker == 0x09) ? QString() : QStringLiteral("unsupported marker");
        case KindInt:
            // Integers of 1, 2, 4, 8 or 16 bytes.
            return low <= 4 && fits(1u << low, 1) ? QString() : QStringLiteral("bad integer");
        case KindReal:
            // Only 4- and 8-byte reals.
            return (low == 2 || low == 3) && fits(1u << low, 1) ? QString() : QStringLiteral("bad real");
        case KindDate:
            return low == 3 && fits(8, 1) ? QString() : QStringLiteral("bad date");
        case KindUid:
            // A UID payload is low + 1 bytes long, which must be 1, 2, 4 or 8.
            return isIntSize(low + 1) && fits(low + 1u, 1) ? QString() : QStringLiteral("bad reference");
        case KindData:
        case KindAscii:
        case KindUtf16: {
            quint64 count = 0;
            // UTF-16 lengths count two-byte units.
            if (!readCount(low, pos, count) || !fits(count, o.kind == KindUtf16 ? 2 : 1))
                return QStringLiteral("length runs past the object area");
            return {};
        }
        case KindArray:
        case KindDict: {
            quint64 count = 0;
            if (!readCount(low, pos, count))
                return QStringLiteral("bad length");
            const quint64 slots = o.kind == KindDict ? 2 : 1;
            // Each entry takes refSize_ bytes per slot, with two slots for a dictionary entry.
            if (count > (tableOffset_ - pos) / refSize_ / slots)
                return QStringLiteral("references run past the object area");
            // Each reference becomes a node wherever it is reached, so no sound file has more.
            if (refs_.size() + count * slots > limits_.maxNodes)
                return QStringLiteral("too many references");
            // The references are appended to refs_, so each container's references form one
            // contiguous run.
            o.firstRef = refs_.size();
            o.refCount = count * slots;
            for (quint64 r = 0; r < o.refCount; ++r) {
                const quint64 ref = readBigEndian(bytes_ + pos + r * refSize_, refSize_);
                // Every reference must name an existing object, so later lookups need no bounds
                // check.
                if (ref >= objectCount_)
                    return QStringLiteral("reference %1 past the object table").arg(ref);
                refs_.push_back(ref);
            }
            return {};
        }
        default:
            return QStringLiteral("unsupported marker 0x%1").arg(marker, 2, 16, QLatin1Char('0'));
        }
    }

    // Counts the nodes and the nesting below `index` as a tree parser would expand them; memoised, so
    // each object is walked once however often it is shared, and the recursion stops at maxDepth.
    QString visit(quint64 index, int depth) {
        // A finished subtree is not walked again, but its height still counts at this depth:
        // reached at depth 5 with height 3, its deepest node lies at depth 7.
        if (state_[index] == Done) {
            if (depth + height_[index] - 1 > limits_.maxDepth)
                return QStringLiteral("nested too deeply");
            return {};
        }
        // Reaching an object that is still open means a cycle back to an ancestor.
        if (state_[index] == Open)
            return QStringLiteral("an object contains itself");
        if (depth > limits_.maxDepth)
            return QStringLiteral("nested too deeply");
        state_[index] = Open;
        const Object& o = objects_[index];
        quint64 nodes = 1;
        int height = 1;
        for (quint64 r = 0; r < o.refCount; ++r) {
            const quint64 child = refs_[o.firstRef + r];
            if (QString why = visit(child, depth + 1); !why.isEmpty())
                return why;
            nodes += nodes_[child];
            height = std::max(height, height_[child] + 1);
            // A shared child's count is added once per reference, so objects that each refer twice
            // to the next double the total at every level and stop here.
            if (nodes > limits_.maxNodes)
                return QStringLiteral("the object graph expands beyond %1 nodes").arg(limits_.maxNodes);
        }
        state_[index] = Done;
        nodes_[index] = nodes;
        height_[index] = height;
        return {};
    }

    // Unseen means not yet reached, Open means on the current path, and Done means counted.
    enum State : uchar { Unseen, Open, Done };

    const uchar* bytes_;
    qsizetype size_;
    BinaryPlistCheck::Limits limits_;
    int offsetSize_ = 0;
    int refSize_ = 0;
    quint64 objectCount_ = 0;
    quint64 topObject_ = 0;
    quint64 tableOffset_ = 0;
    std::vector<Object> objects_;
    std::vector<quint64> refs_;
    std::vector<State> state_;
    std::vector<quint64> nodes_;
    std::vector<int> height_;
};

} // namespace

// An empty string means the data passed every check.
QString BinaryPlistCheck::problem(const QByteArray& data, const Limits& limits) {
    return Walker(data, limits).run();
}
