/*
 * Writes and reads keyed archives (NSKeyedArchiver layout) as binary property lists through
 * libplist. Writer builds an object table whose slot 0 is "$null", shares equal strings and class
 * chains, and lets callers reserve a slot before filling it so objects can refer forward; finish()
 * wraps the table with "$archiver", "$version" and "$top" and serialises it. Reader vets the raw
 * bytes, parses them, checks that envelope and flattens the table. It then answers typed questions
 * about single objects with Decoded values that tell found, missing and invalid apart, caching
 * class names, strings and the last array walked.
 */
#include "document/KeyedArchive.h"

#include "document/BinaryPlistCheck.h"

#include <QtCore/QHash>
#include <plist/plist.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

using namespace KeyedArchive;

namespace {

// Written by finish() and the only "$version" open() accepts.
constexpr quint64 kArchiveVersion = 100000;
const char* const kNull = "$null";

using PlistPtr = std::unique_ptr<void, decltype(&plist_free)>;

// libplist takes C strings, so a NUL inside a string would cut it short; names never need one.
QByteArray utf8WithoutNul(const QString& s) {
    QByteArray bytes = s.toUtf8();
    // Every NUL byte is removed, so "a\0b" is stored as "ab".
    bytes.replace('\0', QByteArray());
    return bytes;
}

// Read with its stored length: the library's copying getter asserts (and so aborts the program)
// when a string holds a NUL character, as a damaged or hostile file's may.
QString stringValue(plist_t node) {
    uint64_t length = 0;
    const char* value = plist_get_string_ptr(node, &length);
    // A length beyond what a QString can hold reads as the empty string instead of being
    // truncated.
    if (!value || length > uint64_t(std::numeric_limits<qsizetype>::max()))
        return {};
    return QString::fromUtf8(value, qsizetype(length));
}

bool isString(plist_t node, const char* text) {
    return node && plist_get_node_type(node) == PLIST_STRING && plist_string_val_compare(node, text) == 0;
}

std::vector<plist_t> arrayElements(plist_t array) {
    // Walked once with an iterator rather than indexed item by item.
    std::vector<plist_t> items;
    items.reserve(plist_array_get_size(array));
    plist_array_iter it = nullptr;
    plist_array_new_iter(array, &it);
    for (plist_t item = nullptr;;) {
        plist_array_next_item(array, it, &item);
        if (!item)
            break;
        items.push_back(item);
    }
    std::free(it);
    return items;
}

// Integers are stored in 1, 2, 4 or 8 bytes (8-byte ones signed); some writers use reals.
std::optional<qint64> integralValue(plist_t node) {
    if (!node)
        return std::nullopt;
    // An 8-byte value above the qint64 range wraps to negative here, so stored 0xFFFFFFFFFFFFFFFF
    // reads back as -1.
    if (plist_get_node_type(node) == PLIST_UINT) {
        uint64_t v = 0;
        plist_get_uint_val(node, &v);
        return qint64(v);
    }
    if (plist_get_node_type(node) == PLIST_REAL) {
        double v = 0;
        plist_get_real_val(node, &v);
        // Only finite whole reals just inside qint64's range (about ±9.22e18) are cast, so the
        // cast cannot overflow: 3.0 gives 3, while 3.5, NaN and infinity give nothing.
        if (std::isfinite(v) && std::trunc(v) == v && v >= -9.2e18 && v <= 9.2e18)
            return qint64(v);
    }
    return std::nullopt;
}

// Names a node's kind for problem messages, as in "an integer where a reference belongs".
QString typeName(plist_t node) {
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN:
        return QStringLiteral("a boolean");
    case PLIST_UINT:
        return QStringLiteral("an integer");
    case PLIST_REAL:
        return QStringLiteral("a real number");
    case PLIST_STRING:
    case PLIST_KEY:
        return QStringLiteral("a string");
    case PLIST_ARRAY:
        return QStringLiteral("an array");
    case PLIST_DICT:
        return QStringLiteral("an object");
    case PLIST_DATE:
        return QStringLiteral("a date");
    case PLIST_DATA:
        return QStringLiteral("data");
    case PLIST_UID:
        return QStringLiteral("a reference");
    default:
        return QStringLiteral("unknown");
    }
}

