// The capture filter: which raw transitions become events, in which order, with which category
// and pan, and what the two switches do to the state in between.

#include "host/capture_events.h"
#include "host/capture_filter.h"
#include "host/key_classification.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>
#include "channel/window_protocol.h"

namespace {
const std::string kKeyboardEventName{tocko::channel::window::kKeyboardEvent};
}  // namespace

namespace tocko::host {
namespace {

using namespace input_message;

constexpr std::uint32_t kVkQ = 0x51;
constexpr std::uint32_t kVkH = 0x48;
constexpr std::uint32_t kVkAlt = 0xA4;

// Keeps the key records and a log of every transition in the order the sink received them.
class RecordingSink : public CaptureRecordSink {
public:
    void takeKeyEvent(const KeyEventRecord& record) override { keys.push_back(record); log.push_back("key"); }
    void takeMouseEvent(const MouseEventRecord& record) override {
        log.push_back(record.down ? "mouse down" : "mouse up");
    }
    std::vector<KeyEventRecord> keys;
    std::vector<std::string> log;
};

class CaptureFilterTest : public ::testing::Test {
protected:
    void press(std::uint32_t vk, std::uint32_t flags = 0) { filter.keyboardInput(vk, kKeyDown, flags); }
    void release(std::uint32_t vk, std::uint32_t flags = 0) { filter.keyboardInput(vk, kKeyUp, flags); }
    void mouse(std::uint32_t message, int x = 100, int y = 100, std::uint32_t flags = 0) {
        filter.mouseInput(message, {x, y}, flags);
    }
    std::vector<bool> keyDowns() const {
        std::vector<bool> downs;
        for (const auto& record : sink.keys) downs.push_back(record.down);
        return downs;
    }

