// The program's command line with no display at all: help and version answer and end well, an
// unknown option is named and the options listed, and none of them reaches for a display.

#include "tocko_version.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

struct ProgramRun {
    int status;
    std::string out;  // stdout and stderr together
};

// Runs tocko_tap with every display variable removed.
ProgramRun runProgram(const std::string& arguments) {
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" TOCKO_TAP_PROGRAM "' " +
                                arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {-1, {}};
    ProgramRun run{-1, {}};
    char buffer[512];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.out.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(CommandLine, AnswersWithoutADisplay) {
    const std::string version = std::string("tocko_tap ") + tocko::kAppVersion + "\n";
    const struct {
        const char* arguments;
        int status;
        std::string printed;  // contained in the output
        bool listsOptions;
    } cases[] = {
        {"--help", 0, "Usage: tocko_tap [options]", true},
        {"-h", 0, "Usage: tocko_tap [options]", true},
        {"--background --help", 0, "Usage: tocko_tap [options]", true},
        {"--version", 0, version, false},
        {"--frobnicate", 2, "unknown option '--frobnicate'", true},
        {"--background --volume=3", 2, "unknown option '--volume=3'", true},
    };
    for (const auto& c : cases) {
        const ProgramRun run = runProgram(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.out;
        EXPECT_NE(run.out.find(c.printed), std::string::npos) << c.arguments << "\n" << run.out;
        EXPECT_EQ(run.out.find("--capture-info") != std::string::npos, c.listsOptions) << c.arguments;
        EXPECT_EQ(run.out.find("display"), std::string::npos) << c.arguments << " reached for a display:\n" << run.out;
    }
}

TEST(CommandLine, VersionIsThePackageVersion) { EXPECT_STREQ(tocko::kAppVersion, TOCKO_PACKAGE_VERSION); }

}  // namespace
