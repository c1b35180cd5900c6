#pragma once
// What the home-state tests run against: the real sound engine on an offline audio engine with a
// data root of test recordings, a real messenger pair whose host end records every call, the
// settings store's fallback file in a temporary HOME, and an update service on 127.0.0.1.

#include "app/home/tocko_home_state.h"
#include "channel/binary_messenger.h"
#include "channel/method_channel.h"
#include "services/http_test_server.h"
#include "tests/qt_application.h"
#include "sound/sound_fixture.h"

#include <QObject>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tocko::testing {

class HomeStateTest : public QtTest {
protected:
    HomeStateTest();
    ~HomeStateTest() override;

    // Everything the start does, in the order it reached the host and the update service.
    std::vector<std::string> log;
    std::vector<channel::MethodCall> hostCalls;
    // What the host answers.
    bool hostRegistered = true;
    bool hostRefusesStartup = false;

    void storeSettings(const SettingsDocument& document) const;
    std::optional<SettingsDocument> storedSettings() const;
    // A custom pack folder with every key sound, installed in the packs folder.
    void installCustomPack(const QString& id, const QString& name) const;
    // A custom pack folder as an older version could install it: its keys slice one long recording
    // into far more sound than the engine holds for a pack.
    void installOverlongPack(const QString& id, const QString& name) const;
    // A built-in pack whose recordings take long to decode; `complete` false leaves one out.
    void writeSlowPack(const QString& packId, bool complete) const;

    TockoHomeState& start();
    // Disposes the home state and waits until its last call has reached the host.
    void stop();
    // Runs the event loop until the condition holds; fails the test after `limit`.
    bool runUntil(const std::function<bool()>& condition,
                  std::chrono::milliseconds limit = std::chrono::seconds(30));
    void runFor(std::chrono::milliseconds time);
    // The start has reached its end: host synchronised and update service asked.
    void waitForStart();
    // Voices mixed since the last call (the preview keystroke is two).
    int voicesPlayed();
    int callsNamed(std::string_view method) const;

    // The output the sound engine starts; Device with SDL_AUDIODRIVER set by the test.
    TockoSoundEngine::Output audioOutput = TockoSoundEngine::Output::Offline;
    std::vector<Notice> notices;
    // (pack count, selected index) at every rebuild since start().
    std::vector<std::pair<int, int>> rebuilds;
    std::unique_ptr<TockoHomeState> home;
    HttpTestServer updates;

private:
    QTemporaryDir homeFolder_;
    test_support::SoundDataRoot data_;
    QObject hostLoop_;
    QObject appLoop_;
    std::unique_ptr<channel::MessengerPair> pair_;
    std::unique_ptr<channel::MethodChannel> hostChannel_;
};

}  // namespace tocko::testing