    RecordingSink sink;
    DragDistance drag{4, 4};
    int dragReads = 0;
    CaptureFilter filter{sink, [this] {
                             ++dragReads;
                             return drag;
                         }};
};

struct KeyCase {
    std::uint32_t vk;
    const char* category;
    double pan;
};

TEST(KeyClassification, CategoryAndPanFollowTheTablesAtEveryRangeBoundary) {
    const KeyCase cases[] = {
        {0x08, "backspace", 0.0}, {0x2E, "backspace", 0.0}, {0x0D, "enter", 0.0},
        {0x20, "space", 0.0},     {0x30, "alpha", 0.0},     {0x31, "alpha", -0.45},
        {0x35, "alpha", -0.45},   {0x36, "alpha", 0.0},     {0x40, "alpha", 0.0},
        {0x41, "alpha", -0.45},   {0x47, "alpha", -0.45},   {0x48, "alpha", 0.45},
        {0x49, "alpha", 0.45},    {0x4C, "alpha", 0.45},    {0x4D, "alpha", 0.0},
        {0x50, "alpha", 0.0},     {0x51, "alpha", -0.45},   {0x54, "alpha", -0.45},
        {0x55, "alpha", 0.0},     {0x57, "alpha", 0.0},     {0x5A, "alpha", 0.0},
        {0x00, "alpha", 0.0},     {0xA4, "alpha", 0.0},     {0xFF, "alpha", 0.0},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.vk);
        EXPECT_EQ(categoryForKey(c.vk), c.category);
        EXPECT_EQ(panForKey(c.vk), c.pan);  // exactly the doubles nearest -0.45 and 0.45
    }
}

TEST_F(CaptureFilterTest, HeldKeyGivesOnePressAndOneReleaseWithTheSameCategoryAndPan) {
    press(kVkQ);
    for (int repeat = 0; repeat < 30; ++repeat) press(kVkQ);
    release(kVkQ);
    ASSERT_EQ(keyDowns(), (std::vector<bool>{true, false}));
    for (const auto& record : sink.keys) {
        EXPECT_EQ(record.category, "alpha");
        EXPECT_EQ(record.pan, -0.45);
    }
}

TEST_F(CaptureFilterTest, SystemKeyMessagesOfAltCombinationsCountLikeOrdinaryKeys) {
    filter.keyboardInput(kVkAlt, kSysKeyDown, 0x20);
    filter.keyboardInput(0x09, kSysKeyDown, 0x20);
    filter.keyboardInput(0x09, kSysKeyUp, 0x20 | 0x80);
    filter.keyboardInput(kVkAlt, kKeyUp, 0x80);
    EXPECT_EQ(keyDowns(), (std::vector<bool>{true, true, false, false}));
}

TEST_F(CaptureFilterTest, OnlyTheInjectedBitDropsAKey) {
    press(kVkH, kKeyInjectedFlag);
    press(0x41, kKeyInjectedFlag | 0x01);
    EXPECT_TRUE(sink.keys.empty());
    // Extended (0x01), lower-integrity injected (0x02), Alt (0x20) are ordinary real input.
    press(kVkH, 0x01 | 0x02 | 0x20);
    release(kVkH, 0x01 | 0x02 | 0x80);
    EXPECT_EQ(keyDowns(), (std::vector<bool>{true, false}));
}

TEST_F(CaptureFilterTest, InjectedReleaseDoesNotEndARealPress) {
    press(kVkH);
    release(kVkH, kKeyInjectedFlag);
    press(kVkH);  // still held: a repeat
    release(kVkH);
    EXPECT_EQ(keyDowns(), (std::vector<bool>{true, false}));
}

TEST_F(CaptureFilterTest, MessagesOtherThanKeyDownAndUpAndCodesBeyondTheTableAreIgnored) {
    filter.keyboardInput(kVkQ, 0x0102 /* character */, 0);
    filter.keyboardInput(kVkQ, 0x0106 /* system character */, 0);
    filter.keyboardInput(256, kKeyDown, 0);
    filter.keyboardInput(0xFFFFFFFF, kKeyDown, 0);
    release(kVkQ);  // never pressed
    EXPECT_TRUE(sink.keys.empty());
}

TEST_F(CaptureFilterTest, HeldSlotsKeepPhysicalKeysApartWhateverTheirCodes) {
    constexpr std::uint32_t kUnassigned = 0xFF;
    // Two keys the layout leaves without a code: each is its own key, not a repeat of the other.
    filter.keyboardInput(kUnassigned, kKeyDown, 0, 60, 0);
    filter.keyboardInput(kUnassigned, kKeyDown, 0, 61, 0);
    filter.keyboardInput(kUnassigned, kKeyDown, 0, 61, 0);  // the second key's repeat
    filter.keyboardInput(kUnassigned, kKeyUp, 0, 60, 0);
    filter.keyboardInput(kUnassigned, kKeyUp, 0, 61, 0);
    EXPECT_EQ(keyDowns(), (std::vector<bool>{true, true, false, false}));

    // The release belongs to the key, even when the layout changed its code meanwhile.
    sink.keys.clear();
    filter.keyboardInput(kVkQ, kKeyDown, 0, 24, kVkQ);
    filter.keyboardInput(0x41, kKeyUp, 0, 24, kVkQ);
    filter.keyboardInput(kVkQ, kKeyUp, 0, 24, kVkQ);
    ASSERT_EQ(keyDowns(), (std::vector<bool>{true, false}));
    EXPECT_EQ(sink.keys[1].category, "alpha");

    sink.keys.clear();
    filter.keyboardInput(kVkQ, kKeyDown, 0, 256, kVkQ);
    EXPECT_TRUE(sink.keys.empty()) << "slots end at 255";
}

// The record names where the key is, not what the layout makes it type: on AZERTY the key that
// types A sits where a US board has Q, and a pack's sound for Q is the sound of that key.
TEST_F(CaptureFilterTest, RecordsCarryThePhysicalPositionWhateverTheLayout) {
    filter.keyboardInput(0x41, kKeyDown, 0, 24, kVkQ);
    filter.keyboardInput(0x41, kKeyUp, 0, 24, kVkQ);
    press(kVkH);
    filter.keyboardInput(0xFF, kKeyDown, 0, 200, 0);
    filter.keyboardInput(0x20, kKeyDown, 0, 65, 300);
    ASSERT_EQ(sink.keys.size(), 5u);
    EXPECT_EQ(sink.keys[0].position, kVkQ);
    EXPECT_EQ(sink.keys[1].position, kVkQ);
    EXPECT_EQ(sink.keys[2].position, kVkH) << "a backend that knows only codes gives the code";
    EXPECT_EQ(sink.keys[3].position, 0) << "no known position";
    EXPECT_EQ(sink.keys[4].position, 0) << "positions end at 255";
}

TEST_F(CaptureFilterTest, KeyPressedWhileCaptureIsOffAndReleasedAfterGivesNothing) {
    filter.setGlobalInputEnabled(false);
    press(kVkQ);
    filter.setGlobalInputEnabled(true);
    release(kVkQ);
    EXPECT_TRUE(sink.keys.empty());
}

TEST_F(CaptureFilterTest, KeyReleasedWhileCaptureIsOffStaysHeldSoItsNextPressIsTakenForARepeat) {
    press(kVkQ);
    filter.setGlobalInputEnabled(false);
    release(kVkQ);
    filter.setGlobalInputEnabled(true);
    press(kVkQ);
    release(kVkQ);
    EXPECT_EQ(keyDowns(), (std::vector<bool>{true, false}));
}

TEST_F(CaptureFilterTest, TrayToggleFlipsCaptureAndReportsTheNewState) {
    EXPECT_FALSE(filter.toggleGlobalInput());
    press(kVkQ);
    EXPECT_TRUE(sink.keys.empty());
    EXPECT_TRUE(filter.toggleGlobalInput());
    press(kVkQ);
    EXPECT_EQ(sink.keys.size(), 1u);
}

struct ClickCase {
    const char* name;
    std::uint32_t down;
    std::uint32_t up;
    int moveX;
    int moveY;
    bool reported;
};

TEST_F(CaptureFilterTest, ClickIsReportedAtReleaseOnlyWhenThePointerStayedWithinTheDragDistance) {
    const ClickCase cases[] = {
        {"left, no move", kLeftButtonDown, kLeftButtonUp, 0, 0, true},
        {"left, 3 right", kLeftButtonDown, kLeftButtonUp, 3, 0, true},
        {"left, 3 up-left", kLeftButtonDown, kLeftButtonUp, -3, -3, true},
        {"left, exactly 4 right", kLeftButtonDown, kLeftButtonUp, 4, 0, false},
        {"left, 4 up", kLeftButtonDown, kLeftButtonUp, 0, -4, false},
        {"right, 50 left", kRightButtonDown, kRightButtonUp, -50, 0, false},
        {"right, 2 down", kRightButtonDown, kRightButtonUp, 0, 2, true},
        {"middle, 1 each", kMiddleButtonDown, kMiddleButtonUp, 1, 1, true},
        {"middle, 9 down", kMiddleButtonDown, kMiddleButtonUp, 0, 9, false},
    };
    filter.setMouseHookEnabled(true);
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        sink.log.clear();
        mouse(c.down, 500, 500);
        mouse(kMouseMove, 500 + c.moveX, 500 + c.moveY);
        EXPECT_TRUE(sink.log.empty()) << "nothing before the release";
        mouse(kMouseMove, 500, 500);  // coming back does not undo a drag
        mouse(c.up, 500, 500);
        const std::vector<std::string> click{"mouse down", "mouse up"};
        EXPECT_EQ(sink.log, c.reported ? click : std::vector<std::string>());
    }
}

