#pragma once
// The debounced settings write: every change restarts a 250 ms wait, so a burst of changes (a
// slider being dragged) ends in one write, 250 ms after the last change.

#include <QObject>
#include <QTimer>

#include <chrono>

namespace tocko {

class SettingsSaveDebouncer : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDelay{250};

    explicit SettingsSaveDebouncer(QObject* parent = nullptr);

    // Cancels the pending wait, if any, and starts a new one.
    void schedule();
    void cancel();
    bool isPending() const { return timer_.isActive(); }

signals:
    // The wait after the last change has passed: write the document now.
    void saveDue();

private:
    QTimer timer_;
};

}  // namespace tocko
