#pragma once
// Runs this thread's messages until a condition holds, the way a GUI thread would between
// events; false after a deadline only a hang reaches.

#include <windows.h>

#include <functional>

namespace tocko::host::win32 {

inline bool pumpUntil(const std::function<bool()>& condition) {
    const ULONGLONG deadline = GetTickCount64() + 30000;
    while (!condition()) {
        if (GetTickCount64() > deadline) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return true;
}

}  // namespace tocko::host::win32
