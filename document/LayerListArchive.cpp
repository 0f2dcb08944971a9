/*
 * Reads and writes the layer list file as a keyed archive. encode takes the root array's slot
 * first, then for each layer its own slot, its id and name strings and its filled object, and
 * fills the array last, so objects are numbered as the Writer's order rules ask. decode opens a
 * Reader and hands it to a Decoder. The Decoder checks that the root is an array of acceptable
 * length, then reads each element: an unsound layer is skipped with a warning, while an unreadable
 * list or a reference back up the graph fails the whole decode. A failure clears the layers
 * already read, so the result is either every sound layer or none.
 */
#include "document/LayerListArchive.h"

#include "document/KeyedArchive.h"
#include "platform/Log.h"
#include "platform/Uuid.h"

#include <QtCore/QSet>

#include <algorithm>

using KeyedArchive::Decoded;
using KeyedArchive::Status;
using KeyedArchive::Uid;

namespace {

// Class chains for setObject, most derived first; every layer shares one class dictionary, and so
// does the array.
const QStringList kLayerClasses{QStringLiteral("WBDrawingLayer"), QStringLiteral("NSObject")};
const QStringList kArrayClasses{QStringLiteral("NSMutableArray"), QStringLiteral("NSArray"),
                                QStringLiteral("NSObject")};

// A value from the file shown in a message: short, and without control characters.
QString quoted(const QString& s) {
    // At most 40 characters are shown, so a 50-character name becomes its first 40 plus "...";
    // unprintable characters become '?', while surrogate halves are kept so characters outside the
    // basic plane survive.
    constexpr qsizetype kShown = 40;
    QString out;
    for (QChar c : s.left(kShown))
        out += (c.isPrint() || c.isSurrogate()) ? c : QChar(u'?');
    if (s.size() > kShown)
        out += QStringLiteral("...");
    return u'"' + out + u'"';
}

const QString kCycle = QStringLiteral("the layer list refers back to itself");

class Decoder {
public:
    Decoder(const KeyedArchive::Reader& reader, LayerListArchive::DecodeResult& result)
        : r_(reader), result_(result) {}

    void run() {
        root_ = r_.root();
        // A nil root means the file has no list at all, which is a failure, not an empty list.
        if (root_.isNil())
            return fail(QStringLiteral("the file holds no layer list"));
        const Decoded<QString> cls = r_.className(root_);
        if (!cls.ok())
            return fail(QStringLiteral("the layer list is %1").arg(cls.problem));
        // Only these two class names are accepted as the list.
        if (cls.value != u"NSMutableArray" && cls.value != u"NSArray")
            return fail(QStringLiteral("the file holds %1, not a layer list").arg(quoted(cls.value)));
        const Decoded<qsizetype> count = r_.arrayCount(root_);
        if (!count.ok())
            return fail(QStringLiteral("the layer list is %1").arg(count.problem));
        const qsizetype n = count.value;
        // A list that is too long is refused whole rather than read in part.
        if (n > LayerListArchive::kMaxLayers)
            return fail(QStringLiteral("the design has %1 layers; at most %2 can be opened")
                            .arg(n)
                            .arg(LayerListArchive::kMaxLayers));
        // ok is set before the elements are read because fail() clears it, and the loop stops at
        // the first fail; a skipped element leaves it true.
        result_.ok = true;
        for (qsizetype i = 0; i < n && result_.ok; ++i)
            readElement(i);
        // A cycle found partway through discards the layers that were already accepted.
        if (!result_.ok)
            result_.layers.clear();
    }

private:
    void fail(const QString& why) {
        result_.ok = false;
        result_.error = why;
        Log::write(QStringLiteral("layers.txt: unreadable: %1").arg(why));
    }

    void warn(const QString& line) {
        result_.warnings.append(line);
        Log::write(QStringLiteral("layers.txt: %1").arg(line));
    }

    void skip(qsizetype i, const QString& why) {
        warn(QStringLiteral("Layer %1 was skipped: %2.").arg(i + 1).arg(why));
    }

    void damaged(qsizetype i, const QString& what, const QString& why, const QString& used) {
        warn(QStringLiteral("Layer %1: %2 is %3; %4 is used.").arg(i + 1).arg(what, why, used));
    }

    // A reference back to the list or the layer holding it: the graph is cyclic, so nothing in it is
    // trusted (a naive reader would never finish).
    bool pointsUp(Uid uid, Uid element) {
        // Only the list itself and the element that holds the reference are checked here.
        if (uid != root_ && uid != element)
            return false;
        fail(kCycle);
        return true;
    }

