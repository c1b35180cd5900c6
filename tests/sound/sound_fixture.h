#pragma once
// What the sound engine and dispatch tests share: a data root with small recordings written by
// the test and measures on rendered sound. (The event loop comes from tests/qt_application.h.)

#include "app/catalog/sound_pack.h"
#include "audio/wav_fixture.h"

#include <QCoroTask>
#include <QSet>
#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace tocko::test_support {

// Every recording is a quiet sine, so the effect chain stays linear (far below the limiter's
// threshold) and levels and pitch can be read back from the mix.
constexpr double kAmplitude = 0.02;
constexpr int kSoundFrames = 13230;  // 300 ms
constexpr double kKeyHz = 1000.0;  // "alpha" and "space"
constexpr double kEnterHz = 8000.0;  // high end, for the tone
constexpr double kBackspaceHz = 100.0;  // low end, for the tone
constexpr double kMouseHz = 2000.0;
// Below this RMS a render counts as silent (effect tails decay towards, not to, zero).
constexpr double kSilence = 1e-6;

// A temporary folder laid out like the program's data folder: "assets/<pack id>/<category>_<state>.wav"
// and the board places' "assets/<pack id>/keys/..." for "akko-piano-pro" and "novelkeys-cream", and
// the shared mouse sounds.
class SoundDataRoot {
public:
    SoundDataRoot();
    QString path() const;
    // Writes one recording below the root ("assets/..." or any other relative path).
    void writeSound(const std::string& relativePath, double frequency) const;
    // The eight category sounds of the pack and, for a built-in pack, its single keys' recordings.
    void writePack(const QString& packId) const;
    // A custom pack installed in "<root>/custom" with the given mapping; the files it maps are written.
    SoundPackPtr customPack(const QMap<QString, std::optional<QString>>& sounds) const;

private:
    audio::test_support::TempFolder folder_;
};

// Where the pack's single keys' recordings are (each once, however many keys play it).
QSet<QString> keySoundLocations(const SoundPack& pack);

// Waits for the task; the message of what it threw, or none.
std::optional<std::string> errorOf(QCoro::Task<> task);

double rms(const std::vector<float>& mono);
// The frequency of the sounding part of a mono signal, from its rising zero crossings.
double frequencyOf(const std::vector<float>& mono);

}  // namespace tocko::test_support
