// A stand-in for the application library, loaded by the shell window in its tests: it shows a
// plain widget and hands the test the application's endpoint of the window channel, so the test
// can speak for the application.

#include "app/main.h"

#include <QLabel>

namespace {
tocko::channel::BinaryMessenger* messenger = nullptr;
}

extern "C" {

Q_DECL_EXPORT QWidget* tocko_app_start(const TockoAppLaunch* launch) {
    messenger = launch->messenger;
    return new QLabel(QStringLiteral("test application"), launch->parent);
}

Q_DECL_EXPORT void tocko_app_stop() {
    messenger = nullptr;
}

Q_DECL_EXPORT void tocko_app_show_notice(const char*) {}

Q_DECL_EXPORT std::size_t tocko_app_take_mix_stamps(TockoMixStamp*, std::size_t) {
    return 0;
}

Q_DECL_EXPORT tocko::channel::BinaryMessenger* tocko_test_app_messenger() {
    return messenger;
}
}
