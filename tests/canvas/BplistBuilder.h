/*
 * Builds binary property lists from a tree of Node values: Writer::add turns every node into its
 * own object, in the order visited, with references kept as object indices, and build lays the
 * objects out after the header, then writes the offset table and the trailer. The keyed-archive
 * helpers put together archive dictionaries, and find, set and remove edit a Dict node in place,
 * so tests can start from a valid archive and change one field. Integer and UID widths are set per
 * value, which lets tests make unusual encodings.
 */
#pragma once
// Writes binary property lists by hand, with full control over integer widths, references and
// object order, so tests can make inputs no ordinary writer would produce.
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <cstring>
#include <utility>
#include <variant>
#include <vector>

namespace bp {

struct Int {
    qint64 v;
    // Any width other than 1, 2 or 4 is written with the 8-byte marker but only that many bytes,
    // since log2Width maps it to 3.
    int width = 1; // 1, 2, 4 or 8 bytes
};
struct Real {
    double v;
};
struct Uid {
    quint64 v;
    int width = 1;
};
struct Str {
    QString v;
};
struct Node;
using Array = std::vector<Node>;
using Dict = std::vector<std::pair<QString, Node>>;
struct Node {
    std::variant<bool, Int, Real, Uid, Str, Array, Dict> v;
    // The constructors are implicit so trees can be written as literals; the const char* overload
    // matters because a string literal would otherwise convert to bool before QString.
    Node(bool b) : v(b) {}
    Node(Int i) : v(i) {}
    Node(Real r) : v(r) {}
    Node(Uid u) : v(u) {}
    Node(const char* s) : v(Str{QString::fromUtf8(s)}) {}
    Node(QString s) : v(Str{std::move(s)}) {}
    Node(Array a) : v(std::move(a)) {}
    Node(Dict d) : v(std::move(d)) {}
};

inline QByteArray bigEndian(quint64 v, int width) {
    QByteArray out(width, '\0');
    // Fills from the last byte backward, so the most significant byte comes first; 0x0102 at width
    // 2 gives bytes 01 02, and higher bits that do not fit are dropped.
    for (int i = width - 1; i >= 0; --i, v >>= 8)
        out[i] = char(v & 0xFF);
    return out;
}

inline int log2Width(int width) {
    return width == 1 ? 0 : width == 2 ? 1 : width == 4 ? 2 : 3;
}

// Object marker with a length: in the low nibble, or as an integer object after it.
inline QByteArray countHead(uchar kind, quint64 count) {
    // Counts below 15 fit in the marker's low nibble; longer ones set the nibble to 0xF and follow
    // it with the count as an 8-byte integer object.
    if (count < 15)
        return QByteArray(1, char((kind << 4) | count));
    return QByteArray(1, char((kind << 4) | 0xF)) + char(0x13) + bigEndian(count, 8);
}

class Writer {
public:
    // An object of raw bytes followed by references to other objects.
    int add(QByteArray head, std::vector<int> refs = {}) {
        objects_.push_back({std::move(head), std::move(refs)});
        // The returned index is the object's number, the value that references to it carry.
        return int(objects_.size()) - 1;
    }

    // A value tree, every node an object of its own (nothing shared).
    int add(const Node& n) {
        if (const bool* b = std::get_if<bool>(&n.v))
            return add(QByteArray(1, char(*b ? 0x09 : 0x08)));
        if (const Int* i = std::get_if<Int>(&n.v))
            return add(char(0x10 | log2Width(i->width)) + bigEndian(quint64(i->v), i->width));
        if (const Real* r = std::get_if<Real>(&n.v)) {
            quint64 bits;
            // memcpy copies the double's bit pattern into an integer, which is then written
            // big-endian like any other 8 bytes.
            std::memcpy(&bits, &r->v, 8);
            return add(char(0x23) + bigEndian(bits, 8));
        }
        if (const Uid* u = std::get_if<Uid>(&n.v))
            return add(char(0x80 | (u->width - 1)) + bigEndian(u->v, u->width));
        if (const Str* s = std::get_if<Str>(&n.v))
            return addString(s->v);
        if (const Array* a = std::get_if<Array>(&n.v)) {
            // The container is added before its items so it gets the lower index; its references
            // are filled in once the items have numbers.
            const int at = add(countHead(0xA, a->size()));
            std::vector<int> refs;
            for (const Node& item : *a)
                refs.push_back(add(item));
            objects_[at].refs = refs;
            return at;
        }
        const Dict& d = std::get<Dict>(n.v);
        const int at = add(countHead(0xD, d.size()));
        std::vector<int> keys, values;
        for (const auto& [k, v] : d) {
            keys.push_back(addString(k));
            values.push_back(add(v));
        }
        // Dictionary references list every key first and then every value, in the same order.
        keys.insert(keys.end(), values.begin(), values.end());
        objects_[at].refs = keys;
        return at;
    }