TEST_F(CaptureFilterTest, AReleaseBeyondTheDragDistanceIsADragEvenWithNoMoveBetween) {
    struct FlickCase {
        const char* name;
        std::uint32_t down, up;
        int releaseX, releaseY;
        bool reported;
    } cases[] = {
        {"left, released where pressed", kLeftButtonDown, kLeftButtonUp, 0, 0, true},
        {"left, released 3 away", kLeftButtonDown, kLeftButtonUp, 3, -3, true},
        {"left, released 4 right", kLeftButtonDown, kLeftButtonUp, 4, 0, false},
        {"right, released 200 down", kRightButtonDown, kRightButtonUp, 0, 200, false},
        {"middle, released 4 left", kMiddleButtonDown, kMiddleButtonUp, -4, 0, false},
    };
    filter.setMouseHookEnabled(true);
    for (const FlickCase& c : cases) {
        SCOPED_TRACE(c.name);
        sink.log.clear();
        mouse(c.down, 500, 500);
        mouse(c.up, 500 + c.releaseX, 500 + c.releaseY);
        const std::vector<std::string> click{"mouse down", "mouse up"};
        EXPECT_EQ(sink.log, c.reported ? click : std::vector<std::string>());
    }
}

TEST_F(CaptureFilterTest, DragDistanceIsReadAfreshOnEveryMoveWhileAButtonIsHeld) {
    filter.setMouseHookEnabled(true);
    mouse(kMouseMove, 0, 0);
    EXPECT_EQ(dragReads, 0) << "no button held, nothing to measure";
    mouse(kLeftButtonDown, 0, 0);
    drag = {10, 2};
    mouse(kMouseMove, 5, 0);
    mouse(kLeftButtonUp, 5, 0);
    EXPECT_EQ(sink.log.size(), 2u) << "5 px is within a horizontal distance of 10";
    mouse(kLeftButtonDown, 0, 0);
    mouse(kMouseMove, 0, 2);
    mouse(kLeftButtonUp, 0, 0);
    EXPECT_EQ(sink.log.size(), 2u) << "2 px reaches a vertical distance of 2";
    EXPECT_EQ(dragReads, 3) << "each move, and each release of a press not yet dragged";
}

