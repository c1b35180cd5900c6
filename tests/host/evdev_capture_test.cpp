// Capture from the kernel's input devices without any: records written into pipes, a temporary
// folder standing in for /dev/input, and a capability probe that answers by node name.

#include "host/platform/linux/capture_backend_choice.h"
#include "host/platform/linux/evdev_capture.h"
#include "host/platform/linux/input_devices.h"
#include "host/platform/linux/input_event_reader.h"
#include "host/fake_input_folder.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>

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

// A capability bit array (EVIOCGBIT's answer) with these bits set.
std::vector<unsigned char> bits(std::initializer_list<unsigned> set) {
    std::vector<unsigned char> b((KEY_MAX + 8) / 8);
    for (unsigned bit : set) b[bit / 8] |= static_cast<unsigned char>(1u << (bit % 8));
    return b;
}

TEST(InputDeviceClassification, LetterKeysMakeAKeyboardRelativeMotionWithALeftButtonAMouse) {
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

int openDescriptorsInto(const std::string& folder) {
    return static_cast<int>(descriptorsInto(folder).size());
}

// A device of a maker's (vendor, product 1) on a bus.
DeviceCapabilities madeBy(DeviceCapabilities c, unsigned short bus, unsigned short vendor) {
    c.bus = bus;
    c.vendor = vendor;
    c.product = 1;
    return c;
}
DeviceCapabilities mouseAt(int dpi) {
    DeviceCapabilities c{false, true, false, "mouse"};
    c.dpi = dpi;
    return c;
}
DeviceCapabilities mediaKeysOf(unsigned short bus, unsigned short vendor, const char* name) {
    DeviceCapabilities c{false, false, false, name};
    c.mediaKeys = true;
    return madeBy(c, bus, vendor);
}
DeviceCapabilities touchpadOf(int unitsPerMillimetre) {
    DeviceCapabilities c{false, false, false, "touchpad"};
    c.touchpad = true;
    c.resolution = unitsPerMillimetre;
    return c;
}

const DeviceCapabilities kKeyboardA = madeBy({true, false, false, "keyboard"}, BUS_USB, 0x046d);
const DeviceCapabilities kMouseOfUnknownDpi = mouseAt(0);

// What happens to the devices, in order.
struct Step {
    enum Kind { Write, Unplug, Replug, Plug, Removed, CaptureOff, CaptureOn, HeldKeysNow } kind;
    std::string device;
    std::vector<input_event> records = {};
    DeviceCapabilities capabilities = {};
    std::vector<unsigned> keys = {};
};
Step write(std::string device, std::vector<input_event> records) { return {Step::Write, std::move(device), std::move(records)}; }
Step unplug(std::string device) { return {Step::Unplug, std::move(device)}; }
// A new node (at a reused or a new number) and its udev announcement.
Step replug(std::string device, DeviceCapabilities c) { return {Step::Replug, std::move(device), {}, std::move(c)}; }
Step plug(std::string device, DeviceCapabilities c) { return {Step::Plug, std::move(device), {}, std::move(c)}; }
Step removed(std::string device) { return {Step::Removed, std::move(device)}; }
Step captureOff() { return {Step::CaptureOff, {}}; }
Step captureOn() { return {Step::CaptureOn, {}}; }
Step heldKeysNow(std::string device, std::vector<unsigned> keys) { return {Step::HeldKeysNow, std::move(device), {}, {}, std::move(keys)}; }

input_event syn() { return record(EV_SYN, SYN_REPORT, 0); }
std::vector<input_event> tap(unsigned short key) { return {record(EV_KEY, key, 1), syn(), record(EV_KEY, key, 0), syn()}; }
std::vector<input_event> press(unsigned short key) { return {record(EV_KEY, key, 1), syn()}; }
// A left click with motion between press and release (relative counts, or absolute positions
// of a finger on a touchpad).
std::vector<input_event> clickMoving(int dx, int dy) {
    return {record(EV_KEY, BTN_LEFT, 1), syn(), record(EV_REL, REL_X, dx), record(EV_REL, REL_Y, dy), syn(),
            record(EV_KEY, BTN_LEFT, 0), syn()};
}
std::vector<input_event> touchpadClickMoving(int dx) {
    return {record(EV_KEY, BTN_TOUCH, 1), record(EV_ABS, ABS_X, 1000), record(EV_ABS, ABS_Y, 500), syn(),
            record(EV_KEY, BTN_LEFT, 1), syn(), record(EV_ABS, ABS_X, 1000 + dx), syn(),
            record(EV_KEY, BTN_LEFT, 0), syn(), record(EV_KEY, BTN_TOUCH, 0), syn()};
}

const std::string kQDown = "down alpha -0.450000", kQUp = "up alpha -0.450000";
const std::string kHDown = "down alpha 0.450000";
const std::string kMediaDown = "down alpha 0.000000";

struct BackendCase {
    const char* name;
    bool mouse;           // mouse clicks captured
    bool acceptInjected;  // the test switch
    std::vector<Step> steps;
    std::vector<std::string> heard;
};

// Every row starts with event0 a keyboard, event1 a mouse of unknown resolution, event2 a
// virtual keyboard.
const BackendCase kBackendCases[] = {
    {"an overrun swallowed a release: the key state read after it releases the key", false, false,
     {write("event0", press(KEY_Q)), heldKeysNow("event0", {}),
      write("event0", {record(EV_SYN, SYN_DROPPED, 0), record(EV_KEY, KEY_H, 1), syn(), record(EV_KEY, KEY_H, 0), syn()}),
      write("event0", press(KEY_Q))},
     {kQDown, kQUp, kQDown}},
    {"an overrun swallowed a press that is still held: told after the overrun, once", false, false,
     {heldKeysNow("event0", {KEY_H}), write("event0", {record(EV_SYN, SYN_DROPPED, 0), record(EV_KEY, KEY_H, 1), syn()}),
      write("event0", {record(EV_KEY, KEY_H, 2), syn()})},
     {kHDown}},
    {"a keyboard unplugged with a key held: the same key sounds on the next keyboard", false, false,
     {write("event0", press(KEY_Q)), unplug("event0"), plug("event7", kKeyboardA), write("event7", press(KEY_Q))},
     {kQDown, kQDown}},
    {"re-plugged at the same node number: the old device's late removals leave the new one open", false, false,
     {replug("event0", kKeyboardA), removed("event0"), write("event0", press(KEY_H))},
     {kHDown}},
    {"a keyboard plugged in while capture is off is read once it is on", false, false,
     {captureOff(), plug("event7", kKeyboardA), captureOn(), write("event7", press(KEY_H))},
     {kHDown}},
    {"vertical motion makes a drag as horizontal does", true, false,
     {write("event1", clickMoving(0, 3)), write("event1", clickMoving(0, 5))},
     {"click down", "click up"}},
    {"a 16000 DPI mouse: jitter within a click stays a click, a tenth of an inch is a drag", true, false,
     {plug("event8", mouseAt(16000)), write("event8", clickMoving(40, -30)), write("event8", clickMoving(1600, 0))},
     {"click down", "click up"}},
    {"media keys of a keyboard's own node and the laptop's hotkeys sound, a headset's do not", false, false,
     {plug("event3", mediaKeysOf(BUS_USB, 0x046d, "keyboard Consumer Control")),
      plug("event4", mediaKeysOf(BUS_HOST, 0, "laptop hotkeys")),
      plug("event5", mediaKeysOf(BUS_BLUETOOTH, 0x0a12, "headset (AVRCP)")),
      write("event5", press(KEY_PLAYPAUSE)), write("event3", tap(KEY_VOLUMEUP)), write("event4", press(KEY_MUTE))},
     {kMediaDown, "up alpha 0.000000", kMediaDown}},
    {"a touchpad click sounds; a click moved 10 mm is a drag", true, false,
     {plug("event4", touchpadOf(40)), write("event4", touchpadClickMoving(2)), write("event4", touchpadClickMoving(400))},
     {"click down", "click up"}},
    {"keys of a virtual device are injected and ignored", false, false,
     {write("event2", press(KEY_Q)), write("event0", press(KEY_H))},
     {kHDown}},
    {"keys of a virtual device sound with the test switch", false, true,
     {write("event2", press(KEY_Q)), write("event0", press(KEY_H))},
     {kQDown, kHDown}},
    {"mice are not read while mouse clicks are off", false, false,
     {write("event1", clickMoving(0, 0)), write("event0", press(KEY_H))},
     {kHDown}},
};

class BackendRun {
public:
    explicit BackendRun(const BackendCase& c) {
        folder.addDevice("event0", kKeyboardA);
        folder.addDevice("event1", kMouseOfUnknownDpi);
        folder.addDevice("event2", DeviceCapabilities{true, false, true, "virtual keyboard"});
        filter.setMouseHookEnabled(c.mouse);
        capture = std::make_unique<EvdevCapture>(filter, folder.setup(c.acceptInjected),
                                                 scanInputDevices(folder.path(), folder.probe()));
    }

    void apply(const Step& step) {
        const std::string node = folder.node(step.device);
        switch (step.kind) {
        case Step::Write:
            writeRecords(writer(step.device), step.records);
            // Read once nothing is left in the node, and whatever that queued has run; a device
            // not open is read by nobody.
            if (isOpen(node)) {
                EXPECT_TRUE(QTest::qWaitFor([&] { return folder.unread(step.device) == 0; }, 5000)) << step.device;
            }
            QCoreApplication::processEvents();
            break;
        case Step::Unplug:
            folder.unplug(step.device);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !isOpen(node); }, 5000)) << "closed at its end: " << step.device;
            break;
        case Step::Replug: folder.replug(step.device, step.capabilities); capture->deviceAdded(node); break;
        case Step::Plug: folder.addDevice(step.device, step.capabilities); capture->deviceAdded(node); break;
        case Step::Removed: capture->deviceRemoved(node); break;
        case Step::CaptureOff: filter.setGlobalInputEnabled(false); capture->captureSwitchesChanged(); break;
        case Step::CaptureOn: filter.setGlobalInputEnabled(true); capture->captureSwitchesChanged(); break;
        case Step::HeldKeysNow: folder.setHeldKeys(step.device, step.keys); break;
        }
    }
    bool isOpen(const std::string& node) const {
        const auto paths = capture->openDevicePaths();
        return std::find(paths.begin(), paths.end(), node) != paths.end();
    }
    int writer(const std::string& device) { return folder.writerOf(device); }

    FakeInputFolder folder;
    KeyAndClickLog sink;
    CaptureFilter filter{sink, [] { return DragDistance{4, 4}; }};
    std::unique_ptr<EvdevCapture> capture;
};

