#pragma once
// The program's arguments from the wide command line, split the way Windows splits it and
// converted strictly to UTF-8.

#include <string>
#include <vector>

namespace tocko::host::win32 {

// Everything after the program name. An argument that is not valid UTF-16 (a lone surrogate)
// becomes an empty text rather than a guess; a line that cannot be split gives no arguments.
std::vector<std::string> splitCommandLine(const wchar_t* commandLine);
std::vector<std::string> commandLineArguments();

// Strict UTF-16 to UTF-8: empty when the text is not valid UTF-16.
std::string utf8FromWide(const std::wstring& text);

}  // namespace tocko::host::win32