TEST_F(CaptureFilterTest, TwoHeldButtonsAreTrackedSeparatelyFromTheirOwnPressPoints) {
    filter.setMouseHookEnabled(true);
    mouse(kLeftButtonDown, 0, 0);
    mouse(kMouseMove, 20, 0);  // drags left
    mouse(kRightButtonDown, 20, 0);
    mouse(kMouseMove, 22, 0);  // within reach of the right button's press point
    mouse(kRightButtonUp, 22, 0);
    EXPECT_EQ(sink.log, (std::vector<std::string>{"mouse down", "mouse up"}));
    mouse(kLeftButtonUp, 22, 0);
    EXPECT_EQ(sink.log.size(), 2u) << "the dragged left button reports nothing";

    sink.log.clear();
    mouse(kLeftButtonDown);
    mouse(kMiddleButtonDown);
    mouse(kLeftButtonUp);
    mouse(kMiddleButtonUp);
    EXPECT_EQ(sink.log, (std::vector<std::string>{"mouse down", "mouse up", "mouse down", "mouse up"}));
}

TEST_F(CaptureFilterTest, MouseCaptureOffNeitherReportsNorTracks) {
    mouse(kLeftButtonDown);
    mouse(kLeftButtonUp);
    EXPECT_TRUE(sink.log.empty()) << "mouse capture starts off";

    mouse(kRightButtonDown);  // pressed before mouse capture was switched on
    filter.setMouseHookEnabled(true);
    mouse(kRightButtonUp);
    EXPECT_TRUE(sink.log.empty());

    filter.setMouseHookEnabled(true);
    filter.setGlobalInputEnabled(false);
    mouse(kLeftButtonDown);
    filter.setGlobalInputEnabled(true);
    mouse(kLeftButtonUp);
    EXPECT_TRUE(sink.log.empty()) << "capture off blocks mouse input too";
}

TEST_F(CaptureFilterTest, SwitchingOffThroughTheChannelForgetsHeldButtonsButTheTrayToggleDoesNot) {
    filter.setMouseHookEnabled(true);
    mouse(kLeftButtonDown);
    filter.setMouseHookEnabled(false);
    filter.setMouseHookEnabled(true);
    mouse(kLeftButtonUp);
    EXPECT_TRUE(sink.log.empty());

    mouse(kLeftButtonDown);
    filter.setGlobalInputEnabled(false);
    filter.setGlobalInputEnabled(true);
    mouse(kLeftButtonUp);
    EXPECT_TRUE(sink.log.empty());

    mouse(kLeftButtonDown);
    filter.toggleGlobalInput();
    filter.toggleGlobalInput();
    mouse(kLeftButtonUp);
    EXPECT_EQ(sink.log, (std::vector<std::string>{"mouse down", "mouse up"}));
}

TEST_F(CaptureFilterTest, InjectedClicksAreNeitherReportedNorTracked) {
    filter.setMouseHookEnabled(true);
    mouse(kLeftButtonDown, 100, 100, kMouseInjectedFlag);
    mouse(kLeftButtonUp, 100, 100, kMouseInjectedFlag);
    mouse(kLeftButtonDown, 100, 100);
    mouse(kMouseMove, 300, 100, kMouseInjectedFlag);  // an injected move does not drag a real press
    mouse(kLeftButtonUp, 100, 100, kMouseInjectedFlag);
    EXPECT_TRUE(sink.log.empty());
    mouse(kLeftButtonUp, 100, 100, 0x02);  // lower-integrity bit alone is not "injected"
    EXPECT_EQ(sink.log, (std::vector<std::string>{"mouse down", "mouse up"}));
}