TEST(EvdevCaptureBackend, RecordsInSoundEventsOut) {
    for (const BackendCase& c : kBackendCases) {
        SCOPED_TRACE(c.name);
        BackendRun run(c);
        for (const Step& step : c.steps) run.apply(step);
        EXPECT_EQ(run.sink.log, c.heard);
    }
}

// Notes how much was heard when the event loop next got its turn after the first key.
class LoopTurnLog : public KeyAndClickLog {
public:
    void takeKeyEvent(const KeyEventRecord& r) override {
        KeyAndClickLog::takeKeyEvent(r);
        if (log.size() == 1) QTimer::singleShot(0, [this] { heardWhenTheLoopRan = log.size(); });
    }
    std::size_t heardWhenTheLoopRan = 0;  // 0: not yet
};

TEST(EvdevCaptureBackend, AFloodingDeviceIsReadInBatchesBetweenWhichTheEventLoopRuns) {
    FakeInputFolder folder;
    const int keyboard = folder.addDevice("event0", kKeyboardA);
    LoopTurnLog sink;
    CaptureFilter filter{sink, [] { return DragDistance{4, 4}; }};
    EvdevCapture capture(filter, folder.setup(), scanInputDevices(folder.path(), folder.probe()));
    std::vector<input_event> flood;
    for (int i = 0; i < 600; ++i)  // what a FIFO holds
        for (const input_event& e : tap(KEY_Q)) flood.push_back(e);
    writeRecords(keyboard, flood);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sink.log.size() == 1200u && sink.heardWhenTheLoopRan > 0; }, 10000))
        << sink.log.size();
    EXPECT_LT(sink.heardWhenTheLoopRan, 1200u) << "the loop waited for the whole flood";
}

