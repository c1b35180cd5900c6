// Records posted to the message-only window: delivered in order and freed after delivery, freed
// undelivered when the window goes first.

#include "host/platform/win32/message_window_sink.h"

#include <gtest/gtest.h>

#include <vector>

namespace tocko::host::win32 {
namespace {

class Received : public CaptureRecordSink {
public:
    void takeKeyEvent(const KeyEventRecord& record) override { order.push_back(record.down ? 'K' : 'k'); }
    void takeMouseEvent(const MouseEventRecord& record) override { order.push_back(record.down ? 'M' : 'm'); }
    std::vector<char> order;
};

void pumpMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

TEST(MessageWindowSink, RecordsArriveInPostingOrderAndAreFreedAfterDelivery) {
    Received received;
    MessageWindowSink sink(received);
    ASSERT_NE(sink.window(), nullptr);
    sink.takeKeyEvent({"alpha", true, -0.45, 0});
    sink.takeMouseEvent({true, 0});
    sink.takeMouseEvent({false, 0});
    sink.takeKeyEvent({"alpha", false, -0.45, 0});
    EXPECT_EQ(MessageWindowSink::outstandingRecords(), 4);
    EXPECT_TRUE(received.order.empty()) << "nothing is delivered inside the posting call";
    pumpMessages();
    EXPECT_EQ(received.order, (std::vector<char>{'K', 'M', 'm', 'k'}));
    EXPECT_EQ(MessageWindowSink::outstandingRecords(), 0);
}

TEST(MessageWindowSink, RecordsStillQueuedWhenTheWindowGoesAreFreedUndelivered) {
    Received received;
    {
        MessageWindowSink sink(received);
        sink.takeKeyEvent({"space", true, 0.0, 0});
        sink.takeMouseEvent({true, 0});
        EXPECT_EQ(MessageWindowSink::outstandingRecords(), 2);
    }
    EXPECT_EQ(MessageWindowSink::outstandingRecords(), 0);
    pumpMessages();
    EXPECT_TRUE(received.order.empty());
}

}  // namespace
}  // namespace tocko::host::win32
