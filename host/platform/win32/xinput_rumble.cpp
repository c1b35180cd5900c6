#include "host/platform/win32/xinput_rumble.h"

namespace tocko::host::win32 {

XInputRumble::XInputRumble(const wchar_t* library) : library_(LoadLibraryW(library)) {
    if (library_)
        setState_ = reinterpret_cast<SetState>(reinterpret_cast<void*>(GetProcAddress(library_, "XInputSetState")));
}

XInputRumble::~XInputRumble() {
    if (library_) FreeLibrary(library_);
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
