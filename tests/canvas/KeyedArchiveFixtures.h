#pragma once
// The layer-list archives written by independent implementations (shared/fixtures/keyed-archive).
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStringList>

namespace fixtures {

inline QString keyedArchiveDir() {
    QString root = qEnvironmentVariable("POSTERLY_FIXTURES");
    if (root.isEmpty()) // run by hand: the fixtures lie beside the checkout
        root =
            QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../../../shared/fixtures");
    return QDir(root).absoluteFilePath(QStringLiteral("keyed-archive"));
}

inline QString path(const QString& name) {
    return keyedArchiveDir() + u'/' + name;
}

inline QByteArray read(const QString& name) {
    QFile f(path(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Sound fixtures; each has <name>.layers.txt, plistlib/<name>.layers.txt and <name>.json.
inline const QStringList& soundNames() {
    static const QStringList names{"a_single", "b_three", "c_unicode", "d_empty", "e_dupes"};
    return names;
}

// Every archive file, sound or not: the seeds of the fuzz test.
inline QStringList allArchives() {
    QStringList files;
    for (const QString& n : QDir(keyedArchiveDir()).entryList({"*.layers.txt"}, QDir::Files, QDir::Name))
        files << n;
    for (const QString& n : soundNames())
        files << QStringLiteral("plistlib/%1.layers.txt").arg(n);
    return files;
}

} // namespace fixtures
