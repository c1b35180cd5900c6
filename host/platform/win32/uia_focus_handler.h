#pragma once
// The object UI Automation calls at every change of keyboard focus, on its own threads: it asks
// the newly focused element whether it is a password field and posts the answer (wParam 1 or 0)
// to a window of the GUI thread. It never waits on that thread.

#include <windows.h>

#include <atomic>

#include "host/platform/win32/uia_client.h"

namespace tocko::host::win32 {

class UiaFocusHandler : public uia::IUIAutomationFocusChangedEventHandler {
public:
    // Starts with one reference, the caller's.
    UiaFocusHandler(HWND target, UINT message) : target_(target), message_(message) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE HandleFocusChangedEvent(uia::IUIAutomationElement* sender) override;

private:
    virtual ~UiaFocusHandler() = default;

    std::atomic<ULONG> references_{1};
    const HWND target_;
    const UINT message_;
};

}  // namespace tocko::host::win32
