#include "home/home_fixture.h"

#include "app/settings/secure_storage_file.h"
#include "channel/qt/queued_poster.h"
#include "app/window/windows_window.h"
#include "audio/wav_fixture.h"
#include "channel/window_protocol.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>
#include <sndfile.h>

namespace tocko::testing {

HomeStateTest::HomeStateTest() {
    // The store's fallback file, the packs folder and the keyring all hang off HOME; no session
    // bus answers, so the store writes its private file.
    qputenv("HOME", homeFolder_.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (homeFolder_.path() + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (homeFolder_.path() + "/.local/share").toUtf8());
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tocko-test-bus");

    pair_ = std::make_unique<channel::MessengerPair>(queuedPoster(&hostLoop_), queuedPoster(&appLoop_));
    hostChannel_ = std::make_unique<channel::MethodChannel>(pair_->host(), channel::window::kChannelName);
    hostChannel_->setMethodCallHandler([this](const channel::MethodCall& call, channel::MethodReply reply) {
        log.push_back(call.method);
        hostCalls.push_back(call);
        if (call.method == channel::window::kGetStartOnStartup) {
            reply.success(hostRegistered);
        } else if (call.method == channel::window::kSetStartOnStartup && hostRefusesStartup) {
            reply.error(channel::window::kStartupFailed, channel::window::kStartupFailedMessage);
        } else {
            reply.success();
        }
    });
    WindowsWindow::attach(&pair_->app());

    updates.respondWith([this](const RecordedRequest&) {
        log.push_back("update check with " + home->soundEngine()->currentPackId().value_or("none").toStdString());
        return CannedResponse(200, R"({"version":"1.0.0"})");
    });
}

HomeStateTest::~HomeStateTest() {
    if (home && home->onScreen()) stop();
    home.reset();
    WindowsWindow::setEventHandler({});
    WindowsWindow::attach(nullptr);
}

void HomeStateTest::storeSettings(const SettingsDocument& document) const {
    SecureStorageFile(SecureStorageFile::defaultPath()).write(QByteArray::fromStdString(document.dump()));
}

std::optional<SettingsDocument> HomeStateTest::storedSettings() const {
    const auto text = SecureStorageFile(SecureStorageFile::defaultPath()).read();
    if (!text) return std::nullopt;
    return SettingsDocument::parse(text->toStdString());
}

void HomeStateTest::installCustomPack(const QString& id, const QString& name) const {
    const QString folder = LocalPackRepository::defaultPacksFolder() + u'/' + id;
    SettingsDocument sounds = SettingsDocument::object();
    for (const QString& category : sound::kKeyCategories) {
        for (const QString& state : sound::kStates) {
            const QString file = QStringLiteral("sounds/%1_%2.wav").arg(category, state);
            sounds[category.toStdString()][state.toStdString()] = file.toStdString();
            QDir().mkpath(folder + "/sounds");
            audio::test_support::writeWav((folder + u'/' + file).toStdString(), SF_FORMAT_PCM_16,
                                          audio::kSampleRate, 1,
                                          audio::test_support::sine(1000, 0.02, audio::kSampleRate, 4410));
        }
    }
    const SettingsDocument manifest = {
        {"schemaVersion", 1}, {"id", id.toStdString()},   {"name", name.toStdString()},
        {"kind", "TEST / LINEAR"}, {"key", "TP"},          {"color", "#2251FF"},
        {"sounds", sounds},
    };
    QFile file(folder + "/manifest.json");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(manifest.dump()));
}

void HomeStateTest::installOverlongPack(const QString& id, const QString& name) const {
    installCustomPack(id, name);
    const QString folder = LocalPackRepository::defaultPacksFolder() + u'/' + id;
    audio::test_support::writeWav((folder + QStringLiteral("/sounds/board.wav")).toStdString(), SF_FORMAT_PCM_16, 8000,
                                  1, audio::test_support::sine(440, 0.02, 8000, 61 * 8000));
    QFile file(folder + "/manifest.json");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    SettingsDocument manifest = SettingsDocument::parse(file.readAll().toStdString());
    file.close();
    manifest["schemaVersion"] = 2;
    int part = 0;
    for (const char* key : {"KeyA", "KeyB", "KeyC", "KeyD"}) {
        SettingsDocument clips = SettingsDocument::array();
        for (int i = 0; i < 32; ++i, ++part)
            clips.push_back({{"file", "sounds/board.wav"}, {"start", 0.15 * part}, {"end", 0.15 * part + 60000}});
        manifest["keys"][key]["down"] = clips;
    }
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray::fromStdString(manifest.dump()));
}

void HomeStateTest::writeSlowPack(const QString& packId, bool complete) const {
    // Eighteen seconds a recording: decoding the pack takes far longer than reusing a cached one,
    // and its eight sounds stay within what the engine holds for one pack.
    const auto samples = audio::test_support::sine(440, 0.02, audio::kSampleRate, 18 * audio::kSampleRate);
    for (const QString& category : sound::kKeyCategories) {
        for (const QString& state : sound::kStates) {
            if (!complete && category == sound::kBackspace && state == sound::kUp) continue;
            const QString path = data_.path() + QStringLiteral("/assets/%1/%2_%3.wav").arg(packId, category, state);
            QDir().mkpath(QFileInfo(path).path());
            audio::test_support::writeWav(path.toStdString(), SF_FORMAT_PCM_16, audio::kSampleRate, 1, samples);
        }
    }
}


TockoHomeState& HomeStateTest::start() {
    home = std::make_unique<TockoHomeState>(TockoHomeState::Setup{
        .dataRoot = data_.path(),
        .audioOutput = audioOutput,
        .packsFolder = LocalPackRepository::defaultPacksFolder(),
        .updateAddress = updates.url(QStringLiteral("/api/v1/updates/windows/latest")).toString(),
        .openUrl = [](const QUrl&) { return true; },
    });
    QObject::connect(home.get(), &TockoHomeState::noticeRequested,
                     [this](const Notice& notice) { notices.push_back(notice); });
    QObject::connect(home.get(), &TockoHomeState::changed, [this] {
        rebuilds.emplace_back(static_cast<int>(home->packs().size()), home->selectedIndex());
    });
    home->initState();
    home->soundEngine()->audio().enableMixStamps(true);
    return *home;
}

void HomeStateTest::stop() {
    const int stops = callsNamed(channel::window::kSetVibration);
    QCoro::waitFor(home->dispose());
    runUntil([&] { return callsNamed(channel::window::kSetVibration) > stops; });
}

bool HomeStateTest::runUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    return runEventsUntil(condition, limit);
}

void HomeStateTest::runFor(std::chrono::milliseconds time) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < time.count()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void HomeStateTest::waitForStart() {
    runUntil([this] { return !updates.requests().isEmpty(); });
    runUntil([this] { return !home->checkingForUpdates(); });
}

int HomeStateTest::voicesPlayed() {
    // The engine starts with the first preload, once the custom packs are listed: a busy machine
    // may get there after everything else a test waits for.
    runUntil([this] { return home->soundEngine()->audio().isRunning(); });
    std::vector<float> mix(2 * 512);
    home->soundEngine()->audio().render(mix.data(), 512);
    return static_cast<int>(home->soundEngine()->audio().takeMixStamps().size());
}

int HomeStateTest::callsNamed(std::string_view method) const {
    return static_cast<int>(std::count_if(hostCalls.begin(), hostCalls.end(),
                                          [&](const channel::MethodCall& call) { return call.method == method; }));
}

}  // namespace tocko::testing