// libplist sizes the offset table to the file, 3 bytes for files between 64 KiB and 16 MiB; some
// readers take only 1, 2, 4 or 8, so such a table is widened to 4 bytes.
QByteArray withStandardOffsetSize(const QByteArray& bplist) {
    constexpr qsizetype kTrailer = 32;
    // Anything shorter than the 8-byte header plus the trailer is returned as it is.
    if (bplist.size() < 8 + kTrailer)
        return bplist;
    const auto* t = reinterpret_cast<const uchar*>(bplist.constData()) + bplist.size() - kTrailer;
    // Trailer byte 6 is the width of each offset-table entry; bytes 8 to 15 hold the object count
    // and 24 to 31 the table's start.
    const int size = t[6];
    // Widths 1, 2, 4 and 8 already suit every reader and are kept.
    if (size != 3 && size != 5 && size != 6 && size != 7)
        return bplist;
    const auto readBigEndian = [](const uchar* p, int n) {
        quint64 v = 0;
        for (int i = 0; i < n; ++i)
            v = (v << 8) | p[i];
        return v;
    };
    const quint64 count = readBigEndian(t + 8, 8);
    const quint64 table = readBigEndian(t + 24, 8);
    // 3 widens to 4 and 5 to 7 widen to 8; a 3-byte entry 01 23 45 becomes 00 01 23 45.
    const int wider = size < 4 ? 4 : 8;
    // The bytes before the table stay unchanged, so every object offset and the trailer's
    // table-start field remain correct; only the entries and trailer byte 6 change.
    QByteArray out = bplist.left(qsizetype(table));
    out.reserve(out.size() + qsizetype(count) * wider + kTrailer);
    const auto* entries = reinterpret_cast<const uchar*>(bplist.constData()) + table;
    for (quint64 i = 0; i < count; ++i) {
        const quint64 offset = readBigEndian(entries + i * size, size);
        for (int b = wider - 1; b >= 0; --b)
            out.append(char((offset >> (8 * b)) & 0xFF));
    }
    QByteArray trailer = bplist.right(kTrailer);
    trailer[6] = char(wider);
    return out + trailer;
}

} // namespace

// ---- Writer ----

struct Writer::Impl {
    // A null entry is a reserved slot not yet filled.
    std::vector<plist_t> objects; // owned until finish() hands them to the archive
    QHash<QString, quint64> strings;
    // Two chains with the same names in the same order share one class object.
    QHash<QString, quint64> classes; // keyed by the chain joined with '\n'

    ~Impl() {
        for (plist_t o : objects)
            plist_free(o);
    }

    Uid add(plist_t node) {
        objects.push_back(node);
        // Uids are table indexes; slot 0 is taken by "$null" in the constructor, so the first
        // added object is 1.
        return Uid{objects.size() - 1};
    }

    // The first request for a chain adds a dict with the whole chain under "$classes" and its
    // first name under "$classname"; later requests reuse that index.
    Uid classFor(const QStringList& chain) {
        const QString key = chain.join(QLatin1Char('\n'));
        if (auto it = classes.constFind(key); it != classes.constEnd())
            return Uid{*it};
        plist_t names = plist_new_array();
        for (const QString& name : chain)
            plist_array_append_item(names, plist_new_string(utf8WithoutNul(name).constData()));
        plist_t dict = plist_new_dict();
        plist_dict_set_item(dict, "$classes", names);
        plist_dict_set_item(dict, "$classname", plist_new_string(utf8WithoutNul(chain.value(0)).constData()));
        const Uid uid = add(dict);
        classes.insert(key, uid.index);
        return uid;
    }

    static plist_t node(const Value& value) {
        if (const Uid* uid = std::get_if<Uid>(&value))
            return plist_new_uid(uid->index);
        if (const bool* b = std::get_if<bool>(&value))
            return plist_new_bool(*b);
        if (const qint32* i = std::get_if<qint32>(&value))
            return plist_new_uint(quint64(qint64(*i))); // negative values become 8-byte two's complement
        // The remaining alternative, a list of references, becomes a plain array of UIDs.
        plist_t array = plist_new_array();
        for (Uid uid : std::get<std::vector<Uid>>(value))
            plist_array_append_item(array, plist_new_uid(uid.index));
        return array;
    }
};

Writer::Writer() : d(std::make_unique<Impl>()) {
    // Slot 0 is the nil reference, and Reader::open refuses a table that does not start with it.
    d->add(plist_new_string(kNull));
}

Writer::~Writer() = default;

Uid Writer::reserve() {
    // Lets an object be referred to before its fields are known, as when two objects point at each
    // other; setObject must fill it before finish().
    return d->add(nullptr);
}

