#pragma once
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>

// Diagnostic lines. They go to stderr unless a sink (a test) takes them.
namespace Log {
void write(const QString& line);
void setSink(std::function<void(const QString&)> sink);
} // namespace Log

// Collects log lines while alive (tests).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    const QStringList& lines() const { return lines_; }
    bool contains(const QString& line) const { return lines_.contains(line); }
    void clear() { lines_.clear(); }

private:
    QStringList lines_;
};
