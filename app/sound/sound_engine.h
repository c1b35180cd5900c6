#pragma once
// Plays the sounds of sound packs with low latency. The audio engine starts lazily on first use
// with a global equaliser, bass boost and limiter that follow the two-axis tone; every load is
// cached and shared by all plays; selecting a pack preloads it and releases the previous one.
// Playback never reports an error: a sound that cannot be played is silent.
//
// Everything runs on the GUI thread; only decoding goes to a worker thread.

#include "app/sound/asset_root.h"
#include "app/sound/output_follower.h"
#include "app/catalog/sound_pack.h"
#include "audio/audio_engine.h"
#include "audio/sound_decoder.h"

#include <QCoroTask>
#include <QFuture>
#include <QHash>
#include <QObject>
#include <QPromise>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <array>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <vector>

namespace tocko {

// A preload refused before anything was decoded: the pack's distinct sounds would make the engine
// hold more than one pack may (audio::kPackDecodedFrameLimit).
class PackSoundsTooLongError : public std::runtime_error {
public:
    PackSoundsTooLongError() : std::runtime_error("The pack's sounds last more than 2.5 minutes in all.") {}
};

class TockoSoundEngine : public QObject {
public:
    // Device: an SDL output, the chosen one or the system default, followed as devices come and
    // go (the program). Offline: no device; whoever owns the engine pulls the mix with
    // audio().render() (tests, benchmarks).
    enum class Output { Device, Offline };

    // dataRoot: the folder holding "assets/" (asset keys are loaded from dataRoot/assets/...).
    explicit TockoSoundEngine(QString dataRoot = assetDataRoot(), Output output = Output::Device,
                              QObject* parent = nullptr);
    ~TockoSoundEngine() override;

    // Loads the eight key sounds of the pack, the sounds of its single keys and the two shared
    // mouse sounds, then releases the
    // sounds of the previously preloaded pack. Throws PackSoundsTooLongError, before anything is
    // decoded, for a pack whose distinct sounds pass the limit of one pack, else the first load
    // error (in loading order), leaving the current pack and the cache as they were. Does nothing
    // once the engine failed.
    // When preloads overlap, the one started last decides the current pack.
    QCoro::Task<> preloadPack(SoundPackPtr pack);

    // One key sound: the category's "down" or "up" sound of the pack at volume (times a random
    // 0.94..1.06 when volumeVariation), pan -1..1 and playback rate 0.8..1.2. When the pack has
    // sounds of its own for the physical key at `key` (a position, 0 for none), one of them plays
    // instead, drawn at random among its variants. Never throws; a null pack is silent.
    QCoro::Task<> playCategory(QString category, bool down, SoundPackPtr pack, bool volumeVariation,
                               double pan, double rate, double volume, KeyPosition key = 0);
    // As playCategory, not awaited. When the sound is loaded already (the current pack's eight key
    // sounds and the keys' own sounds, once its preload ended) the voice starts at once and nothing
    // is allocated.
    void strikeCategory(const QString& category, bool down, const SoundPackPtr& pack, bool volumeVariation,
                        double pan, double rate, double volume, KeyPosition key = 0);
    // As playCategory, centred, with the category of a logical key: Space, Return and keypad
    // Enter, Backspace and Delete, else "alpha".
    QCoro::Task<> playKey(bool down, Qt::Key key, SoundPackPtr pack, double rate, double volume,
                          bool volumeVariation = false);
    // The pack's own mouse sound when a custom pack maps one (possibly to silence), else the
    // shared mouse sound; centred, normal speed.
    QCoro::Task<> playMouse(bool down, SoundPackPtr pack, double volume);

    // 1 + r x 0.04 x (2u - 1) with r = range clamped to 0..1: exactly 1.0 at range 0.
    double variedPlaybackRate(double range);

    // Stores x and y clamped to 0..1 and applies them at once when the audio engine runs.
    void configureTone(double x, double y);

    // Whatever is sounding fades out at once (the sounds were muted); nothing is kept to play later.
    void fadeOutAll();

    // Releases every sound and shuts the audio engine down; the engine is not used again.
    QCoro::Task<> dispose();

    double toneX() const { return toneX_; }
    double toneY() const { return toneY_; }
    // Latched when starting or configuring the audio engine failed: silent for the rest of the run.
    // A missing output is not such a failure: the output follower keeps looking for one.
    bool failed() const { return failed_; }
    // The output device and its choice; null for an offline engine.
    OutputFollower* output() { return follower_.get(); }
    // An output's name as SDL lists it, or empty for the system default. Kept when absent.
    void chooseOutput(const QString& name);
    // The output period to open with (the settings' "Audio latency").
    void chooseLatency(audio::LatencyChoice choice);
    // Why the engine failed, as the audio engine said it; empty while it has not.
    const QString& failureReason() const { return failureReason_; }
    // The id of the pack whose preload finished last.
    const std::optional<QString>& currentPackId() const { return currentPackId_; }

