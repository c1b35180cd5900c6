#include "host/platform/win32/window_program.h"

#include <algorithm>

#include "host/platform/win32/command_line.h"

namespace tocko::host::win32 {

namespace {
std::string executableNameOf(DWORD processId) {
    // The limited right is granted for most processes, elevated ones included.
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (!process) return {};
    wchar_t path[MAX_PATH * 2];
    DWORD length = DWORD(std::size(path));
    const BOOL read = QueryFullProcessImageNameW(process, 0, path, &length);
    CloseHandle(process);
    if (!read) return {};
    const wchar_t* name = path;
    for (DWORD i = 0; i < length; ++i)
        if (path[i] == L'\\' || path[i] == L'/') name = path + i + 1;
    return utf8FromWide(std::wstring(name, std::size_t(path + length - name)));
}

// What a task switcher shows: visible, unowned, titled, not a tool window.
bool pickable(HWND window) {
    if (!IsWindowVisible(window) || GetWindow(window, GW_OWNER)) return false;
    if (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) return false;
    return GetWindowTextLengthW(window) > 0;
}

struct Collected {
    DWORD ownProcess;
    std::vector<ProgramWindow> programs;
};

BOOL CALLBACK collect(HWND window, LPARAM context) {
    auto& collected = *reinterpret_cast<Collected*>(context);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (processId == collected.ownProcess || !pickable(window)) return TRUE;
    std::string name = executableNameOf(processId);
    if (name.empty()) return TRUE;
    const auto sameName = [&name](const ProgramWindow& program) { return program.name == name; };
    if (std::any_of(collected.programs.begin(), collected.programs.end(), sameName)) return TRUE;
    wchar_t title[256];
    const int titleLength = GetWindowTextW(window, title, int(std::size(title)));
    collected.programs.push_back({std::move(name), utf8FromWide(std::wstring(title, std::max(titleLength, 0))), {}});
    return TRUE;
}
}  // namespace

std::string programOfWindow(HWND window) {
    DWORD processId = 0;
    if (!window || !GetWindowThreadProcessId(window, &processId)) return {};
    return executableNameOf(processId);
}

std::vector<ProgramWindow> programsWithWindows() {
    Collected collected{GetCurrentProcessId(), {}};
    EnumWindows(collect, reinterpret_cast<LPARAM>(&collected));
    return collected.programs;
}

}  // namespace tocko::host::win32
