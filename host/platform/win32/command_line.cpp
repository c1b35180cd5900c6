#include "host/platform/win32/command_line.h"

#include <windows.h>
#include <shellapi.h>

namespace tocko::host::win32 {

std::string utf8FromWide(const std::wstring& text) {
    if (text.empty()) return {};
    const int wideLength = static_cast<int>(text.size());
    const int size = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), wideLength, nullptr, 0,
                                         nullptr, nullptr);
    if (size <= 0) return {};
    std::string utf8(static_cast<std::size_t>(size), '\0');
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), wideLength, utf8.data(), size, nullptr,
                            nullptr) != size)
        return {};
    return utf8;
}

std::vector<std::string> splitCommandLine(const wchar_t* commandLine) {
    std::vector<std::string> arguments;
    int count = 0;
    LPWSTR* split = CommandLineToArgvW(commandLine, &count);
    if (!split) return arguments;
    for (int index = 1; index < count; ++index) arguments.push_back(utf8FromWide(split[index]));
    LocalFree(split);
    return arguments;
}

std::vector<std::string> commandLineArguments() {
    return splitCommandLine(GetCommandLineW());
}

}  // namespace tocko::host::win32
