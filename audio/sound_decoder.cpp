#include "audio/sound_decoder.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include <sndfile.h>

#include "audio/channel_downmix.h"
#include "audio/resampler.h"

namespace tocko::audio {
namespace {

// Key and click sounds last well under a second; the bounds keep a hostile or broken file from
// exhausting memory. They apply to the part decoded, not to the file around it.
constexpr double kMaxSeconds = 60.0;
constexpr sf_count_t kMaxSamples = sf_count_t{1} << 25;
constexpr int kMinRate = 1000;
constexpr int kMaxRate = 768000;

struct FileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using FilePtr = std::unique_ptr<SNDFILE, FileCloser>;

std::vector<int> channelPositions(SNDFILE* file, int channels) {
    std::vector<int> positions(channels);
    if (sf_command(file, SFC_GET_CHANNEL_MAP_INFO, positions.data(), int(positions.size() * sizeof(int))) ==
        SF_TRUE)
        return positions;
    return {};
}

// libsndfile reads a file in memory through these callbacks; the bytes outlive the handle.
struct MemoryFile {
    std::string_view bytes;
    sf_count_t position = 0;
};

sf_count_t memoryLength(void* data) { return static_cast<sf_count_t>(static_cast<MemoryFile*>(data)->bytes.size()); }

sf_count_t memorySeek(sf_count_t offset, int whence, void* data) {
    auto* file = static_cast<MemoryFile*>(data);
    const sf_count_t size = memoryLength(data);
    sf_count_t target = offset;
    if (whence == SEEK_CUR) target = file->position + offset;
    if (whence == SEEK_END) target = size + offset;
    if (target < 0 || target > size) return -1;
    file->position = target;
    return target;
}

sf_count_t memoryRead(void* out, sf_count_t count, void* data) {
    auto* file = static_cast<MemoryFile*>(data);
    const sf_count_t available = memoryLength(data) - file->position;
    const sf_count_t n = count < available ? count : available;
    if (n <= 0) return 0;
    std::memcpy(out, file->bytes.data() + file->position, static_cast<std::size_t>(n));
    file->position += n;
    return n;
}

sf_count_t memoryWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t memoryTell(void* data) { return static_cast<MemoryFile*>(data)->position; }

class OpenFile {
public:
    explicit OpenFile(const std::string& path) : prefix_("Could not decode \"" + path + "\": ") {
        file_.reset(sf_open(path.c_str(), SFM_READ, &info_));
        if (!file_) throw AudioError(prefix_ + sf_strerror(nullptr));
        check();
    }
    OpenFile(std::string_view bytes, const std::string& name)
        : prefix_("Could not decode \"" + name + "\": "), memory_(std::make_unique<MemoryFile>(MemoryFile{bytes})) {
        static SF_VIRTUAL_IO io{memoryLength, memorySeek, memoryRead, memoryWrite, memoryTell};
        file_.reset(sf_open_virtual(&io, SFM_READ, &info_, memory_.get()));
        if (!file_) throw AudioError(prefix_ + sf_strerror(nullptr));
        check();
    }

    SoundFileInfo info() const { return {info_.frames, info_.samplerate}; }

    SoundData decode(const SoundRange& range) {
        const std::optional<FrameSpan> span = info().span(range);
        if (!span) throw AudioError(prefix_ + "the part asked for does not lie inside it.");
        const sf_count_t first = span->first;
        const sf_count_t frames = span->end - span->first;
        if (double(frames) / info_.samplerate > kMaxSeconds || frames > kMaxSamples / info_.channels)
            throw AudioError(prefix_ + "it is too long for a key sound.");
        if (first > 0 && sf_seek(file_.get(), first, SEEK_SET) != first)
            throw AudioError(prefix_ + "it cannot be read from the start of the part asked for.");

        std::vector<float> samples(static_cast<std::size_t>(frames) * info_.channels);
        const sf_count_t read = sf_readf_float(file_.get(), samples.data(), frames);
        if (read <= 0) throw AudioError(prefix_ + "its audio data cannot be read.");
        samples.resize(static_cast<std::size_t>(read) * info_.channels);
        std::vector<float> stereo =
            downmixToStereo(samples, info_.channels, channelPositions(file_.get(), info_.channels));
        return SoundData{resampleStereo(stereo, info_.samplerate, kSampleRate)};
    }

private:
    void check() const {
        if (info_.channels < 1) throw AudioError(prefix_ + "it has no channels.");
        if (info_.samplerate < kMinRate || info_.samplerate > kMaxRate)
            throw AudioError(prefix_ + "its sample rate of " + std::to_string(info_.samplerate) +
                             " Hz is not supported.");
        if (info_.frames <= 0) throw AudioError(prefix_ + "it holds no audio.");
    }

    std::string prefix_;
    std::unique_ptr<MemoryFile> memory_;
    SF_INFO info_{};
    FilePtr file_;
};

}  // namespace

std::optional<FrameSpan> SoundFileInfo::span(const SoundRange& range) const {
    const double rate = sampleRate;
    if (!std::isfinite(range.startMs) || range.startMs < 0 ||
        (range.endMs && (!std::isfinite(*range.endMs) || *range.endMs <= range.startMs)))
        return std::nullopt;
    // Times beyond any real file are refused before they are turned into frame counts.
    const double limit = double(frames) * 1000.0 / rate + 1000.0;
    if (range.startMs > limit || (range.endMs && *range.endMs > limit)) return std::nullopt;
    const auto first = static_cast<std::int64_t>(std::llround(range.startMs * rate / 1000.0));
    const std::int64_t end =
        range.endMs ? static_cast<std::int64_t>(std::llround(*range.endMs * rate / 1000.0)) : frames;
    if (end > frames || first >= end) return std::nullopt;
    return FrameSpan{first, end};
}

SoundData decodeSoundFile(const std::string& path, const SoundRange& range) { return OpenFile(path).decode(range); }

SoundData decodeSoundBytes(std::string_view bytes, const std::string& name, const SoundRange& range) {
    return OpenFile(bytes, name).decode(range);
}

SoundFileInfo soundBytesInfo(std::string_view bytes, const std::string& name) { return OpenFile(bytes, name).info(); }

SoundFileInfo soundFileInfo(const std::string& path) { return OpenFile(path).info(); }

}  // namespace tocko::audio
