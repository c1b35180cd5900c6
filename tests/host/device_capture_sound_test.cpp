// The real application library in the shell window, fed by a stand-in device node: the whole road
// on a Wayland-style capture (`struct input_event` records written into the node are heard once
// each in SDL's disk-driver output, q on the left and h on the right), and a background start
// without a tray, whose minimised window sounds every key before its screens exist.

#include "host/platform/linux/evdev_capture.h"
#include "host/shell_window.h"
#include "host/fake_input_folder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QAbstractButton>
#include <QLabel>
#include <QFile>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tocko::host::linux_backend {
namespace {

QTemporaryDir* workDir = nullptr;
constexpr int kSampleRate = 44100;
constexpr float kThreshold = 0.02f;

QString audioPath() {
    return workDir->filePath("audio.f32");
}

std::vector<float> audioSince(qint64 frame) {
    QFile file(audioPath());
    if (!file.open(QIODevice::ReadOnly) || !file.seek(frame * 8)) return {};
    const QByteArray bytes = file.readAll();
    std::vector<float> samples(static_cast<std::size_t>(bytes.size()) / sizeof(float));
    std::memcpy(samples.data(), bytes.constData(), samples.size() * sizeof(float));
    return samples;
}

qint64 audioFrames() {
    return QFile(audioPath()).size() / 8;
}

struct Onset {
    float left = 0;
    float right = 0;
};

// Each sound's start after a quiet stretch, with the peaks of its first 40 ms per side.
std::vector<Onset> soundOnsets(const std::vector<float>& samples) {
    constexpr std::size_t kWindow = kSampleRate / 200;  // 5 ms
    std::vector<Onset> peaks;
    for (std::size_t start = 0; 2 * (start + kWindow) <= samples.size(); start += kWindow) {
        Onset peak;
        for (std::size_t i = start; i < start + kWindow; ++i) {
            peak.left = std::max(peak.left, std::abs(samples[2 * i]));
            peak.right = std::max(peak.right, std::abs(samples[2 * i + 1]));
        }
        peaks.push_back(peak);
    }
    std::vector<Onset> onsets;
    int quietWindows = 4;
    for (std::size_t i = 0; i < peaks.size(); ++i) {
        const float loudest = std::max(peaks[i].left, peaks[i].right);
        if (loudest > kThreshold && quietWindows >= 4) {
            Onset body;
            for (std::size_t j = i; j < std::min(i + 8, peaks.size()); ++j) {
                body.left = std::max(body.left, peaks[j].left);
                body.right = std::max(body.right, peaks[j].right);
            }
            onsets.push_back(body);
        }
        quietWindows = loudest > kThreshold / 4 ? 0 : quietWindows + 1;
    }
    return onsets;
}

// Whether the output has been quiet for its last 20 ms: the sound before has died away.
bool endsQuiet(const std::vector<float>& samples) {
    const std::size_t tail = 2 * (kSampleRate / 50);
    return samples.size() >= tail && std::all_of(samples.end() - static_cast<std::ptrdiff_t>(tail), samples.end(),
                                                 [](float sample) { return std::abs(sample) <= kThreshold / 4; });
}

class DeviceCaptureSoundTest : public ::testing::Test {
protected:
    // Presses and releases each key; the onsets of what was heard meanwhile. Each stroke is sent once
    // the one before has sounded and died away, so that two sounds never run into one however late a
    // busy machine delivers them: the wait is for the sound itself, never for a time. Only before
    // the pack has loaded may a stroke stay silent (`mayBeSilent`): then a stroke unheard after 2 s
    // of output is left unheard; with nothing to play the output sleeps and writes next to nothing,
    // so there 2 s of a clock in which it stayed silent count the same.
    std::vector<Onset> typeAndListen(std::initializer_list<unsigned short> keys, bool mayBeSilent = false) {
        const qint64 start = audioFrames();
        std::size_t strokes = 0;
        for (unsigned short key : keys) {
            for (int value : {1, 0}) {
                writeRecords(keyboard, {record(EV_KEY, key, value), record(EV_SYN, SYN_REPORT, 0)});
                ++strokes;
                const qint64 sent = audioFrames();
                QElapsedTimer sinceSent;
                sinceSent.start();
                const bool heard = QTest::qWaitFor([&] {
                    const std::vector<float> samples = audioSince(start);
                    if (soundOnsets(samples).size() >= strokes && endsQuiet(samples)) return true;
                    return mayBeSilent && (audioFrames() >= sent + 2 * kSampleRate ||
                                           (sinceSent.hasExpired(2000) && soundOnsets(samples).size() < strokes));
                }, 120000);
                EXPECT_TRUE(heard) << "stroke " << strokes << " was heard and died away";
                if (!heard) return soundOnsets(audioSince(start));
            }
        }
        return soundOnsets(audioSince(start));
    }

