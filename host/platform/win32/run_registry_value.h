#pragma once
// Start-up registration on Windows: the current user's Run value "Tocko" holding the quoted
// executable path followed by " --background".

#include <windows.h>

#include <string>

#include "host/platform/startup_registration.h"

namespace tocko::host::win32 {

// The running executable's full path, however long: the buffer grows past the classic 260-unit
// limit instead of truncating, since a truncated path would start nothing at sign-in.
std::wstring currentExecutablePath();

class RunRegistryValue : public StartupRegistration {
public:
    static constexpr const wchar_t* kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
    static constexpr const wchar_t* kValueName = L"Tocko";

    // root and key name the Run key; tests point them elsewhere to see failures.
    explicit RunRegistryValue(std::wstring executablePath, HKEY root = HKEY_CURRENT_USER,
                              std::wstring key = kRunKey);

    bool isRegistered() const override;
    bool setRegistered(bool enabled) override;

    // "\"<path>\" --background"
    std::wstring command() const;

private:
    std::wstring executablePath_;
    HKEY root_;
    std::wstring key_;
};

}  // namespace tocko::host::win32
