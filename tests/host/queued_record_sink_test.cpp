// The X11 record queue: records taken outside a capture batch reach the receiver after a turn of
// the event loop; records taken in a batch reach it when the batch ends, in the order taken, with
// no event posted for them (one wake-up fewer per key). Either way the receiver takes them inside
// one batch of its own, whose end sends them on.

#include "host/capture_filter.h"
#include "host/platform/linux/queued_record_sink.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QTest>

#include <vector>

namespace tocko::host::linux_backend {
namespace {

using namespace input_message;

constexpr std::uint32_t kVkA = 0x41;
constexpr std::uint32_t kVkB = 0x42;
constexpr std::uint32_t kVkC = 0x43;

class KeyLog : public CaptureRecordSink {
public:
    void takeKeyEvent(const KeyEventRecord& record) override {
        keys.push_back({record.position, record.down});
        if (depth == 0) ++outsideABatch;
    }
    void takeMouseEvent(const MouseEventRecord&) override {}
    void beginBatch() override { ++depth; }
    void endBatch() override {
        if (--depth == 0) ++batches;
    }
    struct Key {
        std::uint8_t position;
        bool down;
        bool operator==(const Key&) const = default;
    };
    std::vector<Key> keys;
    // The receiver's batches: it sends what they held on when the outermost one ends.
    int depth = 0;
    int batches = 0;
    int outsideABatch = 0;
};

// Counts the events handled by the queue's objects (its wakes go to a child of it).
class PostedEvents : public QObject {
public:
    explicit PostedEvents(const QObject& queue) : queue_(queue) { QCoreApplication::instance()->installEventFilter(this); }
    bool eventFilter(QObject* receiver, QEvent*) override {
        if (receiver == &queue_ || receiver->parent() == &queue_) ++count;
        return false;
    }
    int count = 0;

private:
    const QObject& queue_;
};

class QueuedRecordSinkTest : public ::testing::Test {
protected:
    void stroke(std::uint32_t vk) {
        filter.keyboardInput(vk, kKeyDown, 0);
        filter.keyboardInput(vk, kKeyUp, 0);
    }
    // Long enough for any posted event to be handled; only a hang reaches the limit.
    void turnTheLoop() {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    KeyLog log;
    QueuedRecordSink queue{log};
    PostedEvents posted{queue};
    CaptureFilter filter{queue, [] { return DragDistance{}; }};
};

using Key = KeyLog::Key;

TEST_F(QueuedRecordSinkTest, OutsideABatchRecordsArriveAfterATurnOfTheLoop) {
    stroke(kVkA);
    EXPECT_TRUE(log.keys.empty()) << "handed on inside the capture callback";
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.keys.size() == 2; }, 30000));
    EXPECT_EQ(log.keys, (std::vector<Key>{{kVkA, true}, {kVkA, false}}));
    EXPECT_EQ(posted.count, 1) << "one wake for the records waiting together";
    EXPECT_EQ(log.batches, 1) << "handed on together, in one batch of the receiver";
    EXPECT_EQ(log.outsideABatch, 0);
}

TEST_F(QueuedRecordSinkTest, ABatchHandsItsRecordsOnAtItsEndWithoutAWake) {
    {
        const CaptureFilter::Batch batch(filter);
        stroke(kVkA);
        {
            const CaptureFilter::Batch inner(filter);
            stroke(kVkB);
        }
        EXPECT_TRUE(log.keys.empty()) << "handed on before the outer batch ended";
    }
    EXPECT_EQ(log.keys, (std::vector<Key>{{kVkA, true}, {kVkA, false}, {kVkB, true}, {kVkB, false}}));
    turnTheLoop();
    EXPECT_EQ(posted.count, 0);
    EXPECT_EQ(log.keys.size(), 4u) << "a record handed on twice";
    EXPECT_EQ(log.batches, 1) << "the inner batch's end handed its records on alone";
    EXPECT_EQ(log.outsideABatch, 0);
}

TEST_F(QueuedRecordSinkTest, RecordsWaitingFromBeforeABatchKeepTheirPlace) {
    filter.keyboardInput(kVkA, kKeyDown, 0);
    {
        const CaptureFilter::Batch batch(filter);
        filter.keyboardInput(kVkA, kKeyUp, 0);
        stroke(kVkB);
    }
    filter.keyboardInput(kVkC, kKeyDown, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.keys.size() == 5; }, 30000));
    turnTheLoop();
    EXPECT_EQ(log.keys, (std::vector<Key>{{kVkA, true}, {kVkA, false}, {kVkB, true}, {kVkB, false}, {kVkC, true}}));
}

}  // namespace
}  // namespace tocko::host::linux_backend