    // The cache keys ("<pack id>|<location>", "asset|<name>") and their loads, for diagnostics.
    QStringList cacheKeys() const { return cache_.keys(); }
    std::optional<QFuture<audio::SoundHandle>> cachedLoad(const QString& key) const;

    audio::AudioEngine& audio() { return *audio_; }

private:
    using Load = QFuture<audio::SoundHandle>;

    void initialize();
    void initializePlayer();
    void startOutput(int bufferFrames);
    void applyTone();
    void latchFailure(const std::exception& error);
    bool silent() const { return failed_ || disposed_; }

    // One sound as the cache knows it: its key, the file and the part of it that is decoded.
    struct SoundRequest {
        QString key;
        QString path;
        audio::SoundRange range;
    };
    std::optional<SoundRequest> categoryRequest(const SoundPack& pack, const QString& category,
                                                const QString& state) const;
    SoundRequest clipRequest(const SoundPack& pack, const SoundClip& clip) const;
    // location: a file path when isFile, else an asset below "assets/".
    QString filePath(const QString& location, bool isFile) const;

    std::optional<Load> source(const SoundPack& pack, const QString& category, const QString& state);
    Load clipSource(const SoundPack& pack, const SoundClip& clip);
    Load assetSource(const QString& name);
    Load cachedOrStarted(const SoundRequest& request);
    // The sounds a preload loads: the category sounds, then the keys' own.
    std::vector<SoundRequest> packRequests(const SoundPack& pack) const;
    // What the pack's distinct sounds make once decoded, measured once per pack record from the
    // files' headers and kept until the pack's sounds are released.
    QFuture<std::int64_t> decodedFrames(const SoundPackPtr& pack);
    QCoro::Task<> completeLoad(QPromise<audio::SoundHandle> promise, QString path, audio::SoundRange range);

    QCoro::Task<> play(SoundPackPtr pack, QString category, QString state, double volume,
                       double pan = 0.0, double rate = 1.0, KeyPosition key = 0);
    QCoro::Task<> playAsset(QString name, double volume);
    // fitFirst: the pack whose sound it is; nothing of it is loaded unless its sounds fit the limit.
    template <class Lookup>
    QCoro::Task<> playVoice(Lookup lookup, double volume, double pan, double rate, SoundPackPtr fitFirst = nullptr);
    // Starts a loaded sound now, numbered as every requested voice is.
    void startVoice(audio::SoundHandle sound, std::uint64_t tag, double volume, double pan, double rate);
    // What the current pack's stroke plays when all it may play is loaded: `sound`, or nothing at
    // all (a key whose own sounds are an empty list). NotReady: it takes the general path.
    enum class Readiness { NotReady, Ready, Silent };
    Readiness readyKeySound(const SoundPackPtr& pack, const QString& category, bool down, KeyPosition key,
                            audio::SoundHandle& sound);
    void rememberReadyKeySounds(const SoundPackPtr& pack);
    QCoro::Task<> evict(QString packId);

    double uniform();

    QString assetsFolder_;
    std::unique_ptr<audio::AudioEngine> audio_;
    std::unique_ptr<OutputFollower> follower_;
    QThreadPool decoders_;
    std::mt19937 random_{std::random_device{}()};
    // Cache key to its load, pending or finished (or failed). Files decode on decoders_ so a
    // large custom sound never stalls the GUI; the data is registered with the audio engine back
    // on the GUI thread, which alone may drive it.
    QHash<QString, Load> cache_;
    // Pack id to the record measured and its measure (decodedFrames).
    struct Measure {
        std::weak_ptr<const SoundPack> pack;
        QFuture<std::int64_t> frames;
    };
    QHash<QString, Measure> measures_;
    bool initialized_ = false;
    bool failed_ = false;
    QString failureReason_;
    bool disposed_ = false;
    std::optional<QString> currentPackId_;
    // Counts preload requests; the pack of the latest one, while it may still be loading.
    std::uint64_t preloadRequests_ = 0;
    QString requestedPackId_;
    double toneX_ = kDefaultToneX;
    double toneY_ = kDefaultToneY;
    // The key sounds of the pack whose preload finished last, by category and state, and the keys'
    // own sounds by position and state, for the strokes that need no wait; cleared when its sounds
    // are released.
    struct ReadyKeyVariants {
        bool own = false;       // the key has its own sounds for the state
        bool complete = false;  // and every one of them is loaded
        std::vector<audio::SoundHandle> sounds;
    };
    struct ReadyKeySounds {
        SoundPackPtr pack;
        std::array<std::optional<audio::SoundHandle>, 8> sounds;
        std::array<ReadyKeyVariants, 2 * 256> keys;  // 2 * position + (down ? 0 : 1)
    };
    ReadyKeySounds ready_;
    // Numbers voices in the order they start, so the audio engine's mix stamps (the host's
    // latency probe) can be matched to the key events that started them.
    std::uint64_t voiceTag_ = 0;
};

}  // namespace tocko
