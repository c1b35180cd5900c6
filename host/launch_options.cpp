#include "host/launch_options.h"

#include <algorithm>
#include <utility>

namespace tocko::host {

LaunchOptions launchOptions(std::vector<std::string> arguments, const char* (*environment)(const char*)) {
    LaunchOptions options;
    options.startHidden = std::find(arguments.begin(), arguments.end(), "--background") != arguments.end();
    options.describeCapture = std::find(arguments.begin(), arguments.end(), "--capture-info") != arguments.end();
    options.arguments = std::move(arguments);
    const char* accept = environment("TOCKO_ACCEPT_INJECTED_INPUT");
    options.acceptInjectedInput = accept && std::string(accept) == "1";
    if (const char* log = environment("TOCKO_LATENCY_LOG")) options.latencyLog = log;
    return options;
}

}  // namespace tocko::host
