// Arguments from the wide command line: split as Windows splits them, strictly converted to
// UTF-8, the program name left out; "--background" is matched on the result elsewhere.

#include "host/platform/win32/command_line.h"

#include <gtest/gtest.h>

namespace tocko::host::win32 {
namespace {

using Arguments = std::vector<std::string>;

TEST(CommandLine, SplitsQuotedArgumentsAndLeavesOutTheProgram) {
    EXPECT_EQ(splitCommandLine(L"\"C:\\Program Files\\tocko_tap.exe\" --background"), Arguments{"--background"});
    EXPECT_EQ(splitCommandLine(L"tocko_tap.exe \"two words\" a\\\"b --BACKGROUND -background"),
              (Arguments{"two words", "a\"b", "--BACKGROUND", "-background"}));
    EXPECT_EQ(splitCommandLine(L"tocko_tap.exe"), Arguments{});
}

TEST(CommandLine, ConvertsToUtf8StrictlyAnInvalidArgumentBecomesEmpty) {
    EXPECT_EQ(splitCommandLine(L"tocko_tap.exe caf\u00e9 \u30bf\u30a4\u30d7 \U0001F3B9"),
              (Arguments{"caf\xc3\xa9", "\xe3\x82\xbf\xe3\x82\xa4\xe3\x83\x97", "\xf0\x9f\x8e\xb9"}));
    const wchar_t loneSurrogate[] = {L't', L' ', L'a', 0xD800, L'b', L' ', L'o', L'k', 0};
    EXPECT_EQ(splitCommandLine(loneSurrogate), (Arguments{"", "ok"}));
    EXPECT_EQ(utf8FromWide(std::wstring(1, wchar_t(0xDC00))), "");
}

TEST(CommandLine, TheProcessOwnCommandLineIsRead) {
    // ctest runs the suite with no arguments of its own.
    EXPECT_EQ(commandLineArguments(), Arguments{});
}

}  // namespace
}  // namespace tocko::host::win32
