// The command line's one rule, "--background" exactly, and the two diagnostic variables.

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
    } cases[] = {
        {{}, false},
        {{"--background"}, true},
        {{"--verbose", "--background", "x"}, true},
        {{"--Background"}, false},
        {{"-background"}, false},
        {{"--background=1"}, false},
        {{" --background"}, false},
        {{"--background "}, false},
        {{"background"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const LaunchOptions options = launchOptions(c.arguments, lookUp);
        EXPECT_EQ(options.startHidden, c.hidden);
        EXPECT_EQ(options.arguments, c.arguments) << "every argument goes on to the application";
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
