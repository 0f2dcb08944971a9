/*
 * Finds the editor's resource bundle among the application's resources and builds image paths and
 * localized texts from it. The texts come from a table that is read from the bundle's
 * "Localizable.strings" on first use and cached under a lock. reloadStrings drops that cache, so
 * the next lookup reads the file again. localizedStringWithDefault checks the application's own
 * table before it falls back to the bundle's.
 */
#include "effects/PXImageEditorTheme.h"

#include "effects/ImageUtility.h"
#include "platform/Resources.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QMutex>
#include <QtCore/QTextStream>

namespace {

// The application's own texts, keyed like the bundle's. Empty means "use the
// bundle's", which is the case for every key in English.
const QHash<QString, QString>& applicationStrings() {
    static const QHash<QString, QString> strings;
    return strings;
}

// "Localizable.strings" of the bundle: lines `"key" = "value";`.
QHash<QString, QString> readStringsFile(const QString& path) {
    QHash<QString, QString> out;
    QFile f(path);
    // A missing or unreadable file yields an empty table, so every lookup then answers its
    // default.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return out;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        // Lines that do not open with a quote, such as blank lines and comments, are skipped.
        if (!line.startsWith('"'))
            continue;
        // For `"OK" = "Done";` the key ends at the second quote and the value runs from the third
        // quote to the last quote of the line, giving key OK and value Done.
        const int keyEnd = line.indexOf('"', 1);
        const int valueStart = line.indexOf('"', keyEnd + 1);
        const int valueEnd = line.lastIndexOf('"');
        // A line with too few quotes has no key-value pair and is skipped.
        if (keyEnd < 0 || valueStart < 0 || valueEnd <= valueStart)
            continue;
        out.insert(line.mid(1, keyEnd - 1), line.mid(valueStart + 1, valueEnd - valueStart - 1));
    }
    return out;
}

QMutex g_stringsLock;
std::optional<QHash<QString, QString>> g_bundleStrings;

} // namespace

PXImageEditorTheme& PXImageEditorTheme::theme() {
    static PXImageEditorTheme shared;
    return shared;
}

QFont PXImageEditorTheme::toolbarTextFont() const {
    QFont f;
    f.setPixelSize(10);
    return f;
}

QString PXImageEditorTheme::bundle() {
    const QString path =
        QDir(Resources::directory()).filePath(theme().bundleName + QStringLiteral(".bundle"));
    // The folder is checked on every call, so a bundle that appears or disappears is seen at once.
    return QFileInfo(path).isDir() ? path : QString();
}

QString PXImageEditorTheme::imagePathNamed(const QString& type, const QString& name) {
    const QString root = bundle();
    // A type or name holding a slash or ".." is refused, so each lookup names exactly one type
    // folder and one file inside the colour folder.
    if (root.isEmpty() || name.isEmpty() || name.contains('/') || name.contains(QLatin1String("..")) ||
        type.contains('/') || type.contains(QLatin1String("..")))
        return {};
    return root + QStringLiteral("/%1/%2/%3").arg(type, theme().toolIconColor, name);
}

Image PXImageEditorTheme::imageNamedImage(const QString& type, const QString& name) {
    const QString path = imagePathNamed(type, name);
    return path.isEmpty() ? Image() : ImageUtility::fastImageWithContentsOfFile(path);
}

QString PXImageEditorTheme::bundleLocalizedStringWithDefault(const QString& key,
                                                             const QString& defaultValue) {
    QMutexLocker lock(&g_stringsLock);
    // The table is filled on first use; a missing bundle caches an empty table, which stays until
    // reloadStrings.
    if (!g_bundleStrings) {
        const QString root = bundle();
        g_bundleStrings = root.isEmpty() ? QHash<QString, QString>()
                                         : readStringsFile(root + QStringLiteral("/Localizable.strings"));
    }
    return g_bundleStrings->value(key, defaultValue);
}

QString PXImageEditorTheme::localizedStringWithDefault(const QString& key, const QString& defaultValue) {
    // Using the key as the default lets a missing entry and an empty entry both fall through to
    // the bundle.
    const QString own = applicationStrings().value(key, key);
    if (own != key && !own.isEmpty())
        return own;
    return bundleLocalizedStringWithDefault(key, defaultValue);
}

void PXImageEditorTheme::reloadStrings() {
    QMutexLocker lock(&g_stringsLock);
    g_bundleStrings.reset();
}
