#include "host/platform/linux/queued_record_sink.h"

#include <QCoreApplication>
#include <QEvent>

namespace tocko::host::linux_backend {

namespace {
const QEvent::Type kKeyRecordEvent = static_cast<QEvent::Type>(QEvent::registerEventType());
const QEvent::Type kMouseRecordEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

template <class Record>
class RecordEvent : public QEvent {
public:
    RecordEvent(QEvent::Type type, const Record& record) : QEvent(type), record(record) {}
    const Record record;
};
}  // namespace

QueuedRecordSink::QueuedRecordSink(CaptureRecordSink& receiver, QObject* parent)
    : QObject(parent), receiver_(receiver) {}

void QueuedRecordSink::takeKeyEvent(const KeyEventRecord& record) {
    QCoreApplication::postEvent(this, new RecordEvent<KeyEventRecord>(kKeyRecordEvent, record));
}

void QueuedRecordSink::takeMouseEvent(const MouseEventRecord& record) {
    QCoreApplication::postEvent(this, new RecordEvent<MouseEventRecord>(kMouseRecordEvent, record));
}

void QueuedRecordSink::customEvent(QEvent* event) {
    if (event->type() == kKeyRecordEvent)
        receiver_.takeKeyEvent(static_cast<RecordEvent<KeyEventRecord>*>(event)->record);
    else if (event->type() == kMouseRecordEvent)
        receiver_.takeMouseEvent(static_cast<RecordEvent<MouseEventRecord>*>(event)->record);
}

}  // namespace tocko::host::linux_backend
