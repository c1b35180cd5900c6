#include "app/window/queued_poster.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>

namespace tocko {

channel::Poster queuedPoster(QObject* context) {
    return [guard = QPointer<QObject>(context)](std::function<void()> task) {
        if (!guard) return;
        QMetaObject::invokeMethod(guard.data(), std::move(task), Qt::QueuedConnection);
    };
}

}  // namespace tocko
