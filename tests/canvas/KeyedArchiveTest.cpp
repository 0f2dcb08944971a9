/*
 * Tests the layer-list archive reader and writer from four sides: fixtures written by other
 * implementations must decode to their JSON, our encoding must match the reference archive object
 * for object once both pass through libplist, round trips must agree with an independent Python
 * decoder, and damaged input must be refused whole or lose only the bad layer. Hand-made cases
 * start from standardArchive as a bp::Node tree, get one edit, are serialized and then decoded.
 * summary turns the result into a short string, so each case states its expected layers in one
 * literal. Each case also states the text a warning must contain, or that there must be no
 * warning.
 */
#include "document/KeyedArchive.h"
#include "document/LayerListArchive.h"
#include "platform/Log.h"
#include "platform/Uuid.h"
#include "tests/canvas/BplistBuilder.h"
#include "tests/canvas/KeyedArchiveFixtures.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>
#include <plist/plist.h>

#include <functional>

namespace {

using LayerListArchive::decode;
using LayerListArchive::encode;

// "name[ hidden] transparency" per layer, top first.
QString summary(const WBDrawingLayerList& layers) {
    // Each layer becomes "name[ hidden] transparency", and the parts are joined with " | ". For
    // example, a visible "Top" at 10 and a hidden "Bottom" at 20 give "Top 10 | Bottom hidden 20".
    // A visible layer with an empty name gives " 10", with a leading space, which is why several
    // expected strings begin with a space.
    QStringList parts;
    for (const auto& l : layers)
        parts << QStringLiteral("%1 %2%3")
                     .arg(l->layerName, l->visible ? QString() : QStringLiteral("hidden "))
                     .arg(l->transparency);
    return parts.join(QStringLiteral(" | "));
}

// Compact JSON text makes the comparison plain string equality, and gtest prints both sides
// readably when they differ.
std::string text(const QJsonArray& a) {
    return QJsonDocument(a).toJson(QJsonDocument::Compact).toStdString();
}

// QJsonObject keeps its keys sorted, so the insertion order here does not have to match the key
// order in the fixture's JSON file.
QJsonArray toJson(const WBDrawingLayerList& layers) {
    QJsonArray out;
    for (const auto& l : layers)
        out.append(QJsonObject{{"layerID", l->layerID},
                               {"layerName", l->layerName},
                               {"visible", l->visible},
                               {"transparency", l->transparency}});
    return out;
}

// The list a fixture must decode to; a nil name reads as an empty one.
QJsonArray expectedJson(const QString& name) {
    // Takes the "layers" array from the fixture's JSON. A missing key yields an empty array, which
    // then fails the comparison.
    QJsonArray layers =
        QJsonDocument::fromJson(fixtures::read(name + ".json")).object().value("layers").toArray();
    for (auto it = layers.begin(); it != layers.end(); ++it) {
        QJsonObject o = it->toObject();
        // The decoder turns a nil name into an empty string, so a JSON null is rewritten the same
        // way. The other fields are kept exactly as the fixture has them.
        if (o.value("layerName").isNull())
            o["layerName"] = "";
        *it = o;
    }
    return layers;
}

// Every layer gets a fresh id from Uuid::makeString. Tests therefore only compare a list with its
// own encoding, never two separately built lists.
WBDrawingLayerList makeLayers(const std::vector<std::tuple<QString, bool, int>>& specs) {
    WBDrawingLayerList layers;
    for (const auto& [name, visible, transparency] : specs) {
        auto l = std::make_shared<WBDrawingLayer>();
        l->layerID = Uuid::makeString();
        l->layerName = name;
        l->visible = visible;
        l->transparency = transparency;
        layers.push_back(l);
    }
    return layers;
}

// The bytes libplist writes for the same property list: a comparison that ignores only how the
// writer laid the objects out in the file.
QByteArray reserialized(const QByteArray& archive) {
    // If libplist cannot parse the bytes, p stays null and the result is empty, so the byte
    // comparison fails instead of crashing.
    plist_t p = nullptr;
    plist_from_bin(archive.constData(), uint32_t(archive.size()), &p);
    if (!p)
        return {};
    char* bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(p, &bytes, &length);
    QByteArray out(bytes, qsizetype(length));
    // The buffer belongs to libplist and is released with its own free call once QByteArray has
    // copied the bytes.
    plist_to_bin_free(bytes);
    plist_free(p);
    return out;
}

// What the independent decoder makes of `archive`: its JSON line, or its complaint.
QString decodeWithPython(const QByteArray& archive) {
    // The temporary directory is removed when this function returns, which happens only after the
    // child process has finished reading.
    QTemporaryDir dir;
    QFile f(dir.filePath("layers.txt"));
    // An error string returned here is not JSON, so the caller's comparison fails.
    if (!f.open(QIODevice::WriteOnly) || f.write(archive) != archive.size())
        return "cannot write temporary file";
    f.close();
    QProcess p;
    p.start(QStandardPaths::findExecutable("python3"), {fixtures::path("decode.py"), f.fileName()});
    // The wait is capped at 30 seconds. A hang leaves empty or partial output, and that fails the
    // JSON comparison.
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

} // namespace

// Every sound fixture exists in two writers' byte layouts. Both must decode without warnings to
// the same list.
TEST(LayerListArchive, EveryFixtureDecodesToItsJson) {
    for (const QString& name : fixtures::soundNames()) {
        for (const QString& file : {name + ".layers.txt", "plistlib/" + name + ".layers.txt"}) {
            const auto r = decode(fixtures::read(file));
            ASSERT_TRUE(r.ok) << file.toStdString() << ": " << r.error.toStdString();
            EXPECT_TRUE(r.warnings.isEmpty())
                << file.toStdString() << ": " << r.warnings.join('\n').toStdString();
            EXPECT_EQ(text(toJson(r.layers)), text(expectedJson(name))) << file.toStdString();
            // A freshly decoded layer has no image view attached, so its weak pointer is expired.
            for (const auto& l : r.layers)
                EXPECT_TRUE(l->imageView.expired());
        }
    }
}

// The writers differ in byte layout, so our bytes cannot equal theirs; libplist lays out equal
// property lists identically, though, so after both pass through it the archives must match byte
// for byte: same "$objects" order and numbering, same uniquing, same keys and values.
TEST(LayerListArchive, EncodesEachFixtureObjectForObjectAsTheReferenceArchiver) {
    // Re-encoding what the reference decodes to must equal the reference after libplist has
    // rewritten it. Re-encoding the plistlib version must give the same bytes, so both sources
    // decode to one model.
    for (const QString& name : fixtures::soundNames()) {
        const QByteArray reference = fixtures::read(name + ".layers.txt");
        const QByteArray ours = encode(decode(reference).layers);
        EXPECT_EQ(ours, reserialized(reference)) << name.toStdString();
        EXPECT_EQ(ours, encode(decode(fixtures::read("plistlib/" + name + ".layers.txt")).layers));
    }
}

// Two layers are named "Same", and all three share one class. The checks read uids straight from
// the archive, not from the decoded model.
TEST(LayerListArchive, EqualStringsAndClassesAreStoredOnce) {
    const auto layers = makeLayers({{"Same", true, 0}, {"Same", false, 37}, {"Other", true, 100}});
    KeyedArchive::Reader r;
    ASSERT_TRUE(r.open(encode(layers)));
    std::vector<KeyedArchive::Uid> names, classes;
    // The root is the list, so arrayItem(root, i) gives the uid of layer i.
    for (qsizetype i = 0; i < 3; ++i) {
        const KeyedArchive::Uid layer = r.arrayItem(r.root(), i).value;
        names.push_back(r.uidForKey(layer, "layerName").value);
        classes.push_back(r.uidForKey(layer, "$class").value);
    }
    EXPECT_EQ(names[0], names[1]);
    EXPECT_NE(names[0], names[2]);
    EXPECT_EQ(classes[0], classes[1]);
    EXPECT_EQ(classes[0], classes[2]);
    // "$null", the list, per layer its object and id, two distinct names, two classes.
    EXPECT_FALSE(r.contains(KeyedArchive::Uid{1 + 1 + 3 * 2 + 2 + 2}));
    EXPECT_TRUE(r.contains(KeyedArchive::Uid{1 + 3 * 2 + 2 + 2}));
}

TEST(LayerListArchive, RoundTripsListsAndTheIndependentDecoderAgrees) {
    // python3 is optional. Without it only our own decoder checks the lists, and the test is
    // reported as skipped at the end.
    const bool havePython = !QStandardPaths::findExecutable("python3").isEmpty();
    // The lists are: empty; a single layer; Unicode names with emoji and joiners, duplicate and
    // empty names, and a name equal to a key string; and 1000 identical layers.
    const std::vector<WBDrawingLayerList> lists{
        {},
        makeLayers({{"Layer 1", true, 0}}),
        makeLayers({{QString::fromUtf8("Ébauche – 草稿 🎨"), true, 37},
                    {"Copy", false, 100},
                    {"Copy", true, 0},
                    {"", false, 37},
                    {QString::fromUtf8("日本語 \U0001F600\U0001F469\u200D\U0001F4BB"), true, 100},
                    {"layerID", true, 0}}),
        // Over 64 KiB: wider offsets and references.
        makeLayers(std::vector<std::tuple<QString, bool, int>>(1000, {"Many", false, 37})),
    };
    for (const auto& layers : lists) {
        const QByteArray bytes = encode(layers);
        const auto r = decode(bytes);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_TRUE(r.warnings.isEmpty());
        // The comparison includes ids, so a round trip must keep every layer's id exactly.
        EXPECT_EQ(text(toJson(r.layers)), text(toJson(layers)));
        if (havePython) {
            const QString out = decodeWithPython(bytes); // one JSON line, no warnings
            EXPECT_EQ(text(QJsonDocument::fromJson(out.toUtf8()).array()), text(toJson(layers)))
                << out.toStdString();
            // The Python decoder prints exactly one line. Any second line would be a warning or
            // extra output.
            EXPECT_FALSE(out.contains('\n')) << out.toStdString();
        }
    }
    // The skip comes after the loop, so our own round-trip checks have already run on every list.
    if (!havePython)
        GTEST_SKIP() << "python3 not found: the independent decoder was not run";
}

TEST(LayerListArchive, NegativeAndLargeTransparenciesAreWrittenAsSignedIntegers) {
    // The model may hold any 32-bit value; the file keeps it, the reader brings it into 0..100.
    const auto layers = makeLayers({{"a", true, -5}, {"b", true, 250}});
    KeyedArchive::Reader r;
    ASSERT_TRUE(r.open(encode(layers)));
    // int32ForKey reads the stored value as written, before the decoder brings it into range.
    EXPECT_EQ(r.int32ForKey(r.arrayItem(r.root(), 0).value, "transparency").value, -5);
    EXPECT_EQ(r.int32ForKey(r.arrayItem(r.root(), 1).value, "transparency").value, 250);
    // Decoding clamps -5 to 0 and 250 to 100, which gives "a 0 | b 100". Warnings are not checked
    // here.
    EXPECT_EQ(summary(decode(encode(layers)).layers), "a 0 | b 100");
}

// A refused fixture must log "layers.txt: unreadable: " followed by its error. An accepted one
// must carry exactly one warning, and the log must contain that warning's text.
TEST(LayerListArchive, MalformedFixturesAreRejectedOrLoseOnlyTheBadLayer) {
    struct Case {
        const char* file;
        bool ok;
        const char* layers;
        const char* warning;
    };
    const Case cases[] = {
        {"bad_magic.layers.txt", false, "", ""},
        {"bad_truncated.layers.txt", false, "", ""},
        {"bad_cycle.layers.txt", false, "", ""},
        {"bad_layerid_traversal.layers.txt", true, "Premaid Design Layer #3 hidden 35 | Effect Layer 100",
         "\"../../etc\""},
        {"bad_wrong_class.layers.txt", true, "Text Layer #2 0 | Effect Layer 100", "NSURL"},
    };
    for (const Case& c : cases) {
        // The capture is created inside the loop, so each case sees only its own log lines.
        LogCapture log;
        const auto r = decode(fixtures::read(c.file));
        EXPECT_EQ(r.ok, c.ok) << c.file;
        EXPECT_EQ(summary(r.layers), c.layers) << c.file;
        if (!c.ok) {
            EXPECT_FALSE(r.error.isEmpty()) << c.file;
            EXPECT_TRUE(log.lines().join('\n').contains("layers.txt: unreadable: " + r.error)) << c.file;
        } else {
            ASSERT_EQ(r.warnings.size(), 1) << c.file;
            EXPECT_TRUE(r.warnings[0].contains(c.warning)) << r.warnings[0].toStdString();
            EXPECT_TRUE(log.lines().join('\n').contains(c.warning)) << c.file;
        }
    }
}

namespace {

// Two distinct ids, so a repeated id only appears when a case edits one to match the other.
const char* const kIdA = "AAAAAAAA-0000-4000-8000-000000000001";
const char* const kIdB = "BBBBBBBB-0000-4000-8000-000000000002";

// Uid 5 is the layer class entry in standardArchive. The layer's id and name are references to
// string objects, visible is a boolean and transparency is an integer.
bp::Node layerObject(quint64 id, quint64 name, bool visible, qint64 transparency) {
    return bp::Dict{{"$class", bp::Uid{5}},
                    {"layerID", bp::Uid{id}},
                    {"layerName", bp::Uid{name}},
                    {"visible", visible},
                    {"transparency", bp::Int{transparency}}};
}

// Two layers, "Top" (visible, 10) and "Bottom" (hidden, 20). Objects: 0 "$null", 1 the list,
// 2 and 7 the layers, 3 and 8 their ids, 4 and 9 their names, 5 the layer class, 6 the list class.
bp::Node standardArchive() {
    // Each object's position in this list is its uid. The literal uids in layerObject and in the
    // list, 2, 7, 3, 4, 8, 9, 5 and 6, depend on this order.
    return bp::keyedArchive(
        {"$null", bp::Dict{{"NS.objects", bp::Array{bp::Uid{2}, bp::Uid{7}}}, {"$class", bp::Uid{6}}},
         layerObject(3, 4, true, 10), kIdA, "Top", bp::classDict({"WBDrawingLayer", "NSObject"}),
         bp::classDict({"NSMutableArray", "NSArray", "NSObject"}), layerObject(8, 9, false, 20), kIdB,
         "Bottom"});
}

// The helper expects "$objects" to be present and to be an array. Cases that break that use set on
// the top node instead of this helper.
bp::Array& objects(bp::Node& top) {
    return std::get<bp::Array>(bp::find(top, "$objects")->v);
}
// Indexing by position is the same as indexing by uid, because the archive's uids are positions in
// "$objects".
bp::Node& object(bp::Node& top, int i) {
    return objects(top)[size_t(i)];
}
// The NS.objects array of object 1, which holds the references to the layers.
bp::Node& list(bp::Node& top) {
    return *bp::find(object(top, 1), "NS.objects");
}

} // namespace

// Each case edits a fresh standardArchive. The checks cover the ok flag, the summary, a non-empty
// error on refusal, and the warnings.
TEST(LayerListArchive, HandMadeArchives) {
    using namespace bp;
    struct Case {
        const char* what;
        std::function<void(Node&)> edit;
        bool ok;
        const char* layers;
        const char* warning; // "" = no warning
    };
    // The summary of the unedited archive, which many cases must still produce.
    const char* const both = "Top 10 | Bottom hidden 20";
    const Case cases[] = {
        // Legal encodings other writers may use.
        {"as written", [](Node&) {}, true, both, ""},
        {"2-, 4- and 8-byte integers",
         [](Node& t) {
             set(object(t, 2), "transparency", Int{10, 2});
             set(object(t, 7), "transparency", Int{20, 8});
             set(t, "$version", Int{100000, 8});
         },
         true, both, ""},
        {"4-byte integer",
         [](Node& t) {
             set(object(t, 2), "transparency", Int{10, 4});
         },
         true, both, ""},
        {"integral real", [](Node& t) { set(object(t, 2), "transparency", Real{10.0}); }, true, both, ""},
        {"booleans as 0/1",
         [](Node& t) {
             set(object(t, 2), "visible", Int{1});
             set(object(t, 7), "visible", Int{0, 2});
         },
         true, both, ""},
        {"NSString objects",
         [](Node& t) {
             // The standard archive holds objects 0..9, so the two class entries pushed below get
             // uids 10 and 11, the uids these NS.string dicts name.
             object(t, 4) = Dict{{"$class", Uid{10}}, {"NS.string", "Top"}};
             object(t, 8) = Dict{{"NS.string", kIdB}, {"$class", Uid{11}}};
             objects(t).push_back(classDict({"NSString", "NSObject"}));
             objects(t).push_back(classDict({"NSMutableString", "NSString", "NSObject"}));
         },
         true, both, ""},
        {"NSArray root",
         [](Node& t) {
             // The root list's class becomes immutable NSArray, which must be read like
             // NSMutableArray.
             object(t, 6) = classDict({"NSArray", "NSObject"});
         },
         true, both, ""},
        {"shared name", [](Node& t) { set(object(t, 7), "layerName", Uid{4}); }, true,
         "Top 10 | Top hidden 20", ""},
        {"wide references",
         [](Node& t) {
             // The same uids are written in 2-, 8- and 4-byte form. The decoder must read them by
             // value, whatever their width.
             list(t) = Array{Uid{2, 2}, Uid{7, 8}};
             set(object(t, 2), "$class", Uid{5, 4});
             set(*find(t, "$top"), "root", Uid{1, 2});
         },
         true, both, ""},
        {"objects in another order",
         [](Node& t) {
             // The same two layers are stored at different positions and the root is given as uid
             // 9. The list names uid 8 (Top) before uid 4 (Bottom), so only following uids gives
             // the expected order.
             t = keyedArchive({"$null", classDict({"NSMutableArray", "NSArray", "NSObject"}), "Bottom", kIdB,
                               Dict{{"visible", false},
                                    {"transparency", Int{20}},
                                    {"layerName", Uid{2}},
                                    {"layerID", Uid{3}},
                                    {"$class", Uid{5}}},
                               classDict({"WBDrawingLayer", "NSObject"}), "Top", kIdA,
                               Dict{{"layerName", Uid{6}},
                                    {"transparency", Int{10}},
                                    {"$class", Uid{5}},
                                    {"visible", true},
                                    {"layerID", Uid{7}}},
                               Dict{{"$class", Uid{1}}, {"NS.objects", Array{Uid{8}, Uid{4}}}}},
                              Uid{9});
         },
         true, both, ""},
        {"extra keys", [](Node& t) { set(object(t, 2), "futureKey", Int{5}); }, true, both, ""},
        {"UTF-16 name", [](Node& t) { object(t, 4) = QString::fromUtf8("Zoë ✏️"); }, true,
         "Zoë ✏️ 10 | Bottom hidden 20", ""},
        {"lower-case id", [](Node& t) { object(t, 3) = QString(kIdA).toLower(); }, true, both, ""},
        {"absent name, visibility and transparency mean none, NO and 0",
         [](Node& t) {
             // Without these keys the layer gets an empty name, is hidden and has transparency 0,
             // which gives " hidden 0".
             remove(object(t, 2), "layerName");
             remove(object(t, 2), "visible");
             remove(object(t, 2), "transparency");
         },
         true, " hidden 0 | Bottom hidden 20", ""},
        {"nil name", [](Node& t) { set(object(t, 2), "layerName", Uid{0}); }, true, " 10 | Bottom hidden 20",
         ""},

        // Damaged values: the layer stays, with a new layer's value and a warning.
        {"fractional transparency", [](Node& t) { set(object(t, 2), "transparency", Real{10.5}); }, true,
         "Top 0 | Bottom hidden 20", "transparency"},
        {"transparency beyond 32 bits",
         [](Node& t) {
             set(object(t, 2), "transparency", Int{5000000000, 8});
         },
         true, "Top 0 | Bottom hidden 20", "32 bits"},
        {"transparency above 100",
         [](Node& t) {
             set(object(t, 2), "transparency", Int{250, 2});
         },
         true, "Top 100 | Bottom hidden 20", "brought to 100"},
        {"negative transparency",
         [](Node& t) {
             set(object(t, 7), "transparency", Int{-3, 8});
         },
         true, "Top 10 | Bottom hidden 0", "brought to 0"},
        {"transparency as text", [](Node& t) { set(object(t, 2), "transparency", "10"); }, true,
         "Top 0 | Bottom hidden 20", "not an integer"},
        {"visibility 2", [](Node& t) { set(object(t, 7), "visible", Int{2}); }, true, "Top 10 | Bottom 20",
         "not a boolean"},
        {"visibility as text", [](Node& t) { set(object(t, 7), "visible", "NO"); }, true,
         "Top 10 | Bottom 20", "not a boolean"},
        {"name is a number object",
         [](Node& t) {
             // The Int becomes object 10. The name refers to it, so the name is dropped with a
             // warning while the layer stays.
             objects(t).push_back(Int{7});
             set(object(t, 2), "layerName", Uid{10});
         },
         true, " 10 | Bottom hidden 20", "its name"},
        {"name is not a reference", [](Node& t) { set(object(t, 2), "layerName", "Top"); }, true,
         " 10 | Bottom hidden 20", "where a reference belongs"},
        {"name past the end",
         [](Node& t) {
             set(object(t, 2), "layerName", Uid{300, 2});
         },
         true, " 10 | Bottom hidden 20", "past the end"},
        {"UTF-16 name holding U+0000",
         [](Node& t) { object(t, 4) = QString::fromUtf8("Ébauche – ") + QChar(0); }, true,
         "Ébauche –  10 | Bottom hidden 20", "NUL"},
        {"ASCII name holding a NUL byte (the library ends it there)",
         [](Node& t) { object(t, 4) = QString("To") + QChar(0) + QString("p"); }, true,
         "To 10 | Bottom hidden 20", ""},
        {"name of a wrong string class",
         [](Node& t) {
             // The NSURL class entry becomes uid 10. A name object of that class is not a string,
             // so the name is cleared.
             object(t, 4) = Dict{{"$class", Uid{10}}, {"NS.string", "Top"}};
             objects(t).push_back(classDict({"NSURL", "NSObject"}));
         },
         true, " 10 | Bottom hidden 20", "its name"},

        // Unusable layers are skipped.
        {"id is a path", [](Node& t) { object(t, 3) = "../../etc"; }, true, "Bottom hidden 20",
         "\"../../etc\""},
        {"id with a control character", [](Node& t) { object(t, 3) = QString("AAAA\nBBBB"); }, true,
         "Bottom hidden 20", "\"AAAA?BBBB\""},
        {"id holding a NUL byte (the library ends it there)",
         [](Node& t) { object(t, 3) = QString(kIdA) + QChar(0) + QString("x"); }, true, both, ""},
        {"no id", [](Node& t) { remove(object(t, 2), "layerID"); }, true, "Bottom hidden 20", "has no id"},
        {"nil id", [](Node& t) { set(object(t, 2), "layerID", Uid{0}); }, true, "Bottom hidden 20",
         "has no id"},
        {"id past the end", [](Node& t) { set(object(t, 2), "layerID", Uid{200}); }, true, "Bottom hidden 20",
         "past the end"},
        {"id is a number", [](Node& t) { object(t, 3) = Int{7}; }, true, "Bottom hidden 20", "not a string"},
        {"id is a list", [](Node& t) { object(t, 3) = Array{}; }, true, "Bottom hidden 20", "not a string"},
        {"element past the end",
         [](Node& t) {
             // Uid 99 lies beyond the ten objects. Only that element is lost, and "Top" stays.
             list(t) = Array{Uid{2}, Uid{99}};
         },
         true, "Top 10", "past the end"},
        {"element is not a reference",
         [](Node& t) {
             // An integer stands where a uid reference must be, so only that element is skipped.
             list(t) = Array{Int{2}, Uid{7}};
         },
         true, "Bottom hidden 20", "where a reference belongs"},
        {"nil element",
         [](Node& t) {
             // Uid 0 is "$null", an empty element, so it is skipped.
             list(t) = Array{Uid{0}, Uid{7}};
         },
         true, "Bottom hidden 20", "empty"},
        {"element repeated",
         [](Node& t) {
             // The second reference to uid 2 is dropped with a warning. The summary still lists
             // each layer once.
             list(t) = Array{Uid{2}, Uid{2}, Uid{7}};
         },
         true, both, "repeats an earlier layer"},
        {"two layers with one id", [](Node& t) { object(t, 8) = QString(kIdA).toLower(); }, true, "Top 10",
         "repeats an earlier layer's"},
        {"element is a string",
         [](Node& t) {
             // Uid 4 is the string "Top", not a layer dictionary.
             list(t) = Array{Uid{4}, Uid{7}};
         },
         true, "Bottom hidden 20", "not an object"},
        {"element of another class", [](Node& t) { set(object(t, 2), "$class", Uid{6}); }, true,
         "Bottom hidden 20", "\"NSMutableArray\", not a layer"},
        {"class without a name", [](Node& t) { remove(object(t, 5), "$classname"); }, true, "",
         "damaged class entry"},
        {"class past the end", [](Node& t) { set(object(t, 2), "$class", Uid{77}); }, true,
         "Bottom hidden 20", "past the end"},
        {"no class", [](Node& t) { remove(object(t, 2), "$class"); }, true, "Bottom hidden 20",
         "without a class"},
        {"layer is not an object", [](Node& t) { object(t, 2) = Array{Uid{3}}; }, true, "Bottom hidden 20",
         "not an object"},

        // Cycles and broken envelopes: nothing is read.
        {"list contains itself",
         [](Node& t) {
             // A list containing itself is a cycle. The whole decode fails, unlike the
             // element-level damage above, which costs one layer.
             list(t) = Array{Uid{2}, Uid{1}, Uid{7}};
         },
         false, "", ""},
        {"id refers to the list", [](Node& t) { set(object(t, 7), "layerID", Uid{1}); }, false, "", ""},
        {"name refers to its layer", [](Node& t) { set(object(t, 2), "layerName", Uid{2}); }, false, "", ""},
        {"another archiver", [](Node& t) { set(t, "$archiver", "NSArchiver"); }, false, "", ""},
        {"another version", [](Node& t) { set(t, "$version", Int{99}); }, false, "", ""},
        {"no \"$null\" first", [](Node& t) { object(t, 0) = "nil"; }, false, "", ""},
        {"no $top", [](Node& t) { remove(t, "$top"); }, false, "", ""},
        {"root past the end", [](Node& t) { set(*find(t, "$top"), "root", Uid{50}); }, false, "", ""},
        {"nil root", [](Node& t) { set(*find(t, "$top"), "root", Uid{0}); }, false, "", ""},
        {"root is a layer", [](Node& t) { set(*find(t, "$top"), "root", Uid{2}); }, false, "", ""},
        {"root is not a reference", [](Node& t) { set(*find(t, "$top"), "root", Int{1}); }, false, "", ""},
        {"list without elements", [](Node& t) { remove(object(t, 1), "NS.objects"); }, false, "", ""},
        {"elements not an array", [](Node& t) { list(t) = "x"; }, false, "", ""},
        {"$objects not an array", [](Node& t) { set(t, "$objects", Dict{}); }, false, "", ""},
        {"empty $objects", [](Node& t) { objects(t).clear(); }, false, "", ""},
        {"top is an array", [](Node& t) { t = Array{"$null"}; }, false, "", ""},
    };
    for (const Case& c : cases) {
        Node top = standardArchive();
        c.edit(top);
        // Serializing first puts the binary property-list parser into each case as well, not only
        // the archive reader.
        const auto r = decode(serialize(top));
        EXPECT_EQ(r.ok, c.ok) << c.what << ": " << r.error.toStdString();
        EXPECT_EQ(summary(r.layers), QString::fromUtf8(c.layers)) << c.what;
        if (!c.ok) {
            EXPECT_FALSE(r.error.isEmpty()) << c.what;
        }
        const QString warnings = r.warnings.join('\n');
        // An empty expected warning means no warning may appear at all.
        if (*c.warning) {
            EXPECT_TRUE(warnings.contains(QString::fromUtf8(c.warning)))
                << c.what << ": " << warnings.toStdString();
        } else {
            EXPECT_TRUE(warnings.isEmpty()) << c.what << ": " << warnings.toStdString();
        }
    }
}

// Any prefix of the file lacks the full 32-byte trailer at the end, so every single truncation
// must be refused.
TEST(LayerListArchive, BrokenBinaryPropertyListsAreRejected) {
    const QByteArray good = fixtures::read("b_three.layers.txt");
    ASSERT_FALSE(good.isEmpty());
    // Every truncation loses the trailer.
    for (qsizetype n = 0; n < good.size(); ++n)
        EXPECT_FALSE(decode(good.left(n)).ok) << n;

    const qsizetype t = good.size() - 32; // trailer: sizes at +6/+7, count +8, top +16, table +24
    struct Patch {
        const char* what;
        qsizetype at;
        QByteArray bytes;
    };
    // Each patch damages one field of a good file, so each refusal can be traced to one check in
    // the reader.
    const Patch patches[] = {
        {"magic", 0, "bplist01"},
        {"offset size 3", t + 6, QByteArray(1, 3)},
        {"reference size 0", t + 7, QByteArray(1, 0)},
        {"huge object count", t + 8, bp::bigEndian(quint64(1) << 62, 8)},
        {"no objects", t + 8, bp::bigEndian(0, 8)},
        {"top past the table", t + 16, bp::bigEndian(5000, 8)},
        {"offset table past the end", t + 24, bp::bigEndian(quint64(-16), 8)},
        {"offset table in the header", t + 24, bp::bigEndian(2, 8)},
        {"string longer than the file", 17,
         QByteArray(1, char(0x5F)) + char(0x13) + bp::bigEndian(1ull << 40, 8)},
    };
    for (const Patch& p : patches) {
        QByteArray bad = good;
        // The replacement has the same length as the bytes it covers, so only the patched field
        // changes and all other offsets stay valid.
        bad.replace(p.at, p.bytes.size(), p.bytes);
        const auto r = decode(bad);
        EXPECT_FALSE(r.ok) << p.what;
        EXPECT_FALSE(r.error.isEmpty()) << p.what;
    }
}

TEST(LayerListArchive, SizeLimitsHold) {
    // (Lists of many layers: LargeListsAreReadWholeOrRefusedWhole.)
    // An object table of 100001 entries, all the same string.
    {
        bp::Writer w;
        const int s = w.addString("$null");
        // All 100001 entries refer to one short string. The refusal therefore comes from the size
        // of the table alone, not from the amount of distinct data.
        const int objectsArray = w.add(bp::countHead(0xA, 100001), std::vector<int>(100001, s));
        const int keys[] = {w.addString("$archiver"), w.addString("$version"), w.addString("$objects"),
                            w.addString("$top")};
        const int values[] = {w.addString("NSKeyedArchiver"), w.add(bp::Int{100000, 4}), objectsArray,
                              w.add(bp::Dict{{"root", bp::Uid{0}}})};
        const int top = w.add(bp::countHead(0xD, 4), {keys[0], keys[1], keys[2], keys[3], values[0],
                                                      values[1], values[2], values[3]});
        EXPECT_FALSE(decode(w.build(top)).ok);
    }
    // Exponential expansion: each array refers twice to the next, 2^25 nodes for a tree parser.
    {
        bp::Writer w;
        // Array i refers twice to array i+1, and object 25 is the integer. A reader that expands
        // references without sharing would build 2^25, about 33.5 million, nodes from object 0.
        for (int i = 0; i < 25; ++i)
            w.add(bp::countHead(0xA, 2), {i + 1, i + 1});
        w.add(bp::Int{1});
        const auto bomb = decode(w.build(0));
        EXPECT_FALSE(bomb.ok);
        EXPECT_TRUE(bomb.error.contains("expands")) << bomb.error.toStdString();
    }
    // Deep nesting, nothing shared.
    {
        // 41 nested arrays with nothing shared, so only the depth limit can refuse this.
        bp::Node deep = bp::Array{};
        for (int i = 0; i < 40; ++i)
            deep = bp::Array{deep};
        const auto r2 = decode(bp::serialize(bp::keyedArchive({"$null", deep})));
        EXPECT_FALSE(r2.ok);
        EXPECT_TRUE(r2.error.contains("nested")) << r2.error.toStdString();
    }
    // A binary-level cycle: an array that contains itself.
    {
        bp::Writer w;
        // Object 0 is an array whose only element is uid 0, that is, itself.
        w.add(bp::countHead(0xA, 1), {0});
        EXPECT_FALSE(decode(w.build(0)).ok);
    }
}

// Large designs: every layer comes back; a list beyond the reader's limit is refused whole, never
// opened in part (a part saved back would delete the other layers' pictures).
TEST(LayerListArchive, LargeListsAreReadWholeOrRefusedWhole) {
    // The cases are 1001 layers, exactly the limit, and one over it. The limit itself must still
    // open.
    struct Case {
        qsizetype layers;
        bool ok;
    } cases[] = {
        {1001, true}, {LayerListArchive::kMaxLayers, true}, {LayerListArchive::kMaxLayers + 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layers);
        WBDrawingLayerList layers;
        for (qsizetype i = 0; i < c.layers; ++i) {
            auto l = std::make_shared<WBDrawingLayer>();
            l->layerID = Uuid::makeString();
            l->layerName = QString("Layer %1").arg(i);
            // Transparencies cycle through 0..100, so no value needs clamping and no warning is
            // expected.
            l->transparency = int(i % 101);
            layers.push_back(l);
        }
        LogCapture quiet;
        const auto r = decode(encode(layers));
        EXPECT_EQ(r.ok, c.ok) << r.error.toStdString();
        EXPECT_TRUE(r.warnings.isEmpty()) << r.warnings.join('\n').toStdString();
        if (c.ok) {
            ASSERT_EQ(r.layers.size(), layers.size());
            // Checking the last layer shows the list was not cut short somewhere before its end.
            EXPECT_EQ(r.layers.back()->layerID, layers.back()->layerID);
            EXPECT_EQ(r.layers.back()->layerName, layers.back()->layerName);
        } else {
            EXPECT_TRUE(r.layers.empty());
            // The error must name the layer count, so the refusal says how large the list was.
            EXPECT_TRUE(r.error.contains(QString::number(c.layers))) << r.error.toStdString();
        }
    }
}
