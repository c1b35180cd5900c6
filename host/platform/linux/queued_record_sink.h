#pragma once
// The X11 counterpart of posting a record to the main window: each accepted transition becomes
// a posted event that carries its record, delivered later on the GUI thread's event loop in the
// order posted. The event, and with it the record, belongs to the queue until delivery and is
// freed after it, also when the receiver ignores it.

#include <QObject>

#include "host/capture_filter.h"

namespace tocko::host::linux_backend {

class QueuedRecordSink : public QObject, public CaptureRecordSink {
    Q_OBJECT
public:
    // receiver must outlive this object.
    QueuedRecordSink(CaptureRecordSink& receiver, QObject* parent = nullptr);

    void takeKeyEvent(const KeyEventRecord& record) override;
    void takeMouseEvent(const MouseEventRecord& record) override;

protected:
    void customEvent(QEvent* event) override;

private:
    CaptureRecordSink& receiver_;
};

}  // namespace tocko::host::linux_backend
