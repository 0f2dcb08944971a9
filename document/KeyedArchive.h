#pragma once
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <memory>
#include <variant>
#include <vector>

// Object graphs in the platform's keyed-archive layout: a binary property list
// {"$archiver": "NSKeyedArchiver", "$version": 100000, "$top": {"root": UID}, "$objects": [...]}
// whose "$objects" array holds every object once. Objects refer to each other by index (a UID);
// index 0 is the string "$null" and stands for nil. A keyed object is a dictionary of its values
// plus "$class", a UID of a shared class dictionary {"$classname", "$classes"}.
namespace KeyedArchive {

struct Uid {
    quint64 index = 0;
    bool isNil() const { return index == 0; }
    friend bool operator==(Uid, Uid) = default;
};

// A value stored under a key: a reference, a boolean, a 32-bit integer, or an array's elements.
using Value = std::variant<Uid, bool, qint32, std::vector<Uid>>;

struct Field {
    QString key;
    Value value;
};

// Builds an archive in the order the platform's archiver numbers objects: an object takes its slot
// before the objects it refers to, and its class dictionary is numbered after them.
class Writer {
public:
    Writer();
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // The next slot of "$objects", filled later by setObject.
    Uid reserve();
    // A string object; equal strings share one slot.
    Uid string(const QString& s);
    // Fills a reserved slot with a keyed object of the class chain `classes` (most derived first).
    // Objects with the same chain share one class dictionary.
    void setObject(Uid slot, const QStringList& classes, const std::vector<Field>& fields);
    // The archive's bytes, with `root` as its root object.
    QByteArray finish(Uid root);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The result of reading one value: missing is not an error (the format gives absent keys a meaning),
// invalid carries why.
enum class Status { Missing, Ok, Invalid };

template <class T> struct Decoded {
    Status status = Status::Missing;
    T value{};
    QString problem;

    bool ok() const { return status == Status::Ok; }
    static Decoded missing() { return {}; }
    static Decoded of(T v) { return {Status::Ok, std::move(v), {}}; }
    static Decoded invalid(QString why) { return {Status::Invalid, T{}, std::move(why)}; }
    // The same absence or fault as `other`, which was not ok.
    template <class U> static Decoded failed(const Decoded<U>& other) {
        return {other.status, T{}, other.problem};
    }
};

// Reads an archive with every reference, type and size checked; nothing in the data can make it
// crash, loop or allocate beyond a small multiple of the data's size.
class Reader {
public:
    Reader();
    ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // False, with error() saying why, when the data is not a sound keyed archive.
    bool open(const QByteArray& data);
    QString error() const;

    // The root object named by "$top"; it is in range, but may be nil.
    Uid root() const;
    bool contains(Uid uid) const;

    // The "$classname" of the keyed object at `uid`.
    Decoded<QString> className(Uid uid) const;
    // The string at `uid`: a plain string or an NSString object ({"NS.string": ...}). Nil is Missing.
    Decoded<QString> string(Uid uid) const;
    // The elements ("NS.objects") of the array object at `uid`.
    Decoded<qsizetype> arrayCount(Uid uid) const;
    Decoded<Uid> arrayItem(Uid uid, qsizetype index) const;

    // Values under `key` of the keyed object at `uid`, as the platform's decoder reads them:
    // integers of any width and integral reals count as integers, 0 and 1 as booleans.
    Decoded<Uid> uidForKey(Uid uid, const char* key) const;
    Decoded<bool> boolForKey(Uid uid, const char* key) const;
    Decoded<qint32> int32ForKey(Uid uid, const char* key) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace KeyedArchive
