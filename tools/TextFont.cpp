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

QString TextFont::nameFor(const QString& family, const QString& style) {
    return style.isEmpty() || isRegularStyle(style) ? family : family + " " + style;
}

std::optional<QFont> TextFont::resolve(const QString& name) {
    const QString n = name.trimmed();
    if (n.isEmpty())
        return std::nullopt;
    const QStringList families = QFontDatabase::families();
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
