// Capture from the kernel's input devices without any: records written into pipes, a temporary
// folder standing in for /dev/input, and a capability probe that answers by node name.

#include "host/platform/linux/capture_backend_choice.h"
#include "host/platform/linux/evdev_capture.h"
#include "host/platform/linux/input_devices.h"
#include "host/platform/linux/input_event_reader.h"
#include "host/fake_input_folder.h"

#include <gtest/gtest.h>

#include <QTest>

#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tocko::host::linux_backend {
namespace {

struct Pipe {
    Pipe() {
        EXPECT_EQ(::pipe2(ends, O_NONBLOCK | O_CLOEXEC), 0);
    }
    ~Pipe() {
        for (int end : ends)
            if (end >= 0) ::close(end);
    }
    void closeWriter() {
        ::close(ends[1]);
        ends[1] = -1;
    }
    int ends[2] = {-1, -1};
};

TEST(InputEventReader, SplitsRecordsAlsoWhenAReadCutsOneInTwo) {
    Pipe pipe;
    InputEventReader reader;
    std::vector<input_event> seen;
    auto collect = [&](const input_event& e) { seen.push_back(e); };

    writeRecords(pipe.ends[1], {record(EV_KEY, KEY_Q, 1), record(EV_SYN, SYN_REPORT, 0),
                                record(EV_KEY, KEY_Q, 2), record(EV_KEY, KEY_Q, 0)});
    EXPECT_EQ(reader.readFrom(pipe.ends[0], collect), InputEventReader::Status::Open) << "empty: open";
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].code, KEY_Q);
    EXPECT_EQ(seen[0].value, 1);
    EXPECT_EQ(seen[1].type, EV_SYN);
    EXPECT_EQ(seen[2].value, 2);
    EXPECT_EQ(seen[3].value, 0);

    // One record in two writes: nothing until its second half arrives.
    const input_event split = record(EV_KEY, KEY_H, 1);
    const char* bytes = reinterpret_cast<const char*>(&split);
    ASSERT_EQ(::write(pipe.ends[1], bytes, 5), 5);
    reader.readFrom(pipe.ends[0], collect);
    EXPECT_EQ(seen.size(), 4u);
    ASSERT_EQ(::write(pipe.ends[1], bytes + 5, sizeof split - 5), static_cast<ssize_t>(sizeof split - 5));
    reader.readFrom(pipe.ends[0], collect);
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[4].code, KEY_H);
    EXPECT_EQ(seen[4].value, 1);

    pipe.closeWriter();
    EXPECT_EQ(reader.readFrom(pipe.ends[0], collect), InputEventReader::Status::Closed) << "unplugged";
}

TEST(InputDeviceClassification, LetterKeysMakeAKeyboardRelativeMotionWithALeftButtonAMouse) {
    auto bits = [](std::initializer_list<unsigned> set) {
        std::vector<unsigned char> b((KEY_MAX + 8) / 8);
        for (unsigned bit : set) b[bit / 8] |= static_cast<unsigned char>(1u << (bit % 8));
        return b;
    };
    std::vector<unsigned> topRow;
    for (unsigned key = KEY_Q; key <= KEY_P; ++key) topRow.push_back(key);
    auto withKeys = [&](std::vector<unsigned> keys) {
        std::vector<unsigned char> b((KEY_MAX + 8) / 8);
        for (unsigned bit : keys) b[bit / 8] |= static_cast<unsigned char>(1u << (bit % 8));
        return b;
    };
    const auto keyboard = withKeys(topRow);
    std::vector<unsigned> missingP(topRow.begin(), topRow.end() - 1);
    const auto powerButton = bits({KEY_POWER, KEY_SLEEP});
    EXPECT_TRUE(hasLetterKeys(keyboard.data(), keyboard.size()));
    EXPECT_FALSE(hasLetterKeys(withKeys(missingP).data(), keyboard.size()));
    EXPECT_FALSE(hasLetterKeys(powerButton.data(), powerButton.size()));

    const auto relXY = bits({REL_X, REL_Y});
    const auto relX = bits({REL_X, REL_WHEEL});
    const auto left = bits({BTN_LEFT, BTN_RIGHT});
    const auto touchKeys = bits({BTN_TOUCH});
    EXPECT_TRUE(hasPointerMotion(relXY.data(), relXY.size(), left.data(), left.size()));
    EXPECT_FALSE(hasPointerMotion(relX.data(), relX.size(), left.data(), left.size()));
    EXPECT_FALSE(hasPointerMotion(relXY.data(), relXY.size(), touchKeys.data(), touchKeys.size()));
}

// Reads as another user would: root may open anything, so a root test run drops the right.
DeviceScan scanAsOrdinaryUser(const FakeInputFolder& folder) {
    const bool root = ::geteuid() == 0;
    if (root) ::setfsuid(65534);
    DeviceScan scan = scanInputDevices(folder.path(), folder.probe());
    if (root) ::setfsuid(0);
    return scan;
}

