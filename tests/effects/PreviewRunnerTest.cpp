/*
 * Checks PreviewRunner's handling of pairs of a producing job and a delivery callback: a job
 * overtaken by newer requests has its result dropped, requests made while one runs collapse to the
 * latest, and nothing is delivered after close. Jobs return 1x1 images whose red channel carries a
 * tag, so a delivery shows which job produced it. Gate holds a job until the test opens it, and
 * the checks come after MainQueue::drain, which the test relies on to run pending deliveries.
 */
#include "effects/PreviewRunner.h"
#include "platform/Queues.h"

#include <QtCore/QCoreApplication>
#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace {

// The tag must be within 0–255 to survive the round trip through the red channel.
Image tagged(int tag) {
    QImage img(1, 1, QImage::Format_ARGB32_Premultiplied);
    img.setPixel(0, 0, qRgba(tag, 0, 0, 255));
    return Image(img);
}

int tagOf(const Image& img) {
    return qRed(img.qimage().pixel(0, 0));
}

// A job that waits until the test lets it go.
struct Gate {
    // Atomic because the job's thread polls it while the test thread sets it.
    std::atomic<bool> open{false};
    void wait() const {
        while (!open.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
};

} // namespace

TEST(PreviewRunner, ALatePreviewIsDroppedAndTheLastRequestIsShown) {
    PreviewRunner runner;
    std::vector<int> shown;
    // The job lambda holds the gate by shared_ptr, so the gate stays alive however long the job
    // waits.
    auto gate = std::make_shared<Gate>();
    runner.request(
        [gate] {
            gate->wait();
            return tagged(1);
        },
        [&](const Image& i) { shown.push_back(tagOf(i)); });
    EXPECT_TRUE(runner.busy());
    // two more changes while the first runs: the middle one is replaced, the last one runs next
    runner.request([] { return tagged(2); }, [&](const Image& i) { shown.push_back(tagOf(i)); });
    runner.request([] { return tagged(3); }, [&](const Image& i) { shown.push_back(tagOf(i)); });
    gate->open = true;
    MainQueue::drain();
    EXPECT_EQ(shown, std::vector<int>{3}); // 1 came back late, 2 never ran
    EXPECT_FALSE(runner.busy());
    // Each request counts as one generation: three requests give 3.
    EXPECT_EQ(runner.generation(), 3u);
}

TEST(PreviewRunner, NothingIsDeliveredAfterClose) {
    int delivered = 0;
    auto gate = std::make_shared<Gate>();
    {
        PreviewRunner runner;
        runner.request(
            [gate] {
                gate->wait();
                return tagged(1);
            },
            [&](const Image&) { ++delivered; });
        runner.close();
        // A request made after close must not deliver either.
        runner.request([] { return tagged(2); }, [&](const Image&) { ++delivered; });
    }
    // The gate opens only after the runner is gone, so job 1 finishes late.
    gate->open = true;
    MainQueue::drain();
    EXPECT_EQ(delivered, 0);
}