TEST(InputEventReader, HandsOnABoundedBatchPerCall) {
    Pipe pipe;
    std::vector<input_event> many(InputEventReader::kRecordsPerCall + 10, record(EV_KEY, KEY_Q, 2));
    writeRecords(pipe.ends[1], many);
    InputEventReader reader;
    std::size_t seen = 0;
    EXPECT_EQ(reader.readFrom(pipe.ends[0], [&](const input_event&) { ++seen; }), InputEventReader::Status::Open);
    EXPECT_EQ(seen, InputEventReader::kRecordsPerCall);
    reader.readFrom(pipe.ends[0], [&](const input_event&) { ++seen; });
    EXPECT_EQ(seen, many.size());
}

class EvdevCaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        keyboard = folder.addDevice("event0", kKeyboard);
        mouse = folder.addDevice("event1", kMouse);
        virtualKeyboard = folder.addDevice("event2", kVirtualKeyboard);
        filter.setMouseHookEnabled(true);
        capture = std::make_unique<EvdevCapture>(filter, folder.setup(), scanInputDevices(folder.path(), folder.probe()));
    }
    // Lets the event loop read what was written.
    std::vector<std::string> logAfterReading(std::size_t expected) {
        (void)QTest::qWaitFor([&] { return sink.log.size() >= expected; }, 30000);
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

// The mute shortcut is the way back on: with capture off, the keyboards stay open for it alone
// (nothing they type sounds) and the mice close.
TEST_F(EvdevCaptureTest, WithAMuteShortcutCaptureOffKeepsOnlyTheKeyboardsForIt) {
    filter.setMuteShortcut(parseKeyChord("Ctrl+Alt+M"));
    bool toggledOn = false;
    filter.onMuteShortcut([&](bool enabled) { toggledOn = enabled; });
    filter.setGlobalInputEnabled(false);
    capture->captureSwitchesChanged();
    EXPECT_EQ(capture->openDevicePaths(), (std::vector<std::string>{folder.node("event0"), folder.node("event2")}));
    writeRecords(keyboard, {record(EV_KEY, KEY_SPACE, 1), record(EV_KEY, KEY_SPACE, 0),
                            record(EV_KEY, KEY_LEFTCTRL, 1), record(EV_KEY, KEY_LEFTALT, 1), record(EV_KEY, KEY_M, 1),
                            record(EV_SYN, SYN_REPORT, 0)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return toggledOn; }, 5000)) << "the chord was not heard";
    EXPECT_TRUE(sink.log.empty()) << "capture was off";

    capture->captureSwitchesChanged();
    EXPECT_EQ(capture->openDevicePaths().size(), 3u) << "capture on again, with mouse clicks";
}

