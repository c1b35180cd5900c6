#pragma once
// A hand-driven event loop for one messenger endpoint: posted tasks wait until the test runs them.

#include "channel/binary_messenger.h"

#include <deque>
#include <functional>

namespace tocko::channel::testing {

class TaskQueue {
public:
    Poster poster() {
        return [this](std::function<void()> task) { tasks_.push_back(std::move(task)); };
    }

    // Wakes the endpoint's event lane by posting its drain like any other task.
    WakerFactory waker() {
        return [this](std::function<void()> drain) -> Waker {
            return [this, drain = std::move(drain)] { tasks_.push_back(drain); };
        };
    }

    bool empty() const { return tasks_.empty(); }

    // Runs the tasks in posting order, including those posted meanwhile; returns how many ran.
    int run() {
        int count = 0;
        while (!tasks_.empty()) {
            auto task = std::move(tasks_.front());
            tasks_.pop_front();
            task();
            ++count;
        }
        return count;
    }

private:
    std::deque<std::function<void()>> tasks_;
};

// Both endpoints of a pair, each on its own hand-driven loop (events to the host take the lane).
struct QueuedPair {
    TaskQueue hostLoop;
    TaskQueue appLoop;
    MessengerPair pair{hostLoop.poster(), appLoop.poster(), hostLoop.waker()};

    // Runs both loops until neither has work left.
    void settle() {
        while (!hostLoop.empty() || !appLoop.empty()) {
            hostLoop.run();
            appLoop.run();
        }
    }
};

}  // namespace tocko::channel::testing
