#pragma once
#include <QtCore/QProcessEnvironment>
#include <QtCore/QTemporaryDir>
#include <memory>

// A fresh documents folder, settings store and virtual clock for one test, on
// a screen of the given scale (pixels per point); restores the process-wide
// state afterwards. Pixel tests run at 1 and at 2, the tablets' scale.
class TestEnv {
public:
    explicit TestEnv(double scale = 1.0);
    ~TestEnv();
    QString documents() const;
    QString settingsPath() const;

private:
    std::unique_ptr<QTemporaryDir> dir_;
};

// The environment for this test binary started again as a child running one named test: without
// the parent's shard settings, which would otherwise hand the child's one test to another shard.
QProcessEnvironment childTestEnvironment();
