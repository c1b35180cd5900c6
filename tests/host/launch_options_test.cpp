// The command line's rules, "--background", "--capture-info", "--help" and "--version" exactly,
// the first unknown option, and the two diagnostic variables.

#include "host/launch_options.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

namespace tocko::host {
namespace {

std::map<std::string, std::string> variables;

const char* lookUp(const char* name) {
    const auto found = variables.find(name);
    return found == variables.end() ? nullptr : found->second.c_str();
}

TEST(LaunchOptions, OnlyTheExactWholeArgumentStartsHidden) {
    variables.clear();
    const struct {
        std::vector<std::string> arguments;
        bool hidden;
        bool describeCapture = false;
    } cases[] = {
        {{}, false},
        {{"--background"}, true},
        {{"--style=fusion", "--background", "x"}, true},
        {{"--Background"}, false},
        {{"-background"}, false},
        {{"--background=1"}, false},
        {{" --background"}, false},
        {{"--background "}, false},
        {{"background"}, false},
        {{"--capture-info"}, false, true},
        {{"--background", "--capture-info"}, true, true},
        {{"--capture-info=1"}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const LaunchOptions options = launchOptions(c.arguments, lookUp);
        EXPECT_EQ(options.startHidden, c.hidden);
        EXPECT_EQ(options.describeCapture, c.describeCapture);
        EXPECT_EQ(options.arguments, c.arguments) << "every argument goes on to the application";
    }
}

TEST(LaunchOptions, HelpVersionAndTheFirstUnknownOption) {
    variables.clear();
    const struct {
        std::vector<std::string> arguments;
        bool help = false;
        bool version = false;
        std::string unknown{};
    } cases[] = {
        {{"--help"}, true},
        {{"-h"}, true},
        {{"--version"}, false, true},
        {{"--background", "--version", "--help"}, true, true},
        {{"--verbose"}, false, false, "--verbose"},
        {{"--verbose", "--loud"}, false, false, "--verbose"},
        {{"--HELP"}, false, false, "--HELP"},
        {{"--help=1"}, false, false, "--help=1"},
        // Qt's own options, in either form, and plain words are not ours to refuse.
        {{"--platform", "offscreen", "-style", "fusion", "--qwindowtitle=T", "words"}},
        {{"-x"}},
        {{"--"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const LaunchOptions options = launchOptions(c.arguments, lookUp);
        EXPECT_EQ(options.showHelp, c.help);
        EXPECT_EQ(options.showVersion, c.version);
        EXPECT_EQ(options.unknownOption, c.unknown);
    }
}

TEST(LaunchOptions, InjectedInputIsAcceptedOnlyWithExactlyOne) {
    for (const auto& [value, accepted] : std::map<std::string, bool>{{"1", true}, {"0", false}, {"", false},
                                                                    {"true", false}, {"11", false}}) {
        variables = {{"TOCKO_ACCEPT_INJECTED_INPUT", value}};
        EXPECT_EQ(launchOptions({}, lookUp).acceptInjectedInput, accepted) << value;
    }
    variables.clear();
    EXPECT_FALSE(launchOptions({}, lookUp).acceptInjectedInput);
    EXPECT_TRUE(launchOptions({}, lookUp).latencyLog.empty());
    variables = {{"TOCKO_LATENCY_LOG", "/tmp/latency log.txt"}};
    EXPECT_EQ(launchOptions({}, lookUp).latencyLog, "/tmp/latency log.txt");
}

}  // namespace
}  // namespace tocko::host
