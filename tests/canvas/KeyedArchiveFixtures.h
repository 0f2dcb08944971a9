#pragma once
// The layer-list archives written by independent implementations (tests/fixtures/keyed-archive).
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStringList>

namespace fixtures {

inline QString keyedArchiveDir() {
    return QDir(QStringLiteral(POSTERLY_TEST_FIXTURES)).absoluteFilePath(QStringLiteral("keyed-archive"));
}

// A missing fixture fails the test by name, instead of reading as an empty (and so "truncated") archive.
inline QString path(const QString& name) {
    const QString p = keyedArchiveDir() + u'/' + name;
    if (!QFileInfo::exists(p))
        ADD_FAILURE() << "missing fixture file: " << p.toStdString();
    return p;
}

inline QByteArray read(const QString& name) {
    QFile f(path(name));
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read fixture file: " << f.fileName().toStdString();
        return {};
    }
    return f.readAll();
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