const DeviceCapabilities kKeyboard{true, false, false, "keyboard"};
const DeviceCapabilities kMouse{false, true, false, "mouse"};
const DeviceCapabilities kVirtualKeyboard{true, false, true, "virtual keyboard"};

TEST(InputDeviceScan, FindsKeyboardsAndMiceSkipsTheRestAndNamesUnreadableNodes) {
    FakeInputFolder folder;
    folder.addDevice("event0", kKeyboard);
    folder.addDevice("event1", kMouse);
    folder.addDevice("event2", kVirtualKeyboard);
    folder.addDevice("event3", DeviceCapabilities{false, false, false, "power button"});
    folder.addDevice("mouse0", kMouse);  // the legacy mouse node, not an event node
    folder.addUnreadable("event4");

    const DeviceScan scan = scanAsOrdinaryUser(folder);
    std::vector<std::string> found;
    for (const InputDevice& device : scan.devices) found.push_back(device.path);
    EXPECT_EQ(found, (std::vector<std::string>{folder.node("event0"), folder.node("event1"), folder.node("event2")}));
    EXPECT_TRUE(scan.devices[2].capabilities.isVirtual);
    EXPECT_EQ(scan.keyboards(), 2);
    EXPECT_EQ(scan.unreadable, (std::vector<std::string>{folder.node("event4")}));
}

class KeyAndClickLog : public CaptureRecordSink {
public:
    void takeKeyEvent(const KeyEventRecord& r) override {
        log.push_back(std::string(r.down ? "down " : "up ") + std::string(r.category) + " " + std::to_string(r.pan));
    }
    void takeMouseEvent(const MouseEventRecord& r) override { log.push_back(r.down ? "click down" : "click up"); }
    std::vector<std::string> log;
};

int openDescriptorsInto(const std::string& folder) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (std::filesystem::read_symlink(entry.path(), error).string().rfind(folder, 0) == 0) ++count;
    }
    return count;
}

class EvdevCaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        keyboard = folder.addDevice("event0", kKeyboard);
        mouse = folder.addDevice("event1", kMouse);
        virtualKeyboard = folder.addDevice("event2", kVirtualKeyboard);
        filter.setMouseHookEnabled(true);
        capture = std::make_unique<EvdevCapture>(filter, false, folder.path(), folder.probe(),
                                                 scanInputDevices(folder.path(), folder.probe()), false);
    }
    // Lets the event loop read what was written.
    std::vector<std::string> logAfterReading(std::size_t expected) {
        (void)QTest::qWaitFor([&] { return sink.log.size() >= expected; }, 2000);
        QTest::qWait(50);
        return std::exchange(sink.log, {});
    }

    FakeInputFolder folder;
    int keyboard = -1, mouse = -1, virtualKeyboard = -1;
    KeyAndClickLog sink;
    CaptureFilter filter{sink, [] { return DragDistance{4, 4}; }};
    std::unique_ptr<EvdevCapture> capture;
};

TEST_F(EvdevCaptureTest, KeyRecordsBecomeOnePressAndOneReleaseByPositionAndVirtualDevicesAreInjected) {
    writeRecords(keyboard, {record(EV_KEY, KEY_Q, 1), record(EV_SYN, SYN_REPORT, 0),
                            record(EV_KEY, KEY_Q, 2), record(EV_SYN, SYN_REPORT, 0),  // kernel repeat
                            record(EV_KEY, KEY_H, 1), record(EV_KEY, KEY_H, 0), record(EV_KEY, KEY_Q, 0),
                            record(EV_KEY, KEY_BACKSPACE, 1), record(EV_SYN, SYN_REPORT, 0)});
    writeRecords(virtualKeyboard, {record(EV_KEY, KEY_A, 1), record(EV_KEY, KEY_A, 0)});
    EXPECT_EQ(logAfterReading(5), (std::vector<std::string>{"down alpha -0.450000", "down alpha 0.450000",
                                                            "up alpha 0.450000", "up alpha -0.450000",
                                                            "down backspace 0.000000"}));
}

TEST_F(EvdevCaptureTest, AClickIsReportedAtItsReleaseUnlessTheSummedMotionMadeItADrag) {
    writeRecords(mouse, {record(EV_KEY, BTN_LEFT, 1), record(EV_SYN, SYN_REPORT, 0),
                         record(EV_REL, REL_X, 2), record(EV_REL, REL_Y, -1), record(EV_SYN, SYN_REPORT, 0),
                         record(EV_KEY, BTN_LEFT, 0), record(EV_SYN, SYN_REPORT, 0)});
    EXPECT_EQ(logAfterReading(2), (std::vector<std::string>{"click down", "click up"}));

    // 2 + 2 along x: the sum reaches the drag distance though no single move does.
    writeRecords(mouse, {record(EV_KEY, BTN_RIGHT, 1), record(EV_SYN, SYN_REPORT, 0),
                         record(EV_REL, REL_X, 2), record(EV_SYN, SYN_REPORT, 0),
                         record(EV_REL, REL_X, 2), record(EV_SYN, SYN_REPORT, 0),
                         record(EV_KEY, BTN_RIGHT, 0), record(EV_SYN, SYN_REPORT, 0)});
    EXPECT_TRUE(logAfterReading(0).empty());
}

