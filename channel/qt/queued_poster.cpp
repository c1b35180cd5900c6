#include "channel/qt/queued_poster.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <array>
#include <new>

namespace tocko {

namespace {

const QEvent::Type kWakeEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// Qt deletes a posted event after delivery; the pool gives that memory back to a slot. A waker
// has at most one wake under way, so a few slots cover every waker of the program; more take the
// heap.
class WakeEvent : public QEvent {
public:
    WakeEvent() : QEvent(kWakeEvent) {}

    static void* operator new(std::size_t size) {
        if (size == sizeof(WakeEvent)) {
            for (Slot& slot : pool()) {
                if (!slot.used) {
                    slot.used = true;
                    return slot.bytes;
                }
            }
        }
        return ::operator new(size);
    }

    static void operator delete(void* memory, std::size_t size) {
        for (Slot& slot : pool()) {
            if (memory == slot.bytes) {
                slot.used = false;
                return;
            }
        }
        ::operator delete(memory, size);
    }

private:
    struct Slot {
        alignas(QEvent) unsigned char bytes[sizeof(QEvent) + 16];
        bool used = false;
    };
    static std::array<Slot, 8>& pool() {
        static std::array<Slot, 8> free;
        return free;
    }
};
static_assert(sizeof(WakeEvent) <= sizeof(QEvent) + 16);

// Receives the wake events of one waker and runs its drain.
class DrainTarget : public QObject {
public:
    DrainTarget(std::function<void()> drain, QObject* parent) : QObject(parent), drain_(std::move(drain)) {}

protected:
    void customEvent(QEvent* event) override {
        if (event->type() == kWakeEvent) drain_();
    }

private:
    std::function<void()> drain_;
};

}  // namespace

channel::Poster queuedPoster(QObject* context) {
    return [guard = QPointer<QObject>(context)](std::function<void()> task) {
        if (!guard) return;
        QMetaObject::invokeMethod(guard.data(), std::move(task), Qt::QueuedConnection);
    };
}

channel::WakerFactory queuedWaker(QObject* context) {
    return [guard = QPointer<QObject>(context)](std::function<void()> drain) -> channel::Waker {
        if (!guard) return {};
        const QPointer<DrainTarget> target = new DrainTarget(std::move(drain), guard.data());
        return [target] {
            if (target) QCoreApplication::postEvent(target.data(), new WakeEvent);
        };
    };
}

}  // namespace tocko
