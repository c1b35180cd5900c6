#pragma once
// The X11 counterpart of posting a record to the main window: accepted transitions wait in
// order in a buffer of this object, and the GUI thread's event loop is woken once to hand all
// that wait to the receiver, later, in the order taken. Inside a capture batch nothing is woken:
// the batch's end hands them on, the backend's handler having returned from the filter by then.
// The receiver gets them inside a batch of its own (beginBatch/endBatch around the handing on).
// Taking a record allocates nothing while fewer than kReserved wait (the buffer grows beyond
// that rather than lose one).

#include <QObject>

#include <variant>
#include <vector>

#include "channel/binary_messenger.h"
#include "host/capture_filter.h"

namespace tocko::host::linux_backend {

class QueuedRecordSink : public QObject, public CaptureRecordSink {
    Q_OBJECT
public:
    static constexpr std::size_t kReserved = 256;

    // receiver must outlive this object.
    QueuedRecordSink(CaptureRecordSink& receiver, QObject* parent = nullptr);

    void takeKeyEvent(const KeyEventRecord& record) override;
    void takeMouseEvent(const MouseEventRecord& record) override;
    void beginBatch() override { ++batchDepth_; }
    void endBatch() override;

private:
    using Record = std::variant<KeyEventRecord, MouseEventRecord>;

    void take(const Record& record);
    void deliver();

    CaptureRecordSink& receiver_;
    channel::Waker wake_;
    std::vector<Record> waiting_;
    std::vector<Record> delivering_;
    int batchDepth_ = 0;
};

}  // namespace tocko::host::linux_backend
