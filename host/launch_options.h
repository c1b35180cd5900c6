#pragma once
// What the command line and the environment ask of one run of the program.

#include <string>
#include <vector>

namespace tocko::host {

struct LaunchOptions {
    // The command-line arguments after the program name, UTF-8, handed on to the application.
    std::vector<std::string> arguments;
    // Some argument is exactly "--background" (case-sensitive, whole argument).
    bool startHidden = false;
    // "--capture-info": print how input is captured on this desktop, and the devices seen, then end.
    bool describeCapture = false;
    // "--help" or "-h": print the usage, then end; "--version": print the version, then end. Both
    // before any display is needed.
    bool showHelp = false;
    bool showVersion = false;
    // The first "--" option that is neither ours nor one of Qt's own: the run ends with an error.
    std::string unknownOption;
    // TOCKO_ACCEPT_INJECTED_INPUT=1: software-generated input sounds too (tests, headless demo).
    bool acceptInjectedInput = false;
    // TOCKO_LATENCY_LOG: where to write one capture-to-mix latency per key press; empty for none.
    std::string latencyLog;
};

// The options of the program, one a line, as --help prints them and an unknown option lists them.
std::string optionsText();
// The whole --help text: what the program is, the usage line and the options.
std::string usageText();

// environment: looks a variable up; null when it is not set.
LaunchOptions launchOptions(std::vector<std::string> arguments, const char* (*environment)(const char*));

}  // namespace tocko::host