Uid Writer::string(const QString& s) {
    const QByteArray utf8 = utf8WithoutNul(s);
    // Keyed by the stripped text, so "a\0b" and "ab" share one object.
    const QString key = QString::fromUtf8(utf8);
    if (auto it = d->strings.constFind(key); it != d->strings.constEnd())
        return Uid{*it};
    const Uid uid = d->add(plist_new_string(utf8.constData()));
    d->strings.insert(key, uid.index);
    return uid;
}

void Writer::setObject(Uid slot, const QStringList& classes, const std::vector<Field>& fields) {
    Q_ASSERT(slot.index < d->objects.size() && !d->objects[slot.index]);
    // Without assertions, a slot out of range or already filled is left as it was.
    if (slot.index >= d->objects.size() || d->objects[slot.index])
        return;
    // The platform's archiver numbers the class after the object's content; "$class" leads the keys.
    const Uid cls = d->classFor(classes);
    plist_t dict = plist_new_dict();
    plist_dict_set_item(dict, "$class", plist_new_uid(cls.index));
    for (const Field& f : fields)
        plist_dict_set_item(dict, utf8WithoutNul(f.key).constData(), Impl::node(f.value));
    d->objects[slot.index] = dict;
}

QByteArray Writer::finish(Uid root) {
    plist_t objects = plist_new_array();
    // The array takes ownership; nulling each entry keeps ~Impl from freeing it again, and an
    // unfilled slot is written as "$null".
    for (plist_t& o : d->objects) {
        Q_ASSERT(o); // every reserved slot must have been filled
        plist_array_append_item(objects, o ? o : plist_new_string(kNull));
        o = nullptr;
    }
    // The tables are emptied, so the writer holds nothing afterwards and the Uids it handed out no
    // longer name anything in it.
    d->objects.clear();
    d->strings.clear();
    d->classes.clear();

    // top owns the whole tree once objects and topRef are set in it, and frees it at the end of
    // this scope.
    PlistPtr top(plist_new_dict(), plist_free);
    plist_t topRef = plist_new_dict();
    plist_dict_set_item(topRef, "root", plist_new_uid(root.index));
    plist_dict_set_item(top.get(), "$objects", objects);
    plist_dict_set_item(top.get(), "$archiver", plist_new_string("NSKeyedArchiver"));
    plist_dict_set_item(top.get(), "$version", plist_new_uint(kArchiveVersion));
    plist_dict_set_item(top.get(), "$top", topRef);

    char* bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(top.get(), &bytes, &length);
    const QByteArray out(bytes, qsizetype(length));
    plist_to_bin_free(bytes);
    // Readers that take only 1, 2, 4 or 8-byte offsets can open the result.
    return withStandardOffsetSize(out);
}

// ---- Reader ----

struct Reader::Impl {
    PlistPtr plist{nullptr, plist_free};
    std::vector<plist_t> objects;
    Uid root;
    QString error;
    // Shared class and string objects are looked up once each, however many objects refer to them.
    mutable QHash<quint64, Decoded<QString>> classNames;
    mutable QHash<quint64, Decoded<QString>> strings;
    // A one-entry cache: a loop calling arrayCount and arrayItem on the same array flattens it
    // once, while alternating between two arrays rebuilds it on every call.
    mutable plist_t cachedArray = nullptr;
    mutable std::vector<plist_t> cachedItems;

    plist_t object(Uid uid) const { return uid.index < objects.size() ? objects[uid.index] : nullptr; }

    plist_t keyedObject(Uid uid) const {
        plist_t o = object(uid);
        return o && plist_get_node_type(o) == PLIST_DICT ? o : nullptr;
    }

    // Emptying the table and the parse tree leaves the reader answering nothing: contains() is
    // false and every reference reads past the end.
    bool fail(const QString& why) {
        error = why;
        objects.clear();
        plist.reset();
        return false;
    }

    Decoded<Uid> reference(plist_t node) const {
        if (plist_get_node_type(node) != PLIST_UID)
            return Decoded<Uid>::invalid(QStringLiteral("%1 where a reference belongs").arg(typeName(node)));
        uint64_t index = 0;
        plist_get_uid_val(node, &index);
        // Any index at or beyond the table size is refused, so later lookups by Uid stay inside
        // objects.
        if (index >= objects.size())
            return Decoded<Uid>::invalid(QStringLiteral("a reference past the end of the archive"));
        return Decoded<Uid>::of(Uid{index});
    }

