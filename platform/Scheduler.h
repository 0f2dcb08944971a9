#pragma once
#include <functional>
#include <vector>

// Delayed calls on the user-interface thread. In virtual mode (tests) time
// stands still until advance() moves it, which runs what fell due in order.
class Scheduler {
public:
    static Scheduler& shared();

    void after(double seconds, std::function<void()> work);

    void setVirtual(bool on);
    double now() const { return now_; }
    void advance(double seconds);

private:
    struct Call {
        double due;
        unsigned long seq;
        std::function<void()> work;
    };
    bool virtual_ = false;
    double now_ = 0;
    unsigned long seq_ = 0;
    std::vector<Call> pending_;
};