    ShellWindow::CaptureInstaller fromTheFolder() {
        return [this](CaptureFilter& filter, bool acceptInjected) {
            return std::make_unique<EvdevCapture>(filter, folder.setup(acceptInjected),
                                                  scanInputDevices(folder.path(), folder.probe()));
        };
    }

    // Waits for the audio device and the preload of the selected pack.
    void awaitFirstSound() {
        ASSERT_TRUE(QTest::qWaitFor([] { return QFile::exists(audioPath()); }, 20000)) << "the audio device opened";
        ASSERT_TRUE(QTest::qWaitFor([&] { return !typeAndListen({KEY_SPACE}, true).empty(); }, 60000)) << "a first sound";
    }

    static QString appLibrary() { return QDir(QCoreApplication::applicationDirPath()).filePath("app"); }

    FakeInputFolder folder;
    const int keyboard = folder.addDevice("event0", DeviceCapabilities{true, false, false, "keyboard"});
};

TEST_F(DeviceCaptureSoundTest, EachPressAndReleaseIsHeardOnceQOnTheLeftHOnTheRight) {
    ShellWindow window(LaunchOptions{}, fromTheFolder());
    ASSERT_TRUE(window.create(appLibrary())) << window.errorString().toStdString();
    awaitFirstSound();

    const std::vector<Onset> onsets = typeAndListen({KEY_Q, KEY_H});
    ASSERT_EQ(onsets.size(), 4u) << "q down, q up, h down, h up";
    EXPECT_GT(onsets[0].left, 1.5f * onsets[0].right) << "q sounds on the left";
    EXPECT_GT(onsets[2].right, 1.5f * onsets[2].left) << "h sounds on the right";
}

// The offscreen platform has no tray: "--background" starts minimised, as on such a desktop.
TEST_F(DeviceCaptureSoundTest, ABackgroundStartWithoutATraySoundsAtOnceAndBuildsTheScreensOnTheFirstRestore) {
    LaunchOptions options;
    options.startHidden = true;
    ShellWindow window(options, fromTheFolder());
    ASSERT_TRUE(window.create(appLibrary())) << window.errorString().toStdString();
    window.showAtStart();
    ASSERT_TRUE(window.isVisible() && window.isMinimized()) << "minimised, reachable from the task list";

    awaitFirstSound();
    EXPECT_EQ(typeAndListen({KEY_Q}).size(), 2u) << "a press and a release while minimised";
    EXPECT_EQ(window.findChild<QWidget*>("tocko-home"), nullptr) << "no screens while minimised";

    window.showWindow();
    auto* frame = window.findChild<QWidget*>("tocko-home");
    ASSERT_NE(frame, nullptr) << "the first restore builds the screens";
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame->size() == window.size(); }, 10000)) << "filling the window";
    // What the host said before there was a frame to say it in is shown now.
    auto* notice = window.findChild<QLabel*>("notice-text");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_TRUE(notice->text().contains("shows no tray")) << notice->text().toStdString();
    // The screens answer: the side rail's Settings marker turns the pager there.
    auto* settingsMarker = window.findChild<QAbstractButton*>("section-marker-3");
    auto* sounds = window.findChild<QWidget*>("sounds-section");
    auto* settings = window.findChild<QWidget*>("settings-section");
    ASSERT_TRUE(settingsMarker && sounds && settings);
    ASSERT_TRUE(sounds->isVisible() && !settings->isVisible());
    settingsMarker->click();
    // Pages out of view are hidden: the pager has arrived when only Settings shows.
    EXPECT_TRUE(QTest::qWaitFor([&] { return settings->isVisible() && !sounds->isVisible(); }, 10000));
    EXPECT_EQ(typeAndListen({KEY_H}).size(), 2u) << "keys still sound with the screens up";
}

}  // namespace
}  // namespace tocko::host::linux_backend

int main(int argc, char** argv) {
    QTemporaryDir work;
    tocko::host::linux_backend::workDir = &work;
    // Sound into a file, settings from a file (no keyring here, no network: no update check).
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", work.filePath("audio.f32").toUtf8());
    // One output timing that never opens the output again: on a busy machine the disk driver falls
    // behind, the output counts underruns and reopens with a longer period, and a reopened disk
    // output starts its file again, under the offsets the strokes are read from.
    qputenv("TOCKO_OUTPUT_TIMING", "512/0");
    qputenv("SDL_NO_SIGNAL_HANDLERS", "1");
    qputenv("HOME", work.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", work.filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", work.filePath("data").toUtf8());
    QDir(work.path()).mkpath("config/TockoTap");
    QFile settings(work.filePath("config/TockoTap/settings.json"));
    if (settings.open(QIODevice::WriteOnly)) settings.write(R"({"autoCheckUpdates": false})");
    settings.close();
    settings.setPermissions(QFile::ReadOwner | QFile::WriteOwner);

    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("TockoTap"));
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