// logind moved the node's access to the next user at the seat before its notice came: what is
// buffered is not read, the device closes, and the keys it held (Ctrl and Alt of Ctrl+Alt+F3)
// are up, for the chord too.
TEST(EvdevCaptureAccess, ANodeNoLongerReadableIsClosedUnreadAndItsHeldKeysForgotten) {
    FakeInputFolder folder;
    const int keyboard = folder.addDevice("event0", kKeyboard);
    KeyAndClickLog sink;
    CaptureFilter filter{sink, [] { return DragDistance{4, 4}; }};
    filter.setMuteShortcut(parseKeyChord("Ctrl+Alt+M"));
    bool toggled = false;
    filter.onMuteShortcut([&](bool) { toggled = true; });
    bool readable = true;
    EvdevCaptureSetup setup = folder.setup();
    setup.stillReadable = [&](const std::string&) { return readable; };
    EvdevCapture capture(filter, setup, scanInputDevices(folder.path(), folder.probe()));

    writeRecords(keyboard, {record(EV_KEY, KEY_LEFTCTRL, 1), record(EV_KEY, KEY_LEFTALT, 1), record(EV_SYN, SYN_REPORT, 0)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return sink.log.size() == 2; }, 5000));
    readable = false;
    writeRecords(keyboard, {record(EV_KEY, KEY_F3, 1), record(EV_SYN, SYN_REPORT, 0)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return capture.openDevicePaths().empty(); }, 5000)) << "closed";
    EXPECT_EQ(folder.unread("event0"), static_cast<int>(2 * sizeof(input_event))) << "the next user's key was not read";
    folder.discardUnread("event0");

    capture.sessionForegroundChanged(false);  // logind's notice comes
    readable = true;  // the user is back
    capture.sessionForegroundChanged(true);
    ASSERT_EQ(capture.openDevicePaths().size(), 1u);
    sink.log.clear();
    writeRecords(keyboard, {record(EV_KEY, KEY_M, 1), record(EV_SYN, SYN_REPORT, 0)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sink.log.empty(); }, 5000)) << "a plain m sounds";
    EXPECT_FALSE(toggled) << "and toggles nothing";
}

TEST_F(EvdevCaptureTest, MiceAreOpenOnlyWhileMouseClicksAreCaptured) {
    filter.setMouseHookEnabled(false);
    capture->captureSwitchesChanged();
    EXPECT_EQ(capture->openDevicePaths(), (std::vector<std::string>{folder.node("event0"), folder.node("event2")}));
    folder.addDevice("event9", kMouse);
    capture->deviceAdded(folder.node("event9"));
    EXPECT_EQ(capture->openDevicePaths().size(), 2u) << "a mouse plugged in meanwhile";

    filter.setMouseHookEnabled(true);
    capture->captureSwitchesChanged();
    EXPECT_EQ(capture->openDevicePaths().size(), 4u);
}