    void readElement(qsizetype i) {
        // An element that cannot be fetched costs only that layer.
        const Decoded<Uid> element = r_.arrayItem(root_, i);
        if (!element.ok())
            return skip(i, element.problem);
        const Uid e = element.value;
        // An element that is the list itself is a cycle, which fails the whole decode.
        if (e == root_)
            return fail(kCycle);
        if (e.isNil())
            return skip(i, QStringLiteral("it is empty"));
        // The index is recorded before the class is checked, so any second mention of the same
        // object is skipped.
        if (seenObjects_.contains(e.index))
            return skip(i, QStringLiteral("it repeats an earlier layer"));
        seenObjects_.insert(e.index);
        const Decoded<QString> cls = r_.className(e);
        if (!cls.ok())
            return skip(i, QStringLiteral("it is %1").arg(cls.problem));
        if (cls.value != u"WBDrawingLayer")
            return skip(i, QStringLiteral("it is %1, not a layer").arg(quoted(cls.value)));

        auto layer = std::make_shared<WBDrawingLayer>();
        QString problem;
        const std::optional<QString> id = readString(e, "layerID", &problem);
        // readString may have called fail() through pointsUp; in that case the decode is already
        // over.
        if (!result_.ok)
            return;
        // An empty problem means the id was absent or nil, not damaged.
        if (!id)
            return skip(i, problem.isEmpty() ? QStringLiteral("it has no id")
                                             : QStringLiteral("its id is ") + problem);
        if (!Uuid::isUuidString(*id))
            return skip(i, QStringLiteral("its id %1 is not a layer id").arg(quoted(*id)));
        // Ids are compared upper-cased, so two ids that differ only in letter case count as one
        // layer; layerID keeps the case it had in the file.
        if (seenIds_.contains(id->toUpper()))
            return skip(i, QStringLiteral("its id %1 repeats an earlier layer's").arg(quoted(*id)));
        seenIds_.insert(id->toUpper());
        layer->layerID = *id;

        std::optional<QString> name = readString(e, "layerName", &problem);
        if (!result_.ok)
            return;
        // An absent name gives no warning and leaves the name empty.
        if (!problem.isEmpty())
            damaged(i, QStringLiteral("its name"), problem, QStringLiteral("no name"));
        // A NUL inside a name would cut it short in C strings (and in what we write back).
        if (name && name->contains(QChar(0))) {
            name->remove(QChar(0));
            warn(QStringLiteral("Layer %1: its name holds a NUL character, which was left out.").arg(i + 1));
        }
        layer->layerName = name.value_or(QString());

        // Absent keys keep the format's meaning (the platform's decoder answers NO and 0).
        const Decoded<bool> visible = r_.boolForKey(e, "visible");
        // Ok uses the stored value, Missing gives false (the format's NO), and Invalid gives true,
        // a new layer's value.
        layer->visible = visible.status == Status::Ok ? visible.value : visible.status == Status::Invalid;
        if (visible.status == Status::Invalid)
            damaged(i, QStringLiteral("its visibility"), visible.problem, QStringLiteral("visible"));

        const Decoded<qint32> transparency = r_.int32ForKey(e, "transparency");
        if (transparency.status == Status::Invalid)
            damaged(i, QStringLiteral("its transparency"), transparency.problem, QStringLiteral("0"));
        // Missing and Invalid both carry 0, which needs no clamping, so a damaged value warns only
        // once; 150 becomes 100 with a warning.
        layer->transparency = std::clamp(transparency.value, 0, 100);
        if (layer->transparency != transparency.value)
            warn(QStringLiteral("Layer %1: its transparency %2 was brought to %3.")
                     .arg(i + 1)
                     .arg(transparency.value)
                     .arg(layer->transparency));

        result_.layers.push_back(std::move(layer));
    }

    // The string object under `key`: nullopt when absent or nil (problem empty) or unreadable
    // (problem says why).
    std::optional<QString> readString(Uid e, const char* key, QString* problem) {
        // Cleared first, so an absent key leaves the caller's problem empty even after an earlier
        // read.
        problem->clear();
        const Decoded<Uid> ref = r_.uidForKey(e, key);
        // A reference to the list or to this element fails the whole decode; the caller sees this
        // through result_.ok.
        if (ref.status == Status::Ok && pointsUp(ref.value, e))
            return std::nullopt;
        // failed(ref) passes on whether the reference was Missing or Invalid, so a damaged
        // reference reports its own problem.
        const Decoded<QString> s = ref.ok() ? r_.string(ref.value) : Decoded<QString>::failed(ref);
        if (s.status == Status::Invalid)
            *problem = s.problem;
        return s.ok() ? std::optional<QString>(s.value) : std::nullopt;
    }

    const KeyedArchive::Reader& r_;
    LayerListArchive::DecodeResult& result_;
    Uid root_;
    QSet<quint64> seenObjects_;
    QSet<QString> seenIds_;
};

} // namespace

QByteArray LayerListArchive::encode(const WBDrawingLayerList& layers) {
    KeyedArchive::Writer w;
    // The array takes its slot before any layer, as the Writer's order rule requires.
    const Uid root = w.reserve();
    std::vector<Uid> items;
    items.reserve(layers.size());
    for (const auto& layer : layers) {
        // Null layer pointers are left out of the file.
        if (!layer)
            continue;
        // The layer's slot is reserved before its strings, so the layer's index comes before those
        // of its id and name.
        const Uid slot = w.reserve();
        const Uid id = w.string(layer->layerID);
        const Uid name = w.string(layer->layerName);
        // Keys in the order the platform's archiver happened to write them; readers take any order.
        w.setObject(slot, kLayerClasses,
                    {{QStringLiteral("layerID"), id},
                     {QStringLiteral("transparency"), qint32(layer->transparency)},
                     {QStringLiteral("layerName"), name},
                     {QStringLiteral("visible"), layer->visible}});
        items.push_back(slot);
    }
    // The array is filled last, once every element's slot is known.
    w.setObject(root, kArrayClasses, {{QStringLiteral("NS.objects"), std::move(items)}});
    return w.finish(root);
}

LayerListArchive::DecodeResult LayerListArchive::decode(const QByteArray& data) {
    DecodeResult result;
    KeyedArchive::Reader reader;
    // ok stays false; the Reader's error becomes the result's error.
    if (!reader.open(data)) {
        result.error = reader.error();
        Log::write(QStringLiteral("layers.txt: unreadable: %1").arg(result.error));
        return result;
    }
    Decoder(reader, result).run();
    return result;
}
