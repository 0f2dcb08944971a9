#pragma once
#include "platform/Image.h"

#include <functional>
#include <memory>

// Runs one tool's image work off the user-interface thread and hands the
// result back on it. Every request gets a generation number; a result is
// shown only if no newer request was made and the tool is still open, so a
// late preview never lands over a newer one or after the tool closed. While
// one job runs, further requests collapse into one pending job (the newest),
// started when the running one ends: the preview always ends on the last
// value the user chose. The work gets its parameters by value and holds no
// pointer to the tool.
//
// Use it from the user-interface thread only.
class PreviewRunner {
public:
    using Work = std::function<Image()>;
    using Deliver = std::function<void(const Image&)>;

    PreviewRunner();
    ~PreviewRunner(); // closes

    void request(Work work, Deliver deliver);
    // Drops running and pending work: nothing more is delivered.
    void close();
    bool busy() const;
    quint64 generation() const;

private:
    struct State;
    static void start(const std::shared_ptr<State>& state);
    std::shared_ptr<State> state_;
};
