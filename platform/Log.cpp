/*
 * Sends log lines to stderr or to one replaceable sink, with a mutex that also keeps sink calls
 * one at a time.
 */
#include "platform/Log.h"

#include <cstdio>
#include <mutex>

namespace {
std::mutex g_mutex;
std::function<void(const QString&)> g_sink;
} // namespace

void Log::write(const QString& line) {
    std::lock_guard lock(g_mutex);
    if (g_sink) {
        g_sink(line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
}

void Log::setSink(std::function<void(const QString&)> sink) {
    std::lock_guard lock(g_mutex);
    g_sink = std::move(sink);
}

LogCapture::LogCapture() {
    // There is only one sink: a second capture replaces the first, and either destructor removes
    // whichever sink is set.
    Log::setSink([this](const QString& l) { lines_.append(l); });
}

LogCapture::~LogCapture() {
    Log::setSink(nullptr);
}
