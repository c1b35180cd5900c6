#pragma once
// Controller rumble through XInput 1.4, loaded at run time so the program also starts where the
// library is missing (it then reports no controller).

#include <windows.h>

#include "host/platform/controller_rumble.h"

namespace tocko::host::win32 {

class XInputRumble : public ControllerRumble {
public:
    explicit XInputRumble(const wchar_t* library = L"XINPUT1_4.dll");
    XInputRumble(const XInputRumble&) = delete;
    XInputRumble& operator=(const XInputRumble&) = delete;

    bool setMotorSpeeds(MotorSpeeds speeds) override;
    // The last answer of XInputSetState (ERROR_DEVICE_NOT_CONNECTED without a controller), or
    // ERROR_MOD_NOT_FOUND when the library is missing.
    DWORD lastResult() const { return lastResult_; }

private:
    struct Vibration {
        WORD leftMotorSpeed;
        WORD rightMotorSpeed;
    };
    using SetState = DWORD(WINAPI*)(DWORD userIndex, Vibration* vibration);

    SetState setState_ = nullptr;
    DWORD lastResult_ = ERROR_SUCCESS;
};

}  // namespace tocko::host::win32
