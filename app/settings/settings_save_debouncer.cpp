#include "app/settings/settings_save_debouncer.h"

namespace tocko {

SettingsSaveDebouncer::SettingsSaveDebouncer(QObject* parent) : QObject(parent) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(kDelay);
    connect(&timer_, &QTimer::timeout, this, &SettingsSaveDebouncer::saveDue);
}

void SettingsSaveDebouncer::schedule() { timer_.start(); }

void SettingsSaveDebouncer::cancel() { timer_.stop(); }

}  // namespace tocko
