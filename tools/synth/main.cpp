// tocko_synth ASSET_DIR: synthesises the recordings of the built-in packs (their categories' and
// their board places') and the shared mouse sounds into ASSET_DIR, the same files on every run.

#include "tools/synth/recording_list.h"
#include "tools/synth/recording_synthesiser.h"
#include "tools/synth/stroke_renderer.h"
#include "tools/synth/wav_writer.h"

#include <cstdio>
#include <exception>
#include <filesystem>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s ASSET_DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path root = argv[1];
    try {
        for (const auto& asset : tocko::synth::deliveredRecordings()) {
            const auto path = root / asset.relativePath.toStdString();
            std::filesystem::create_directories(path.parent_path());
            tocko::synth::writePcm16Wav(path, tocko::synth::synthesiseRecording(asset),
                                        static_cast<int>(tocko::synth::kSampleRate));
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tocko_synth: %s\n", error.what());
        return 1;
    }
    return 0;
}
