#include "host/platform/linux/queued_record_sink.h"

#include "channel/qt/queued_poster.h"

namespace tocko::host::linux_backend {

QueuedRecordSink::QueuedRecordSink(CaptureRecordSink& receiver, QObject* parent)
    : QObject(parent), receiver_(receiver), wake_(queuedWaker(this)([this] { deliver(); })) {
    waiting_.reserve(kReserved);
    delivering_.reserve(kReserved);
}

void QueuedRecordSink::takeKeyEvent(const KeyEventRecord& record) { take(record); }

void QueuedRecordSink::takeMouseEvent(const MouseEventRecord& record) { take(record); }

void QueuedRecordSink::take(const Record& record) {
    waiting_.push_back(record);
    if (waiting_.size() == 1 && batchDepth_ == 0) wake_();
}

void QueuedRecordSink::endBatch() {
    // A wake still pending from a record taken outside the batch finds nothing left: harmless.
    if (--batchDepth_ == 0 && !waiting_.empty()) deliver();
}

void QueuedRecordSink::deliver() {
    // Records taken while these are delivered wait for the next wake.
    waiting_.swap(delivering_);
    // Handed on as a batch too: the receiver may finish its work once, at the end.
    receiver_.beginBatch();
    for (const Record& record : delivering_) {
        if (const auto* key = std::get_if<KeyEventRecord>(&record))
            receiver_.takeKeyEvent(*key);
        else
            receiver_.takeMouseEvent(std::get<MouseEventRecord>(record));
    }
    receiver_.endBatch();
    delivering_.clear();
}

}  // namespace tocko::host::linux_backend
