// The X11 capture on the test's own X server (with_xvfb.sh), typed at through XTest, whose keys it
// is told to take as real.

#include "host/platform/linux/xinput2_capture.h"
#include "host/fake_input_folder.h"

#include <gtest/gtest.h>

#include <QTest>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace tocko::host::linux_backend {
namespace {

// The screen locks with Ctrl and Alt down (Ctrl+Alt+L, a locker's own shortcut): keys are not
// asked for while it is locked, so their releases are never seen. Back, a plain M sounds and does
// not toggle the sounds.
TEST(XInput2CaptureSession, KeysHeldAsTheSessionLeavesAreForgottenByTheMuteShortcut) {
    Display* x = XOpenDisplay(nullptr);
    ASSERT_NE(x, nullptr);
    KeyAndClickLog sink;
    CaptureFilter filter{sink, [] { return DragDistance{4, 4}; }};
    filter.setMuteShortcut(parseKeyChord("Ctrl+Alt+M"));
    bool toggled = false;
    filter.onMuteShortcut([&](bool) { toggled = true; });
    XInput2Capture capture(filter, true);
    ASSERT_TRUE(capture.isActive());
    const auto key = [&](KeySym symbol, bool press) {
        XTestFakeKeyEvent(x, XKeysymToKeycode(x, symbol), press, CurrentTime);
        XSync(x, False);
    };

    key(XK_Control_L, true);
    key(XK_Alt_L, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sink.log.size() == 2; }, 10000));
    capture.sessionForegroundChanged(false);
    key(XK_Alt_L, false);
    key(XK_Control_L, false);
    capture.sessionForegroundChanged(true);

    key(XK_m, true);
    key(XK_m, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sink.log.size() == 4; }, 10000)) << "a plain m sounds";
    EXPECT_FALSE(toggled) << "and toggles nothing";
    EXPECT_TRUE(filter.globalInputEnabled());
    XCloseDisplay(x);
}

}  // namespace
}  // namespace tocko::host::linux_backend
