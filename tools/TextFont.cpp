#include "tools/TextFont.h"

#include "platform/Log.h"

#include <QtCore/QSet>
#include <QtGui/QFontDatabase>
#include <QtGui/QFontInfo>

namespace {
QString& current() {
    static QString name = TextFont::kDefaultName;
    return name;
}

bool isRegularStyle(const QString& style) {
    return style.compare("Regular", Qt::CaseInsensitive) == 0 ||
           style.compare("Book", Qt::CaseInsensitive) == 0 ||
           style.compare("Normal", Qt::CaseInsensitive) == 0 ||
           style.compare("Roman", Qt::CaseInsensitive) == 0;
}

// Well-known names that are rarely installed under that name, and the
// metric-compatible face the installer brings for each. Where that face is
// present it is the answer, whatever else the machine has: the system's own
// substitutions differ from one desktop to the next (with the URW fonts of
// a print setup, "Helvetica" becomes "Nimbus Sans"), and a design's text
// should not change its face with them.
struct Stand {
    const char* name;
    const char* family;
};
constexpr Stand kStandIns[] = {
    {"Helvetica", "Liberation Sans"},  {"Arial", "Liberation Sans"},
    {"Times", "Liberation Serif"},     {"Times New Roman", "Liberation Serif"},
    {"Courier", "Liberation Mono"},    {"Courier New", "Liberation Mono"},
};

// What the font system answers for a family nobody has: its last resort.
QString lastResortFamily() {
    QFont probe(QStringLiteral("Posterly No Such Face 7f3c"));
    return QFontInfo(probe).family();
}
} // namespace

QString TextFont::currentName() {
    return current();
}

void TextFont::setCurrentName(const QString& name) {
    current() = name.isEmpty() ? kDefaultName : name;
}

QString TextFont::standInFor(const QString& name) {
    for (const Stand& s : kStandIns)
        if (name.compare(QLatin1String(s.name), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(s.family);
    return {};
}

QString TextFont::nameFor(const QString& family, const QString& style) {
    return style.isEmpty() || isRegularStyle(style) ? family : family + " " + style;
}

std::optional<QFont> TextFont::resolve(const QString& name) {
    const QString n = name.trimmed();
    if (n.isEmpty())
        return std::nullopt;
    const QStringList families = QFontDatabase::families();
    if (const QString stand = standInFor(n); !stand.isEmpty() && families.contains(stand))
        return QFont(stand);
    for (const QString& family : families)
        if (family.compare(n, Qt::CaseInsensitive) == 0)
            return QFont(family);
    // "Family Style": the longest family the name starts with.
    QString best;
    for (const QString& family : families)
        if (n.size() > family.size() + 1 && n.startsWith(family + " ", Qt::CaseInsensitive) &&
            family.size() > best.size())
            best = family;
    if (!best.isEmpty()) {
        const QString style = n.mid(best.size() + 1);
        for (const QString& s : QFontDatabase::styles(best))
            if (s.compare(style, Qt::CaseInsensitive) == 0) {
                QFont f = QFontDatabase::font(best, s, 12);
                f.setFamilies({best});
                return f;
            }
    }
    // Not installed under that name: the system's substitution rules may map
    // it to a metric-compatible face. Anything else they answer is only the
    // last resort, which does not count as a match.
    QFont requested(n);
    const QString answered = QFontInfo(requested).family();
    if (!answered.isEmpty() && answered != lastResortFamily())
        return requested;
    return std::nullopt;
}

QFont TextFont::fontForName(const QString& name) {
    if (std::optional<QFont> f = resolve(name))
        return *f;
    static QSet<QString> reported;
    if (!reported.contains(name)) {
        reported.insert(name);
        Log::write(kNoFaceLog.arg(name, kFallbackFamily));
    }
    return QFont(kFallbackFamily);
}