    Decoded<QString> readClassName(Uid uid) const {
        plist_t o = keyedObject(uid);
        if (!o)
            return Decoded<QString>::invalid(QStringLiteral("not an object"));
        plist_t ref = plist_dict_get_item(o, "$class");
        if (!ref)
            return Decoded<QString>::invalid(QStringLiteral("an object without a class"));
        const Decoded<Uid> cls = reference(ref);
        if (!cls.ok())
            return Decoded<QString>::invalid(cls.problem);
        // Many objects share one class entry, so its name is read once per class index, whether it
        // decodes or not.
        if (auto it = classNames.constFind(cls.value.index); it != classNames.constEnd())
            return *it;
        Decoded<QString> result = Decoded<QString>::invalid(QStringLiteral("a damaged class entry"));
        if (plist_t c = keyedObject(cls.value)) {
            plist_t name = plist_dict_get_item(c, "$classname");
            if (name && plist_get_node_type(name) == PLIST_STRING)
                result = Decoded<QString>::of(stringValue(name));
        }
        classNames.insert(cls.value.index, result);
        return result;
    }

    Decoded<QString> readString(Uid uid) const {
        // A nil reference is reported as missing, not as a damaged value.
        if (uid.isNil())
            return Decoded<QString>::missing();
        plist_t o = object(uid);
        if (!o)
            return Decoded<QString>::invalid(QStringLiteral("a reference past the end of the archive"));
        if (plist_get_node_type(o) == PLIST_STRING)
            return Decoded<QString>::of(stringValue(o));
        // A string may also be wrapped in an NSString or NSMutableString object under "NS.string".
        if (plist_get_node_type(o) == PLIST_DICT) {
            const Decoded<QString> cls = readClassName(uid);
            plist_t s = plist_dict_get_item(o, "NS.string");
            if (cls.ok() && (cls.value == u"NSString" || cls.value == u"NSMutableString") && s &&
                plist_get_node_type(s) == PLIST_STRING)
                return Decoded<QString>::of(stringValue(s));
        }
        return Decoded<QString>::invalid(QStringLiteral("%1, not a string").arg(typeName(o)));
    }

    const std::vector<plist_t>* arrayItems(Uid uid, QString* problem) const {
        plist_t o = keyedObject(uid);
        plist_t items = o ? plist_dict_get_item(o, "NS.objects") : nullptr;
        if (!items || plist_get_node_type(items) != PLIST_ARRAY) {
            *problem = o ? QStringLiteral("an array without elements") : QStringLiteral("not an object");
            return nullptr;
        }
        if (items != cachedArray) {
            cachedItems = arrayElements(items);
            cachedArray = items;
        }
        // Points into the cache and stays valid until arrayItems is next asked about another
        // array.
        return &cachedItems;
    }

    Decoded<plist_t> valueForKey(Uid uid, const char* key) const {
        plist_t o = keyedObject(uid);
        if (!o)
            return Decoded<plist_t>::invalid(QStringLiteral("not an object"));
        plist_t v = plist_dict_get_item(o, key);
        // An absent key is missing, distinct from a present value of the wrong kind.
        return v ? Decoded<plist_t>::of(v) : Decoded<plist_t>::missing();
    }
};

Reader::Reader() : d(std::make_unique<Impl>()) {}

Reader::~Reader() = default;

bool Reader::open(const QByteArray& data) {
    // A fresh Impl drops the previous archive and its caches, so one Reader can open several
    // archives in turn.
    d = std::make_unique<Impl>();
    // The raw bytes are vetted before libplist parses them, and any problem found is the error
    // reported.
    if (const QString why = BinaryPlistCheck::problem(data); !why.isEmpty())
        return d->fail(why);
    plist_t parsed = nullptr;
    plist_from_bin(data.constData(), uint32_t(data.size()), &parsed);
    d->plist.reset(parsed);
    plist_t top = d->plist.get();
    if (!top)
        return d->fail(QStringLiteral("the property list could not be parsed"));
    if (plist_get_node_type(top) != PLIST_DICT ||
        !isString(plist_dict_get_item(top, "$archiver"), "NSKeyedArchiver"))
        return d->fail(QStringLiteral("not a keyed archive"));
    const std::optional<qint64> version = integralValue(plist_dict_get_item(top, "$version"));
    // Only exactly 100000 passes; a real 100000.0 is accepted too, through integralValue.
    if (!version || quint64(*version) != kArchiveVersion)
        return d->fail(QStringLiteral("unsupported archive version"));
    plist_t objects = plist_dict_get_item(top, "$objects");
    if (!objects || plist_get_node_type(objects) != PLIST_ARRAY)
        return d->fail(QStringLiteral("the archive has no object table"));
    // The object count is bounded before the table is flattened into a vector.
    if (plist_array_get_size(objects) > BinaryPlistCheck::Limits{}.maxObjects)
        return d->fail(QStringLiteral("the archive holds too many objects"));
    d->objects = arrayElements(objects);
    // The table must start with "$null", the slot nil references name.
    if (d->objects.empty() || !isString(d->objects.front(), kNull))
        return d->fail(QStringLiteral("the object table does not start with \"$null\""));
    plist_t topRefs = plist_dict_get_item(top, "$top");
    plist_t rootRef = topRefs && plist_get_node_type(topRefs) == PLIST_DICT
                          ? plist_dict_get_item(topRefs, "root")
                          : nullptr;
    if (!rootRef)
        return d->fail(QStringLiteral("the archive has no root object"));
    const Decoded<Uid> root = d->reference(rootRef);
    if (!root.ok())
        return d->fail(QStringLiteral("root object: %1").arg(root.problem));
    // Only the root reference's range is checked here; its object is decoded when asked for.
    d->root = root.value;
    return true;
}

