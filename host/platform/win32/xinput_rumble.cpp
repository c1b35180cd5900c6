#include "host/platform/win32/xinput_rumble.h"

namespace tocko::host::win32 {

XInputRumble::XInputRumble(const wchar_t* library) {
    // Once loaded, the library stays for the life of the process: its device thread can outlive
    // an unload and then runs code that is gone (seen as a crash under Wine).
    if (const HMODULE loaded = LoadLibraryW(library))
        setState_ = reinterpret_cast<SetState>(reinterpret_cast<void*>(GetProcAddress(loaded, "XInputSetState")));
}

bool XInputRumble::setMotorSpeeds(MotorSpeeds speeds) {
    if (!setState_) {
        lastResult_ = ERROR_MOD_NOT_FOUND;
        return false;
    }
    Vibration vibration{speeds.low, speeds.high};
    lastResult_ = setState_(0, &vibration);
    return lastResult_ == ERROR_SUCCESS;
}

}  // namespace tocko::host::win32