TEST_F(EvdevCaptureTest, CaptureOffClosesEveryDeviceAndOnOpensThemAgain) {
    EXPECT_EQ(openDescriptorsInto(folder.path()), 3 + 3) << "the test's writers and the capture's readers";
    filter.setGlobalInputEnabled(false);
    capture->captureSwitchesChanged();
    EXPECT_TRUE(capture->openDevicePaths().empty());
    EXPECT_EQ(openDescriptorsInto(folder.path()), 3);

    filter.setGlobalInputEnabled(true);
    capture->captureSwitchesChanged();
    EXPECT_EQ(capture->openDevicePaths().size(), 3u);
    writeRecords(keyboard, {record(EV_KEY, KEY_SPACE, 1)});
    EXPECT_EQ(logAfterReading(1), (std::vector<std::string>{"down space 0.000000"}));
}

TEST_F(EvdevCaptureTest, DevicesPluggedInLaterAreReadAndUnpluggedOnesClosedQuietly) {
    const int second = folder.addDevice("event7", kKeyboard);
    capture->deviceAdded(folder.node("event7"));
    capture->deviceAdded("/elsewhere/event9");  // not in the watched folder
    EXPECT_EQ(capture->openDevicePaths().size(), 4u);
    writeRecords(second, {record(EV_KEY, KEY_ENTER, 1)});
    EXPECT_EQ(logAfterReading(1), (std::vector<std::string>{"down enter 0.000000"}));

    folder.unplug("event7");  // the reader sees the end of the device
    EXPECT_TRUE(QTest::qWaitFor([&] { return capture->openDevicePaths().size() == 3u; }, 2000));
    capture->deviceRemoved(folder.node("event1"));
    EXPECT_EQ(capture->openDevicePaths().size(), 2u);
}

TEST(CaptureBackendChoice, X11UnlessWaylandWithAReadableKeyboardAndTheReasonWhenNot) {
    struct Case {
        const char* name;
        const char* waylandDisplay;
        const char* sessionType;
        int readableKeyboards;
        CaptureBackend backend;
        bool notice;
    } cases[] = {
        {"X11 session", nullptr, "x11", 2, CaptureBackend::X11, false},
        {"Wayland with readable devices", "wayland-0", "wayland", 1, CaptureBackend::InputDevices, false},
        {"Wayland by session type only", nullptr, "wayland", 1, CaptureBackend::InputDevices, false},
        {"Wayland without", "wayland-0", nullptr, 0, CaptureBackend::X11, true},
        {"no display at all", nullptr, nullptr, 0, CaptureBackend::X11, false},
        {"empty WAYLAND_DISPLAY", "", "tty", 1, CaptureBackend::X11, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        static const Case* current = nullptr;
        current = &c;
        const bool wayland = isWaylandSession([](const char* name) -> const char* {
            return std::string(name) == "WAYLAND_DISPLAY" ? current->waylandDisplay
                   : std::string(name) == "XDG_SESSION_TYPE" ? current->sessionType : nullptr;
        });
        const CaptureChoice choice = chooseCaptureBackend({wayland, c.readableKeyboards});
        EXPECT_EQ(choice.backend, c.backend);
        EXPECT_EQ(choice.notice.empty(), !c.notice);
    }
    EXPECT_NE(kNoKeyboardAccessNotice.find("sudo usermod -aG input $USER"), std::string_view::npos);
    EXPECT_NE(kNoKeyboardAccessNotice.find("udev rule"), std::string_view::npos);
}

TEST(CaptureBackendChoice, TheDescriptionNamesTheBackendEveryDeviceAndTheReason) {
    FakeInputFolder folder;
    folder.addDevice("event0", kKeyboard);
    folder.addDevice("event2", kVirtualKeyboard);
    folder.addUnreadable("event5");
    const DeviceScan scan = scanAsOrdinaryUser(folder);
    const std::string text = describeCapture(true, chooseCaptureBackend({true, scan.keyboards()}), scan);
    EXPECT_NE(text.find("capture: input devices"), std::string::npos) << text;
    EXPECT_NE(text.find(folder.node("event0") + ": keyboard \"keyboard\""), std::string::npos) << text;
    EXPECT_NE(text.find(folder.node("event2") + ": keyboard, virtual"), std::string::npos) << text;
    EXPECT_NE(text.find(folder.node("event5") + ": not readable"), std::string::npos) << text;

    const std::string none = describeCapture(true, chooseCaptureBackend({true, 0}), DeviceScan{});
    EXPECT_NE(none.find("capture: X11"), std::string::npos);
    EXPECT_NE(none.find(kNoKeyboardAccessNotice), std::string::npos);
}

}  // namespace
}  // namespace tocko::host::linux_backend
