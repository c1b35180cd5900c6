#include "channel/wake_group.h"

#include <deque>
#include <utility>

namespace tocko::channel {

struct WakeGroup::State {
    struct Member {
        std::function<void()> drain;
        bool marked = false;
    };

    void mark(std::size_t index) {
        members[index].marked = true;
        // A running group, or a held one, runs the drain before it stops: no turn needed.
        if (running > 0 || holds > 0 || wakePosted) return;
        wakePosted = true;
        loopWake();
    }

    // May run inside itself (a nested loop taking the wake, a batch read there): the drains take
    // their queues in order, so the inner run just delivers the next ones.
    void run() {
        wakePosted = false;
        ++running;
        for (bool ran = true; ran;) {
            ran = false;
            for (Member& member : members) {
                if (!member.marked) continue;
                member.marked = false;
                ran = true;
                member.drain();
            }
        }
        --running;
    }

    // A deque: a member added while a drain runs leaves the running one in place.
    std::deque<Member> members;
    Waker loopWake;
    int holds = 0;
    int running = 0;
    bool wakePosted = false;
};

WakeGroup::WakeGroup(const WakerFactory& loopWaker) : state_(std::make_shared<State>()) {
    state_->loopWake = loopWaker([weak = std::weak_ptr(state_)] {
        if (const auto state = weak.lock()) state->run();
    });
}

WakeGroup::~WakeGroup() = default;

WakerFactory WakeGroup::member() {
    return [weak = std::weak_ptr(state_)](std::function<void()> drain) -> Waker {
        const auto state = weak.lock();
        if (!state || !state->loopWake) return {};
        state->members.push_back({std::move(drain)});
        return [weak, index = state->members.size() - 1] {
            if (const auto alive = weak.lock()) alive->mark(index);
        };
    };
}

void WakeGroup::hold() { ++state_->holds; }

void WakeGroup::release() {
    if (--state_->holds == 0) state_->run();
}

}  // namespace tocko::channel