    int addString(const QString& s) {
        bool ascii = true;
        // Text that is all ASCII is stored one byte per character; anything else is stored as
        // big-endian UTF-16 code units, and the count is in units, not bytes.
        for (QChar c : s)
            ascii = ascii && c.unicode() < 0x80;
        if (ascii)
            return add(countHead(0x5, s.size()) + s.toLatin1());
        QByteArray utf16;
        for (QChar c : s)
            utf16 += bigEndian(c.unicode(), 2);
        return add(countHead(0x6, s.size()) + utf16);
    }

    QByteArray build(int top) const {
        // References are 2 bytes while the indices fit, up to 65535 objects, and 4 bytes beyond
        // that.
        const int refSize = objects_.size() < 0x10000 ? 2 : 4;
        QByteArray out = "bplist00";
        std::vector<quint64> offsets;
        for (const Object& o : objects_) {
            // The first object starts at offset 8, just after the 8-byte header.
            offsets.push_back(out.size());
            out += o.head;
            for (int r : o.refs)
                out += bigEndian(quint64(r), refSize);
        }
        const quint64 table = out.size();
        for (quint64 off : offsets)
            out += bigEndian(off, 4);
        // The trailer holds six zero bytes, the offset width (always 4 here), the reference width,
        // and then the object count, the top object and the offset table's position, 8 bytes each.
        out += QByteArray(6, '\0') + char(4) + char(refSize);
        out += bigEndian(objects_.size(), 8) + bigEndian(quint64(top), 8) + bigEndian(table, 8);
        return out;
    }

private:
    struct Object {
        QByteArray head;
        std::vector<int> refs;
    };
    std::vector<Object> objects_;
};

inline QByteArray serialize(const Node& top) {
    Writer w;
    return w.build(w.add(top));
}

// ---- keyed-archive pieces ----

inline Node keyedArchive(Array objects, Node root = Uid{1}) {
    // The default root, UID 1, points at the second entry of $objects.
    return Dict{{"$archiver", "NSKeyedArchiver"},
                {"$version", Int{100000, 4}},
                {"$top", Dict{{"root", std::move(root)}}},
                {"$objects", std::move(objects)}};
}

inline Node classDict(const QStringList& chain) {
    Array names;
    for (const QString& c : chain)
        names.push_back(c);
    // The class name is the first entry of the chain; an empty chain gives an empty name.
    return Dict{{"$classname", chain.value(0)}, {"$classes", std::move(names)}};
}

inline Node* find(Node& dict, const QString& key) {
    // A node that is not a Dict makes std::get throw bad_variant_access.
    for (auto& [k, v] : std::get<Dict>(dict.v))
        if (k == key)
            return &v;
    return nullptr;
}

inline void set(Node& dict, const QString& key, Node value) {
    // Only the first matching key is replaced; a missing key is added at the end, which changes
    // where it falls in the written order.
    if (Node* v = find(dict, key))
        *v = std::move(value);
    else
        std::get<Dict>(dict.v).emplace_back(key, std::move(value));
}

inline void remove(Node& dict, const QString& key) {
    auto& d = std::get<Dict>(dict.v);
    // Every entry with the key is removed, including duplicates.
    std::erase_if(d, [&](const auto& kv) { return kv.first == key; });
}

} // namespace bp
