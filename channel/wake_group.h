#pragma once
// One wake for several drains on one loop: the host's and the application's endpoints live on
// the GUI thread, so a call, the event its handler sends back and the reply are delivered in one
// turn of the loop, whichever endpoint each is sent to, instead of one turn per hop.
//
// A hold defers the wake: while it lasts, wakes only mark their drains, and the end of the
// outermost hold runs them at once, in the caller's turn. The capture batch holds the group, so a
// key's event reaches the application before the turn that read it ends.
//
// Drains run until none is marked; one that runs a nested event loop would see nothing delivered
// until it returns (no handler of ours does).

#include "channel/binary_messenger.h"

#include <memory>

namespace tocko::channel {

class WakeGroup {
public:
    // `loopWaker` makes the waker that asks the loop for one turn running the group's drains.
    explicit WakeGroup(const WakerFactory& loopWaker);
    WakeGroup(const WakeGroup&) = delete;
    WakeGroup& operator=(const WakeGroup&) = delete;
    ~WakeGroup();

    // Wakers for the members (a MessengerPair's endpoints), made while the group is set up.
    WakerFactory member();

    void hold();
    void release();

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace tocko::channel
