#include "platform/MediaBackend.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QLibraryInfo>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

// A backend that is not there is told before Qt Multimedia is touched (it would stop the program).
TEST(MediaBackend, AMissingBackendIsToldAndAnInstalledOneFound) {
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    // Not a plugin at all: a stray file in the folder is passed over.
    QDir().mkpath(empty.path() + "/multimedia");
    QFile stray(empty.path() + "/multimedia/libstray.so");
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.write("not a library");
    stray.close();
    EXPECT_EQ(MediaBackend::missing("ffmpeg", {empty.path()}), "no media backend is installed");
    EXPECT_EQ(MediaBackend::missing("", {}), "no media backend is installed");

    const QString qtPlugins = QLibraryInfo::path(QLibraryInfo::PluginsPath);
    if (QDir(qtPlugins + "/multimedia").isEmpty())
        GTEST_SKIP() << "Qt Multimedia's backends are not installed here";
    EXPECT_EQ(MediaBackend::missing("", {empty.path(), qtPlugins}), "") << "any backend will do";
    const QString none = MediaBackend::missing("none", {qtPlugins});
    EXPECT_TRUE(none.startsWith("the media backend \"none\" is not installed")) << none.toStdString();
    EXPECT_TRUE(none.contains("ffmpeg") || none.contains("gstreamer")) << "and says which are";
}