TEST_F(CaptureFilterTest, WheelExtraButtonsAndDoubleClickCodesNeverProduceEvents) {
    filter.setMouseHookEnabled(true);
    for (std::uint32_t message : {kMouseWheel, kMouseHorizontalWheel, kExtraButtonDown, kExtraButtonUp,
                                  kLeftButtonDoubleClick, 0x0206u, 0x0209u, 0x020Du})
        mouse(message);
    EXPECT_TRUE(sink.log.empty());
}

TEST_F(CaptureFilterTest, PointerIsWantedOnlyWhereTheFilterWouldUseIt) {
    EXPECT_FALSE(filter.wantsPointer(kLeftButtonDown)) << "mouse capture off";
    filter.setMouseHookEnabled(true);
    EXPECT_TRUE(filter.wantsPointer(kRightButtonDown));
    EXPECT_FALSE(filter.wantsPointer(kMouseMove)) << "nothing held";
    EXPECT_FALSE(filter.wantsPointer(kLeftButtonUp));
    mouse(kMiddleButtonDown);
    EXPECT_TRUE(filter.wantsPointer(kMouseMove));
    EXPECT_TRUE(filter.wantsPointer(kMiddleButtonUp)) << "its release is measured too";
    EXPECT_FALSE(filter.wantsPointer(kLeftButtonUp)) << "left is not held";
    filter.setGlobalInputEnabled(false);
    EXPECT_FALSE(filter.wantsPointer(kMouseMove));
}

TEST_F(CaptureFilterTest, KeysAndClicksReachTheSinkInCaptureOrder) {
    filter.setMouseHookEnabled(true);
    press(kVkQ);
    mouse(kLeftButtonDown);
    release(kVkQ);
    mouse(kLeftButtonUp);
    press(kVkH);
    EXPECT_EQ(sink.log, (std::vector<std::string>{"key", "key", "mouse down", "mouse up", "key"}));
}

struct ChordCase {
    const char* text;
    std::optional<KeyChord> chord;
};

TEST(MuteShortcutText, ParsesModifiersAndOneKeyAndRefusesTheRest) {
    using M = KeyChord;
    const ChordCase cases[] = {
        {"Ctrl+Alt+M", KeyChord{M::kCtrl | M::kAlt, 0x4D}},
        {"Alt+Ctrl+M", KeyChord{M::kCtrl | M::kAlt, 0x4D}},
        {"Meta+Shift+F9", KeyChord{M::kMeta | M::kShift, 0x78}},
        {"Ctrl+F24", KeyChord{M::kCtrl, 0x87}},
        {"Alt+0", KeyChord{M::kAlt, 0x30}},
        {"", std::nullopt},
        {"M", std::nullopt},
        {"Shift+M", std::nullopt},  // that is typing a capital
        {"Ctrl+Ctrl+M", std::nullopt},
        {"Ctrl+m", std::nullopt},
        {"Ctrl+Alt+", std::nullopt},
        {"Ctrl+F25", std::nullopt},
        {"Ctrl+F0", std::nullopt},
        {"Ctrl+F01", std::nullopt},
        {"Hyper+M", std::nullopt},
        {"Ctrl+Alt+MM", std::nullopt},
    };
    for (const ChordCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseKeyChord(c.text), c.chord);
    }
}

constexpr std::uint32_t kVkCtrl = 0xA2;
constexpr std::uint32_t kVkRightCtrl = 0xA3;
constexpr std::uint32_t kVkShift = 0xA0;
constexpr std::uint32_t kVkM = 0x4D;

class MuteShortcutFilterTest : public CaptureFilterTest {
protected:
    void SetUp() override {
        filter.setMuteShortcut(parseKeyChord("Ctrl+Alt+M"));
        filter.onMuteShortcut([this](bool enabled) { toggles.push_back(enabled); });
    }
    void chord() {
        press(kVkCtrl);
        press(kVkAlt);
        press(kVkM);
        release(kVkM);
        release(kVkAlt);
        release(kVkCtrl);
    }
    std::vector<bool> toggles;
};

