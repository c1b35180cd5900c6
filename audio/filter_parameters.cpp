#include "audio/filter_parameters.h"

#include <cmath>
#include <sstream>
#include <string>

namespace tocko::audio {
namespace {

std::vector<ParameterInfo> equalizerTable() {
    // Band names must outlive the table, which lives for the whole program.
    static const std::vector<std::string> bandNames = [] {
        std::vector<std::string> names;
        for (int band = 0; band < equalizer_parameter::kMaxBands; ++band)
            names.push_back("band " + std::to_string(band) + " gain");
        return names;
    }();
    std::vector<ParameterInfo> table{
        {equalizer_parameter::kWindowSize, "STFT window size", 32.0f, 4096.0f, 64.0f},
        {equalizer_parameter::kBandCount, "number of bands", 1.0f, float(equalizer_parameter::kMaxBands), 5.0f},
    };
    for (int band = 0; band < equalizer_parameter::kMaxBands; ++band)
        table.push_back({equalizer_parameter::kFirstBandGain + band, bandNames[band].c_str(), 0.0f, 4.0f, 1.0f});
    return table;
}

std::string formatNumber(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

bool isPowerOfTwo(float value) {
    const auto whole = static_cast<long>(value);
    return static_cast<float>(whole) == value && whole > 0 && (whole & (whole - 1)) == 0;
}

}  // namespace

const std::vector<ParameterInfo>& filterParameters(Filter filter) {
    static const std::vector<ParameterInfo> equalizer = equalizerTable();
    static const std::vector<ParameterInfo> bassBoost{
        {bass_boost_parameter::kWet, "wet", 0.0f, 1.0f, 0.0f},
        {bass_boost_parameter::kBoost, "boost", 0.0f, 10.0f, 1.0f},
    };
    static const std::vector<ParameterInfo> limiter{
        {limiter_parameter::kThreshold, "threshold dB", -60.0f, 0.0f, 0.0f},
        {limiter_parameter::kCeiling, "output ceiling dB", -60.0f, 0.0f, 0.0f},
        {limiter_parameter::kRelease, "release ms", 1.0f, 1000.0f, 45.0f},
        {limiter_parameter::kAttack, "attack ms", 0.1f, 200.0f, 0.5f},
    };
    switch (filter) {
    case Filter::Equalizer: return equalizer;
    case Filter::BassBoost: return bassBoost;
    case Filter::Limiter: return limiter;
    }
    throw AudioError("Unknown filter.");
}

const char* filterName(Filter filter) {
    switch (filter) {
    case Filter::Equalizer: return "equaliser";
    case Filter::BassBoost: return "bass boost";
    case Filter::Limiter: return "limiter";
    }
    return "unknown filter";
}

const ParameterInfo* findFilterParameter(Filter filter, int number) {
    for (const ParameterInfo& info : filterParameters(filter))
        if (info.number == number) return &info;
    return nullptr;
}

void checkFilterParameter(Filter filter, int number, float value) {
    const ParameterInfo* info = findFilterParameter(filter, number);
    if (!info)
        throw AudioError(std::string("The ") + filterName(filter) + " has no parameter " +
                         std::to_string(number) + ".");
    const std::string what = std::string("The ") + filterName(filter) + "'s " + info->name;
    if (!std::isfinite(value) || value < info->minimum || value > info->maximum)
        throw AudioError(what + " must lie within " + formatNumber(info->minimum) + " and " +
                         formatNumber(info->maximum) + ".");
    if (filter == Filter::Equalizer && number == 1 && !isPowerOfTwo(value))
        throw AudioError(what + " must be a power of two.");
    if (filter == Filter::Equalizer && number == 2 && std::floor(value) != value)
        throw AudioError(what + " must be a whole number.");
}

}  // namespace tocko::audio