QString Reader::error() const {
    return d->error;
}

Uid Reader::root() const {
    return d->root;
}

bool Reader::contains(Uid uid) const {
    return uid.index < d->objects.size();
}

Decoded<QString> Reader::className(Uid uid) const {
    return d->readClassName(uid);
}

Decoded<QString> Reader::string(Uid uid) const {
    // Each index is decoded once, the result cached whatever it is.
    if (auto it = d->strings.constFind(uid.index); it != d->strings.constEnd())
        return *it;
    const Decoded<QString> s = d->readString(uid);
    d->strings.insert(uid.index, s);
    return s;
}

Decoded<qsizetype> Reader::arrayCount(Uid uid) const {
    QString problem;
    const std::vector<plist_t>* items = d->arrayItems(uid, &problem);
    return items ? Decoded<qsizetype>::of(qsizetype(items->size())) : Decoded<qsizetype>::invalid(problem);
}

Decoded<Uid> Reader::arrayItem(Uid uid, qsizetype index) const {
    QString problem;
    const std::vector<plist_t>* items = d->arrayItems(uid, &problem);
    if (!items)
        return Decoded<Uid>::invalid(problem);
    // An index outside the array is missing rather than invalid, while a present element that is
    // not a reference is invalid.
    if (index < 0 || size_t(index) >= items->size())
        return Decoded<Uid>::missing();
    return d->reference((*items)[size_t(index)]);
}

Decoded<Uid> Reader::uidForKey(Uid uid, const char* key) const {
    const Decoded<plist_t> v = d->valueForKey(uid, key);
    // failed(v) carries the missing or invalid state, and its problem, into the new type.
    return v.ok() ? d->reference(v.value) : Decoded<Uid>::failed(v);
}

Decoded<bool> Reader::boolForKey(Uid uid, const char* key) const {
    const Decoded<plist_t> v = d->valueForKey(uid, key);
    if (!v.ok())
        return Decoded<bool>::failed(v);
    if (plist_get_node_type(v.value) == PLIST_BOOLEAN) {
        uint8_t b = 0;
        plist_get_bool_val(v.value, &b);
        return Decoded<bool>::of(b != 0);
    }
    // Integers 0 and 1 also count as booleans; 2 is invalid.
    if (const std::optional<qint64> i = integralValue(v.value); i && (*i == 0 || *i == 1))
        return Decoded<bool>::of(*i == 1);
    return Decoded<bool>::invalid(QStringLiteral("%1, not a boolean").arg(typeName(v.value)));
}

Decoded<qint32> Reader::int32ForKey(Uid uid, const char* key) const {
    const Decoded<plist_t> v = d->valueForKey(uid, key);
    if (!v.ok())
        return Decoded<qint32>::failed(v);
    const std::optional<qint64> i = integralValue(v.value);
    if (!i)
        return Decoded<qint32>::invalid(QStringLiteral("%1, not an integer").arg(typeName(v.value)));
    // Values outside 32 bits are refused rather than truncated: 3000000000 is reported as not
    // fitting.
    if (*i < std::numeric_limits<qint32>::min() || *i > std::numeric_limits<qint32>::max())
        return Decoded<qint32>::invalid(QStringLiteral("%1 does not fit in 32 bits").arg(*i));
    return Decoded<qint32>::of(qint32(*i));
}