TEST_F(MuteShortcutFilterTest, TheChordFlipsCaptureBothWaysAndItsCompletingKeyAndReleasesAreSilent) {
    chord();
    EXPECT_FALSE(filter.globalInputEnabled());
    // Only the two modifier presses sounded, before the chord was complete.
    EXPECT_EQ(keyDowns(), (std::vector<bool>{true, true}));
    EXPECT_TRUE(filter.wantsKeys()) << "keys stay heard so the chord can switch back on";
    press(kVkQ);
    release(kVkQ);
    chord();
    EXPECT_TRUE(filter.globalInputEnabled());
    EXPECT_EQ(toggles, (std::vector<bool>{false, true}));
    EXPECT_EQ(sink.keys.size(), 2u) << "nothing sounded while off, nor the chord that ended it";
    press(kVkQ);
    release(kVkQ);
    EXPECT_EQ(sink.keys.size(), 4u) << "modifier releases swallowed while off leave no key held";
    press(kVkCtrl);
    release(kVkCtrl);
    EXPECT_EQ(sink.keys.size(), 6u);
}

TEST_F(MuteShortcutFilterTest, RepeatsExtraModifiersAndOtherSidesBehaveLikeAKeyboardShortcut) {
    press(kVkRightCtrl);
    press(kVkAlt);
    press(kVkM);
    for (int repeat = 0; repeat < 5; ++repeat) press(kVkM);  // auto-repeat toggles nothing more
    release(kVkM);
    release(kVkAlt);
    release(kVkRightCtrl);
    EXPECT_EQ(toggles, (std::vector<bool>{false}));

    toggles.clear();
    chord();  // back on
    sink.keys.clear();
    press(kVkShift);
    press(kVkCtrl);
    press(kVkAlt);
    press(kVkM);  // Ctrl+Alt+Shift+M is another shortcut
    EXPECT_TRUE(toggles == std::vector<bool>{true});
    EXPECT_EQ(sink.keys.size(), 4u);
    release(kVkM);
    release(kVkAlt);
    release(kVkCtrl);
    release(kVkShift);

    sink.keys.clear();
    press(kVkM);
    press(kVkCtrl);
    press(kVkAlt);  // M pressed first: not the chord
    EXPECT_TRUE(filter.globalInputEnabled());
    EXPECT_EQ(sink.keys.size(), 3u);
}

TEST_F(MuteShortcutFilterTest, NoShortcutMeansTheChordIsTypingAndKeysAreNotWantedWhileOff) {
    filter.setMuteShortcut(std::nullopt);
    chord();
    EXPECT_TRUE(filter.globalInputEnabled());
    EXPECT_TRUE(toggles.empty());
    EXPECT_EQ(sink.keys.size(), 6u);
    filter.setGlobalInputEnabled(false);
    EXPECT_FALSE(filter.wantsKeys());
}

