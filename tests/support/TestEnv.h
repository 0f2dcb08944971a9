#pragma once
#include <QtCore/QTemporaryDir>
#include <memory>

// A fresh documents folder, settings store and virtual clock for one test;
// restores the process-wide state afterwards.
class TestEnv {
public:
    TestEnv();
    ~TestEnv();
    QString documents() const;
    QString settingsPath() const;

private:
    std::unique_ptr<QTemporaryDir> dir_;
};
