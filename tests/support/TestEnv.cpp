/*
 * Gives each test its own temporary documents folder and settings file, puts the shared scheduler
 * on virtual time and sets the screen scale. The destructor puts the process-wide settings back
 * for the next test.
 */
#include "tests/support/TestEnv.h"

#include "platform/DocumentsFolder.h"
#include "platform/Queues.h"
#include "platform/Scheduler.h"
#include "platform/Screen.h"
#include "platform/UserDefaults.h"

// The temporary folder is made first in the initializer, so documents() and settingsPath() already
// point into it here.
TestEnv::TestEnv(double scale) : dir_(std::make_unique<QTemporaryDir>()) {
    DocumentsFolder::setPath(documents());
    UserDefaults::setStorePath(settingsPath());
    Scheduler::shared().setVirtual(true);
    Screen::setMainScale(scale);
    // The first-run guide has been seen: screens take touches at once. Tests
    // of the guide remove the key.
    UserDefaults::standard().setBool("downloaded", true);
}

// Drains the main queue before leaving virtual time, so work the test queued still runs under the
// clock it was queued for. It also resets the bottom inset, which tests may have changed.
TestEnv::~TestEnv() {
    MainQueue::drain();
    Scheduler::shared().setVirtual(false);
    Screen::setMainScale(1.0);
    Screen::setBottomSafeAreaInset(0);
}

QString TestEnv::documents() const {
    return dir_->path() + "/Documents";
}
QString TestEnv::settingsPath() const {
    return dir_->path() + "/defaults.ini";
}

// Strips the gtest sharding variables from a copy of this process's environment, leaving
// everything else as it is.
QProcessEnvironment childTestEnvironment() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE"})
        environment.remove(name);
    return environment;
}