// While the Settings field records, the current chord is typing. The field hears a chord before
// the capture path may, so the chord it ends with must not fire on keys still held then (nor on
// the completing key arriving after), only once all keys were up.
TEST_F(MuteShortcutFilterTest, RecordingANewChordFlipsNothing) {
    constexpr std::uint32_t kVkK = 0x4B;
    const struct {
        const char* name;
        std::uint32_t recordedKey;
        std::function<void()> endRecording;
    } cases[] = {
        {"the same chord recorded", kVkM, [this] { filter.pauseMuteShortcut(false); }},
        {"a new chord recorded", kVkK, [this] {
             filter.pauseMuteShortcut(false);
             filter.setMuteShortcut(parseKeyChord("Ctrl+Alt+K"));
         }},
        {"the chord set before the pause ends", kVkK, [this] {
             filter.setMuteShortcut(parseKeyChord("Ctrl+Alt+K"));
             filter.pauseMuteShortcut(false);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        filter.setMuteShortcut(parseKeyChord("Ctrl+Alt+M"));
        sink.keys.clear();
        toggles.clear();
        filter.pauseMuteShortcut(true);
        chord();
        EXPECT_TRUE(toggles.empty()) << "the current chord pressed while recording";
        EXPECT_EQ(sink.keys.size(), 6u) << "it sounds like typing";

        press(kVkCtrl);
        press(kVkAlt);
        c.endRecording();  // the field took the chord; the capture path sees its key next
        press(c.recordedKey);
        release(c.recordedKey);
        release(kVkAlt);
        release(kVkCtrl);
        EXPECT_TRUE(toggles.empty()) << "the recorded chord's own keys";

        press(kVkCtrl);
        press(kVkAlt);
        press(c.recordedKey);
        EXPECT_EQ(toggles, std::vector<bool>{false}) << "the next chord acts";
        release(c.recordedKey);
        release(kVkAlt);
        release(kVkCtrl);
        filter.setGlobalInputEnabled(true);
    }
}

// Ctrl+Alt+F3 on a Wayland desktop, a Bluetooth keyboard falling asleep, a lock that takes the
// keys before their releases: the keys held then never come up where the filter can see.
TEST_F(MuteShortcutFilterTest, KeysWhoseDeviceClosedOrWhoseSessionLeftAreForgottenByTheChordToo) {
    const struct {
        const char* name;
        std::function<void()> close;
    } cases[] = {
        {"each device closed with its keys", [this] {
             filter.forgetKey(kVkCtrl);
             filter.forgetKey(kVkAlt);
         }},
        {"the session went away", [this] { filter.forgetAllKeys(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sink.keys.clear();
        toggles.clear();
        press(kVkCtrl);
        press(kVkAlt);
        c.close();
        press(kVkM);  // back, and a plain m
        EXPECT_TRUE(toggles.empty()) << "a plain m toggles nothing";
        EXPECT_TRUE(filter.globalInputEnabled());
        EXPECT_EQ(keyDowns(), (std::vector<bool>{true, true, true})) << "it sounds";
        release(kVkM);
        press(kVkCtrl);  // not taken for a repeat of the press whose release never came
        EXPECT_EQ(sink.keys.size(), 5u);
        release(kVkCtrl);

        // A chord set while keys were held waits for them all to be up: forgotten keys are up.
        press(kVkShift);
        filter.setMuteShortcut(parseKeyChord("Ctrl+Alt+M"));
        filter.forgetAllKeys();
        chord();
        EXPECT_EQ(toggles, std::vector<bool>{false}) << "the chord still fires";
        chord();
    }
}

TEST_F(MuteShortcutFilterTest, InjectedKeysNeverCompleteTheChord) {
    press(kVkCtrl);
    press(kVkAlt);
    press(kVkM, kKeyInjectedFlag);
    EXPECT_TRUE(toggles.empty());
}

TEST_F(CaptureFilterTest, WhileQuietNothingSoundsAndNothingIsLeftToSoundAfterwards) {
    press(kVkQ);  // sounds
    filter.setQuiet(true);
    release(kVkQ);  // its release falls into the quiet
    press(kVkH);    // pressed while quiet
    filter.setQuiet(false);
    release(kVkH);  // still silent: its press was
    press(kVkH);
    press(kVkQ);  // a new press of the key released while quiet is no repeat
    EXPECT_EQ(keyDowns(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(sink.keys[1].pan, 0.45);
}

TEST_F(CaptureFilterTest, QuietSilencesClicksAndForgetsHeldButtons) {
    filter.setMouseHookEnabled(true);
    mouse(kLeftButtonDown);
    filter.setQuiet(true);
    mouse(kLeftButtonUp);
    mouse(kLeftButtonDown);
    mouse(kLeftButtonUp);
    EXPECT_FALSE(filter.wantsPointer(kLeftButtonDown));
    filter.setQuiet(false);
    mouse(kLeftButtonUp);  // its press came before the quiet
    EXPECT_TRUE(sink.log.empty());
    mouse(kLeftButtonDown);
    mouse(kLeftButtonUp);
    EXPECT_EQ(sink.log, (std::vector<std::string>{"mouse down", "mouse up"}));
}

TEST(CaptureEvents, RecordsBecomeTheProtocolsEventMapsWithKeysInAscendingOrder) {
    const channel::MethodCall key = keyboardEventCall({"enter", false, 0.0});
    EXPECT_EQ(key.method, kKeyboardEventName);
    EXPECT_EQ(key.argument, channel::Value(channel::Map{
                                {"category", "enter"}, {"down", false}, {"pan", 0.0}}));
    EXPECT_TRUE(key.argument.find("pan")->is<double>()) << "pan is a float even when 0";

    const channel::MethodCall click = mouseEventCall({true});
    EXPECT_EQ(click.method, "mouseEvent");
    EXPECT_EQ(click.argument, channel::Value(channel::Map{{"down", true}}));
}

}  // namespace
}  // namespace tocko::host
