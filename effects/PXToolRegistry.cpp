/*
 * Builds, once, a static table of tool types that mimics class inheritance: each ToolClass names
 * its base type and holds optional per-type operations as std::function values. The public lookups
 * walk from a type up through superName until some class supplies the requested operation, then
 * call it with the original type's name. Because the receiving name is passed through, one
 * operation defined on a base, such as the icon path or docked order of PXImageToolBase or the
 * record lookups of PXDefaultEmptyFilter, answers differently for each derived type. A separate
 * filter catalogue maps filter entry types to a record of filter name, title, minimum version and
 * docked number. Availability rules compare against a process-wide version held in an atomic.
 */
#include "effects/PXToolRegistry.h"

#include "effects/PXImageEditorTheme.h"

#include <QtCore/QHash>
#include <atomic>
#include <limits>

namespace PXToolRegistry {
namespace {

// The initial value exceeds every minimum version used in the table below (the highest is 7), so
// all types start available. It is atomic so reads and writes from different threads do not race.
std::atomic<double> g_systemVersion{17.0};

// The sort key of a name missing from a docked list: after everything.
constexpr double kNotFound = double(std::numeric_limits<qint64>::max());

// Gives a name's index in an order list as its docked number, e.g. "PXBlurTool" in the tool order
// gives 3.0. Unlisted names get kNotFound, so they sort after every listed one.
double positionIn(const QStringList& list, const QString& name) {
    const qsizetype i = list.indexOf(name);
    return i < 0 ? kNotFound : double(i);
}

QString bundlePath() {
    return PXImageEditorTheme::bundle();
}

QString localized(const QString& key, const QString& fallback) {
    return PXImageEditorTheme::localizedStringWithDefault(key, fallback);
}

QString bundleOnly(const QString& key, const QString& fallback) {
    return PXImageEditorTheme::bundleLocalizedStringWithDefault(key, fallback);
}

// The rule reads systemVersion() at call time, not when the table is built, so a later
// setSystemVersion still changes the answer.
std::function<bool(const QString&)> fromVersion(double v) {
    return [v](const QString&) { return systemVersion() >= v; };
}

// Key and fallback are captured by value. bundleTableOnly switches to the bundle-only string
// lookup, which Resize, Sticker and Text use.
std::function<QString(const QString&)> titled(const QString& key, const QString& fallback,
                                              bool bundleTableOnly = false) {
    return [=](const QString&) {
        return bundleTableOnly ? bundleOnly(key, fallback) : localized(key, fallback);
    };
}

// The same number is returned for any receiving type, so derived types that do not override it
// inherit this constant.
std::function<double(const QString&)> docked(double n) {
    return [n](const QString&) { return n; };
}

// The map is captured by copy and returned unchanged for every receiving type.
std::function<std::optional<QVariantMap>(const QString&)> optional(QVariantMap m) {
    return [m](const QString&) { return std::optional<QVariantMap>(m); };
}

// PXImageToolInfo is asked for the tools of class base on every call, not once at build time.
std::function<std::optional<std::vector<PXImageToolInfoPtr>>(const QString&)> toolsOf(const QString& base) {
    return [base](const QString&) {
        return std::optional<std::vector<PXImageToolInfoPtr>>(PXImageToolInfo::toolsWithToolClass(base));
    };
}

// One catalogue row: version is the minimum system version, and dockedNum is the sort position.
struct FilterRecord {
    QString name;
    QString title;
    double version;
    double dockedNum;
};

// The filter catalogue: type -> image-filter name, title, minimum version, docked number.
const QHash<QString, FilterRecord>& defaultFilterInfo() {
    // Built on first use and kept for the process. The "None" entry uses its own type as its
    // filter name.
    static const QHash<QString, FilterRecord> table = {
        {"PXDefaultEmptyFilter", {"PXDefaultEmptyFilter", "None", 0, 0}},
        {"PXDefaultLinearFilter", {"CISRGBToneCurveToLinear", "Linear", 7, 1}},
        {"PXDefaultVignetteFilter", {"CIVignetteEffect", "Vignette", 7, 2}},
        {"PXDefaultInstantFilter", {"CIPhotoEffectInstant", "Instant", 7, 3}},
        {"PXDefaultProcessFilter", {"CIPhotoEffectProcess", "Process", 7, 4}},
        {"PXDefaultTransferFilter", {"CIPhotoEffectTransfer", "Transfer", 7, 5}},
        {"PXDefaultSepiaFilter", {"CISepiaTone", "Sepia", 5, 6}},
        {"PXDefaultChromeFilter", {"CIPhotoEffectChrome", "Chrome", 7, 7}},
        {"PXDefaultFadeFilter", {"CIPhotoEffectFade", "Fade", 7, 8}},
        {"PXDefaultCurveFilter", {"CILinearToSRGBToneCurve", "Curve", 7, 9}},
        {"PXDefaultTonalFilter", {"CIPhotoEffectTonal", "Tonal", 7, 10}},
        {"PXDefaultNoirFilter", {"CIPhotoEffectNoir", "Noir", 7, 11}},
        {"PXDefaultMonoFilter", {"CIPhotoEffectMono", "Mono", 7, 12}},
        {"PXDefaultInvertFilter", {"CIColorInvert", "Invert", 6, 13}},
    };
    return table;
}

// Registration order here is the order in which classNamed searches and subclassesOfClass reports.
// An operation left as nullptr is inherited through superName; a root type with no operations,
// such as PXImageEditor, makes the public lookups return their defaults.
std::vector<ToolClass> buildTable() {
    std::vector<ToolClass> t;
    auto add = [&t](ToolClass c) { t.push_back(std::move(c)); };

    // The tool base: every editor tool derives from it.
    add({"PXImageToolBase", "", true,
         [](const QString& self) {
             // The path uses the receiving type's name, so PXBlurTool resolves to
             // <bundle>/PXBlurTool/<toolIconColor>/icon.png even though the code sits on the base.
             return QStringLiteral("%1/%2/%3/icon.png")
                 .arg(bundlePath(), self, PXImageEditorTheme::theme().toolIconColor);
         },
         [](const QString& self) {
             // Static, so the list is built once. Tools missing from it either give their own
             // docked number (Resize, Sticker, Text) or sort last.
             static const QStringList order = {"PXClippingTool",  "PXRotateTool", "PXToneCurveTool",
                                               "PXBlurTool",      "PXFilterTool", "PXEffectTool",
                                               "PXAdjustmentTool"};
             return positionIn(order, self);
         },
         [](const QString&) { return QStringLiteral("DefaultTitle"); }, [](const QString&) { return false; },
         [](const QString&) { return std::optional<std::vector<PXImageToolInfoPtr>>(); },
         [](const QString&) { return std::optional<QVariantMap>(); }});
    // The editor describes itself as the root of the tool tree.
    add({"PXImageEditor", "", false, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr});
    // Root of the tool tree: its subtools are the tools of class PXImageToolBase. It returns an
    // empty icon path instead of inheriting one, because its base PXImageEditor supplies no
    // operations.
    add({"_PXImageEditorViewController", "PXImageEditor", true, [](const QString&) { return QString(); },
         docked(0), titled("PXImageEditor_DefaultTitle", "Apply Effects"),
         [](const QString&) { return true; }, toolsOf("PXImageToolBase"),
         [](const QString&) { return std::optional<QVariantMap>(); }});

    // The tools, each available from version 5.
    const auto v5 = fromVersion(5);
    // Passing nullptr for icon and docked number keeps the base's path and its position 2 in the
    // tool order.
    add({"PXToneCurveTool", "PXImageToolBase", true, nullptr, nullptr,
         titled("PXToneCurveTool_DefaultTitle", "ToneCurve"), v5, nullptr,
         optional({{"arrowIconAssetsName", ""}, {"resetIconAssetsName", ""}})});
    add({"PXBlurTool", "PXImageToolBase", true, nullptr, nullptr,
         titled("PXBlurEffect_DefaultTitle", "Blur & Focus"), v5, nullptr,
         optional(
             {{"nonrmalIconAssetsName", ""}, {"circleIconAssetsName", ""}, {"bandIconAssetsName", ""}})});
    // Filter and Effect list their catalogues as subtools, taken from the PXFilterBase and
    // PXEffectBase subtrees.
    add({"PXFilterTool", "PXImageToolBase", true, nullptr, nullptr,
         titled("PXFilterTool_DefaultTitle", "Filter"), v5, toolsOf("PXFilterBase"), nullptr});
    add({"PXEffectTool", "PXImageToolBase", true, nullptr, nullptr,
         titled("PXEffectTool_DefaultTitle", "Effect"), v5, toolsOf("PXEffectBase"), nullptr});
    {
        QVariantList presets;
        // The preset edge lengths are stored as doubles; the largest equals limitSize.
        for (int s : {240, 320, 480, 640, 800, 960, 1024, 2048, 4800})
            presets << double(s);
        // docked(5.5) places Resize between PXEffectTool (position 5 in the base order) and
        // PXAdjustmentTool (position 6).
        add({"PXResizeTool", "PXImageToolBase", true, nullptr, docked(5.5),
             titled("PXResizeTool_DefaultTitle", "Size", true), v5, nullptr,
             optional({{"presetSizes", presets}, {"limitSize", 4800.0}})});
    }
    add({"PXAdjustmentTool", "PXImageToolBase", true, nullptr, nullptr,
         titled("PXAdjustmentTool_DefaultTitle", "Adjustment"), v5, nullptr,
         optional({{"saturationIconAssetsName", ""},
                   {"brightnessIconAssetsName", ""},
                   {"contrastIconAssetsName", ""}})});
    // Docked numbers 7 and 8 put Sticker and Text after Adjustment (6). The sticker folder path is
    // built from the receiving type's name on each call.
    add({"PXStickerTool", "PXImageToolBase", true, nullptr, docked(7),
         titled("PXStickerTool_DefaultTitle", "Icons", true), v5, nullptr, [](const QString& self) {
             return std::optional<QVariantMap>(
                 QVariantMap{{"stickerPath", bundlePath() + QStringLiteral("/%1/stickers").arg(self)}});
         }});
    add({"PXTextTool", "PXImageToolBase", true, nullptr, docked(8),
         titled("PXTextTool_DefaultTitle", "Text", true), v5, nullptr, nullptr});

    // The filter catalogue: the base, the "None" entry holding the table,
    // and one empty type per filter.
    add({"PXFilterBase", "", true, [](const QString&) { return QString(); }, docked(0),
         [](const QString&) { return QStringLiteral("PXFilterBase"); }, [](const QString&) { return false; },
         [](const QString&) { return std::optional<std::vector<PXImageToolInfoPtr>>(); },
         [](const QString&) { return std::optional<QVariantMap>(); }});
    // Every filter type below inherits these operations, and each looks up the receiving type's
    // own record. For example, PXDefaultSepiaFilter gets docked number 6, title key
    // "PXDefaultSepiaFilter_DefaultTitle" with fallback "Sepia", and is available from version 5.
    // Subtools and optional info are inherited from PXFilterBase.
    add({"PXDefaultEmptyFilter", "PXFilterBase", true, nullptr,
         [](const QString& self) { return defaultFilterInfoForKey(self, "dockedNum").toDouble(); },
         [](const QString& self) {
             return localized(self + QStringLiteral("_DefaultTitle"),
                              defaultFilterInfoForKey(self, "title").toString());
         },
         [](const QString& self) {
             // For a type with no catalogue record the empty QVariant converts to 0, so the check
             // passes for any non-negative version.
             return systemVersion() >= defaultFilterInfoForKey(self, "version").toDouble();
         },
         nullptr, nullptr});
    // Each type here has a key in defaultFilterInfo; without one, its inherited lookups would get
    // empty values.
    for (const char* type :
         {"PXDefaultLinearFilter", "PXDefaultVignetteFilter", "PXDefaultInstantFilter",
          "PXDefaultProcessFilter", "PXDefaultTransferFilter", "PXDefaultSepiaFilter",
          "PXDefaultChromeFilter", "PXDefaultFadeFilter", "PXDefaultCurveFilter", "PXDefaultTonalFilter",
          "PXDefaultNoirFilter", "PXDefaultMonoFilter", "PXDefaultInvertFilter"})
        add({type, "PXDefaultEmptyFilter", true, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr});

    // The effect catalogue: the base is itself the "None" entry.
    static const QStringList effectOrder = {
        "PXEffectBase",  "PXSpotEffect",  "PXHueEffect",       "PXHighlightShadowEffect",
        "PXBloomEffect", "PXGloomEffect", "PXPosterizeEffect", "PXPixellateEffect"};
    // The base is itself the "None" entry at position 0 of effectOrder. Derived effects inherit
    // the icon and order operations, so each gets its own image and index, e.g. PXBloomEffect
    // gives docked number 4 and <bundle>/PXEffectTool/PXBloomEffect.png.
    add({"PXEffectBase", "", true,
         [](const QString& self) { return QStringLiteral("%1/PXEffectTool/%2.png").arg(bundlePath(), self); },
         [](const QString& self) { return positionIn(effectOrder, self); },
         titled("PXEffectBase_DefaultTitle", "None"), [](const QString&) { return true; },
         [](const QString&) { return std::optional<std::vector<PXImageToolInfoPtr>>(); },
         [](const QString&) { return std::optional<QVariantMap>(); }});
    // Only the title key, fallback title and minimum version vary per effect; every other
    // operation comes from PXEffectBase.
    struct Effect {
        const char* type;
        const char* key;
        const char* title;
        double version;
    };
    for (const Effect& e :
         {Effect{"PXSpotEffect", "PXSpotEffect_DefaultTitle", "Spot", 7},
          Effect{"PXHueEffect", "PXHueEffect_DefaultTitle", "Hue", 5},
          Effect{"PXHighlightShadowEffect", "PXHighlightSadowEffect_DefaultTitle", "Highlight", 5},
          Effect{"PXBloomEffect", "PXBloomEffect_DefaultTitle", "Bloom", 6},
          Effect{"PXGloomEffect", "PXGloomEffect_DefaultTitle", "Gloom", 6},
          Effect{"PXPosterizeEffect", "PXPosterizeEffect_DefaultTitle", "Posterize", 6},
          Effect{"PXPixellateEffect", "PXPixellateEffect_DefaultTitle", "Pixelate", 6}})
        add({e.type, "PXEffectBase", true, nullptr, nullptr, titled(e.key, e.title), fromVersion(e.version),
             nullptr, nullptr});
    return t;
}

// Function-local static initialisation is thread-safe in C++11. The vector is never modified
// afterwards, so pointers into it stay valid for the process.
const std::vector<ToolClass>& table() {
    static const std::vector<ToolClass> t = buildTable();
    return t;
}

// Returns the first class in the chain from type upward whose given operation is set. An
// unregistered type, or a chain in which none sets it, gives nullptr. The walk stops at a root
// because classNamed returns nullptr for an empty superName.
template <class Member> const ToolClass* resolving(const QString& type, Member member) {
    for (const ToolClass* c = classNamed(type); c; c = classNamed(c->superName))
        if (c->*member)
            return c;
    return nullptr;
}

} // namespace

// Linear search in registration order: with duplicate names the first would win. Returning nullptr
// for an empty name is what ends the base-chain walks.
const ToolClass* classNamed(const QString& name) {
    if (name.isEmpty())
        return nullptr;
    for (const ToolClass& c : table())
        if (c.name == name)
            return &c;
    return nullptr;
}

// A type counts as a kind of itself; an unregistered type is a kind of nothing.
bool isKindOfClass(const QString& type, const QString& base) {
    for (const ToolClass* c = classNamed(type); c; c = classNamed(c->superName))
        if (c->name == base)
            return true;
    return false;
}

// The name itself is excluded and registration order is kept, e.g. PXFilterBase gives
// PXDefaultEmptyFilter followed by the 13 filter types.
QStringList subclassesOfClass(const QString& name) {
    QStringList out;
    for (const ToolClass& c : table())
        if (c.name != name && isKindOfClass(c.name, name))
            out << c.name;
    return out;
}

QString defaultIconImagePath(const QString& type) {
    // The operation is called with the original type, not with the name of the class that supplied
    // it.
    const ToolClass* c = resolving(type, &ToolClass::defaultIconImagePath);
    return c ? c->defaultIconImagePath(type) : QString();
}

double defaultDockedNumber(const QString& type) {
    const ToolClass* c = resolving(type, &ToolClass::defaultDockedNumber);
    // Unregistered types get kNotFound and so sort last.
    return c ? c->defaultDockedNumber(type) : kNotFound;
}

QString defaultTitle(const QString& type) {
    const ToolClass* c = resolving(type, &ToolClass::defaultTitle);
    return c ? c->defaultTitle(type) : QString();
}

bool isAvailable(const QString& type) {
    // False when the type is unknown or no class in its chain has a rule, as for PXImageEditor.
    const ToolClass* c = resolving(type, &ToolClass::isAvailable);
    return c && c->isAvailable(type);
}

std::optional<std::vector<PXImageToolInfoPtr>> subtools(const QString& type) {
    const ToolClass* c = resolving(type, &ToolClass::subtools);
    return c ? c->subtools(type) : std::nullopt;
}

std::optional<QVariantMap> optionalInfo(const QString& type) {
    const ToolClass* c = resolving(type, &ToolClass::optionalInfo);
    return c ? c->optionalInfo(type) : std::nullopt;
}

double systemVersion() {
    return g_systemVersion.load();
}

void setSystemVersion(double version) {
    g_systemVersion.store(version);
}

PXImageToolInfoPtr editorToolInfo() {
    // The view-controller entry is renamed to "PXImageEditor"; a null result is returned
    // unchanged.
    auto root = PXImageToolInfo::toolInfoForToolClass("_PXImageEditorViewController");
    if (root)
        root->toolName = QStringLiteral("PXImageEditor");
    return root;
}

QVariant defaultFilterInfoForKey(const QString& filterType, const QString& key) {
    const auto& t = defaultFilterInfo();
    const auto it = t.find(filterType);
    // An unknown type or key gives an invalid QVariant, which the callers convert to 0 or an empty
    // string.
    if (it == t.end())
        return {};
    const FilterRecord& r = *it;
    if (key == QLatin1String("name"))
        return r.name;
    if (key == QLatin1String("title"))
        return r.title;
    if (key == QLatin1String("version"))
        return r.version;
    if (key == QLatin1String("dockedNum"))
        return r.dockedNum;
    return {};
}

QString filterNameOf(const QString& filterType) {
    // E.g. PXDefaultSepiaFilter gives its record's name field; unknown types give an empty string.
    return defaultFilterInfoForKey(filterType, "name").toString();
}

} // namespace PXToolRegistry