TEST_F(EvdevCaptureTest, EveryDeviceDescriptorIsClosedOnExec) {
    const std::vector<int> descriptors = descriptorsInto(folder.path());
    ASSERT_EQ(descriptors.size(), 3u + 3u);
    for (int fd : descriptors) EXPECT_TRUE(::fcntl(fd, F_GETFD) & FD_CLOEXEC) << fd;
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
    EXPECT_LT(kNoKeyboardAccessNotice.find("udev rule"), kNoKeyboardAccessNotice.find("\"input\" group"))
        << "the rule first, the group second";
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

TEST(CaptureBackendChoice, DeviceNamesArePrintedWithTheirControlCharactersEscaped) {
    const struct {
        std::string name;
        std::string printed;
    } cases[] = {
        {"Logitech K120", "Logitech K120"},
        {"evil\x1b]0;owned\x07\x1b[2J", "evil\\x1b]0;owned\\x07\\x1b[2J"},
        {"line\nbreak\rback\x7f", "line\\x0abreak\\x0dback\\x7f"},
        {"quote\" and \\", "quote\\x22 and \\x5c"},
        {"Clavier fran\xc3\xa7" "ais \xe2\x8c\xa8", "Clavier fran\xc3\xa7" "ais \xe2\x8c\xa8"},  // UTF-8 stays
        {"c1 \xc2\x9b" "2J and bare \x9b and cut \xe2\x8c", "c1 \\xc2\\x9b2J and bare \\x9b and cut \\xe2\\x8c"},
    };
    for (const auto& c : cases) EXPECT_EQ(printableDeviceName(c.name), c.printed);

    DeviceScan scan;
    scan.devices.push_back(InputDevice{"/dev/input/event3", DeviceFd{}, DeviceCapabilities{true, false, false, "k\x1b[31m"}});
    const std::string text = describeCapture(true, chooseCaptureBackend({true, 1}), scan);
    EXPECT_EQ(text.find('\x1b'), std::string::npos) << text;
    EXPECT_NE(text.find("keyboard \"k\\x1b[31m\""), std::string::npos) << text;
}

TEST(InputDeviceClassification, TouchpadsByFingerToolAndButtonMediaNodesByTheirKeysAlone) {
    const auto absXY = bits({ABS_X, ABS_Y});
    const auto clickpad = bits({BTN_LEFT, BTN_TOOL_FINGER, BTN_TOUCH});
    const auto tablet = bits({BTN_LEFT, BTN_TOOL_FINGER, BTN_TOOL_PEN});
    const auto touchscreen = bits({BTN_TOUCH});
    EXPECT_TRUE(isTouchpad(absXY.data(), absXY.size(), clickpad.data(), clickpad.size()));
    EXPECT_FALSE(isTouchpad(absXY.data(), absXY.size(), tablet.data(), tablet.size()));
    EXPECT_FALSE(isTouchpad(absXY.data(), absXY.size(), touchscreen.data(), touchscreen.size()));

    const auto keysOnly = bits({EV_SYN, EV_KEY});
    const auto withMotion = bits({EV_SYN, EV_KEY, EV_REL});
    const auto consumer = bits({KEY_VOLUMEUP, KEY_VOLUMEDOWN, KEY_MUTE});
    const auto power = bits({KEY_POWER});
    EXPECT_TRUE(hasMediaKeysOnly(keysOnly.data(), keysOnly.size(), consumer.data(), consumer.size()));
    EXPECT_FALSE(hasMediaKeysOnly(keysOnly.data(), keysOnly.size(), power.data(), power.size()));
    EXPECT_FALSE(hasMediaKeysOnly(withMotion.data(), withMotion.size(), consumer.data(), consumer.size()));

    EXPECT_EQ(defaultMouseDpi("400@125 *800@125 1600@125"), 800);
    EXPECT_EQ(defaultMouseDpi("1600@1000"), 1600);
    EXPECT_EQ(defaultMouseDpi(nullptr), 0);
    EXPECT_EQ(defaultMouseDpi("junk"), 0);
}

}  // namespace
}  // namespace tocko::host::linux_backend
