// Controller rumble through XInput 1.4 loaded at run time: with no controller in slot 0 (Wine
// has none) the command is refused and reported as such; a missing library is no crash.

#include "host/platform/win32/xinput_rumble.h"

#include <gtest/gtest.h>

namespace tocko::host::win32 {
namespace {

TEST(XInputRumble, NoControllerConnectedIsReportedNotFailed) {
    XInputRumble rumble;
    EXPECT_FALSE(rumble.setMotorSpeeds(motorSpeedsFor(0.5)));
    EXPECT_EQ(rumble.lastResult(), static_cast<DWORD>(ERROR_DEVICE_NOT_CONNECTED));
    EXPECT_FALSE(rumble.setMotorSpeeds({}));
}

TEST(XInputRumble, AMissingLibraryMeansNoController) {
    XInputRumble rumble(L"tocko_no_such_xinput.dll");
    EXPECT_FALSE(rumble.setMotorSpeeds(motorSpeedsFor(1.0)));
    EXPECT_EQ(rumble.lastResult(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

}  // namespace
}  // namespace tocko::host::win32
