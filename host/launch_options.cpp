#include "host/launch_options.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace tocko::host {
namespace {

// Qt's own options, which QApplication takes from the command line in either "-" or "--" form.
constexpr std::array<std::string_view, 13> kQtOptions = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon", "qwindowtitle",
    "reverse", "session", "display", "style", "stylesheet", "widgetcount"};

bool isQtOption(std::string_view argument) {
    argument.remove_prefix(2);
    const std::string_view name = argument.substr(0, argument.find('='));
    return std::find(kQtOptions.begin(), kQtOptions.end(), name) != kQtOptions.end();
}

}  // namespace

std::string optionsText() {
    return "  --background    start without showing the window (the tray icon opens it)\n"
           "  --capture-info  print how key presses are captured on this desktop, then end\n"
           "  -h, --help      print this help, then end\n"
           "  --version       print the version, then end\n";
}

std::string usageText() {
    return "TockoTap: a mechanical-keyboard sound for every key you press.\n\n"
           "Usage: tocko_tap [options]\n\nOptions:\n" +
           optionsText();
}

LaunchOptions launchOptions(std::vector<std::string> arguments, const char* (*environment)(const char*)) {
    LaunchOptions options;
    for (const std::string& argument : arguments) {
        if (argument == "--background") {
            options.startHidden = true;
        } else if (argument == "--capture-info") {
            options.describeCapture = true;
        } else if (argument == "--help" || argument == "-h") {
            options.showHelp = true;
        } else if (argument == "--version") {
            options.showVersion = true;
        } else if (argument.size() > 2 && argument.starts_with("--") && !isQtOption(argument) &&
                   options.unknownOption.empty()) {
            options.unknownOption = argument;
        }
    }
    options.arguments = std::move(arguments);
    const char* accept = environment("TOCKO_ACCEPT_INJECTED_INPUT");
    options.acceptInjectedInput = accept && std::string(accept) == "1";
    if (const char* log = environment("TOCKO_LATENCY_LOG")) options.latencyLog = log;
    return options;
}

}  // namespace tocko::host
