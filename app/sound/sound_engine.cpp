#include "app/sound/sound_engine.h"

#include <QCoroFuture>
#include <QFile>
#include <QPointer>
#include <QStringBuilder>
#include <QtConcurrent/QtConcurrentRun>

#include "audio/decoded_sound_budget.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <exception>
#include <stdexcept>
#include <utility>
#include <vector>

namespace tocko {

namespace {

using audio::Filter;

// The mixer's; each device asks for the period of the output follower's latency choice.
constexpr int kBufferFrames = 512;
constexpr int kVoiceLimit = 64;

namespace equalizer = audio::equalizer_parameter;
namespace bass_boost = audio::bass_boost_parameter;
namespace limiter = audio::limiter_parameter;

// NaN passes std::clamp unchanged and would poison the whole mix; it takes the fallback instead.
double clampedOr(double value, double low, double high, double fallback) {
    return std::isnan(value) ? fallback : std::clamp(value, low, high);
}

float gainFor(double volume) { return static_cast<float>(clampedOr(2.2 * volume, 0.0, 3.0, 0.0)); }

// Categories arrive as text from the host; anything but a plain name could lead the asset path
// out of the pack's folder.
bool isPlainName(const QString& text) {
    if (text.isEmpty()) return false;
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.isLetterOrNumber() || c == u'_' || c == u'-';
    });
}

const QString& categoryOf(Qt::Key key) {
    switch (key) {
    case Qt::Key_Space: return sound::kSpace;
    case Qt::Key_Return:
    case Qt::Key_Enter: return sound::kEnter;
    case Qt::Key_Backspace:
    case Qt::Key_Delete: return sound::kBackspace;
    default: return sound::kAlpha;
    }
}

using Decoded = std::shared_ptr<audio::PreparedSound>;

// Decoding reads and converts a whole file and preparing lays it out for the mixer, so both run
// on a worker; the result travels as a shared pointer because awaiting a QFuture copies it.
QFuture<Decoded> decodeOn(QThreadPool* pool, const QString& path, const audio::SoundRange& range) {
    return QtConcurrent::run(
        pool,
        [](QPromise<Decoded>& promise, const std::string& file, const audio::SoundRange& part) {
            try {
                promise.addResult(std::make_shared<audio::PreparedSound>(
                    audio::AudioEngine::prepareSound(audio::decodeSoundFile(file, part))));
            } catch (...) {
                promise.setException(std::current_exception());
            }
        },
        QFile::encodeName(path).toStdString(), range);
}

// What the sounds make once decoded, each distinct part of a file once, read from the headers
// (on a worker: a pack may name hundreds of files). A file that cannot be read counts nothing
// here; its load reports it.
template <class Requests>
QFuture<std::int64_t> decodedFramesOn(QThreadPool* pool, const Requests& requests) {
    std::vector<std::pair<std::string, audio::SoundRange>> parts;
    parts.reserve(requests.size());
    for (const auto& request : requests) parts.emplace_back(QFile::encodeName(request.path).toStdString(), request.range);
    return QtConcurrent::run(pool, [parts = std::move(parts)] {
        std::map<std::string, std::optional<audio::SoundFileInfo>> infos;
        audio::DecodedSoundBudget budget;
        for (const auto& [path, range] : parts) {
            auto info = infos.find(path);
            if (info == infos.end()) {
                std::optional<audio::SoundFileInfo> read;
                try {
                    read = audio::soundFileInfo(path);
                } catch (const audio::AudioError&) {
                }
                info = infos.emplace(path, read).first;
            }
            if (!info->second) continue;
            const std::optional<audio::FrameSpan> span = info->second->span(range);
            if (span && !budget.add(path, range, *span, info->second->sampleRate)) break;
        }
        return budget.frames();
    });
}

// Slices of one file are separate sounds, so each has its own cache key.
QString clipKey(const QString& packId, const QString& location, const SoundClip& clip) {
    if (clip.startMs == 0.0 && !clip.endMs) return packId % u'|' % location;
    return packId % u'|' % location % u'#' % QString::number(clip.startMs, 'g', 17) % u'-' %
           (clip.endMs ? QString::number(*clip.endMs, 'g', 17) : QString());
}

}  // namespace

TockoSoundEngine::TockoSoundEngine(QString dataRoot, Output output, QObject* parent)
    : QObject(parent),
      assetsFolder_(dataRoot + QStringLiteral("/assets/")),
      audio_(std::make_unique<audio::AudioEngine>(dataRoot.toStdString())),
      follower_(output == Output::Device ? std::make_unique<OutputFollower>(*audio_) : nullptr) {}

TockoSoundEngine::~TockoSoundEngine() {
    // The follower's worker may hold a device that renders the engine's mixer: one left behind
    // stuck in SDL keeps the audio engine, for as long as the process lasts.
    if (follower_ && !follower_->shutdown()) static_cast<void>(audio_.release());
}

void TockoSoundEngine::chooseOutput(const QString& name) {
    if (follower_) follower_->choose(name);
}

void TockoSoundEngine::chooseLatency(audio::LatencyChoice choice) {
    if (follower_) follower_->chooseLatency(choice);
}

void TockoSoundEngine::initialize() {
    // The audio engine starts synchronously and only on the GUI thread, so no caller can ever
    // find the start still running: the first caller runs it and every later one shares its
    // outcome. It runs once, whether it succeeded or latched `failed`.
    if (initialized_) return;
    initialized_ = true;
    if (!disposed_) initializePlayer();
}

void TockoSoundEngine::initializePlayer() {
    if (audio_->isRunning()) return;
    try {
        startOutput(kBufferFrames);
        audio_->setMaxActiveVoiceCount(kVoiceLimit);
        audio_->activateFilter(Filter::Equalizer);
        audio_->setFilterParameter(Filter::Equalizer, equalizer::kWindowSize, 64.0f);
        audio_->setFilterParameter(Filter::Equalizer, equalizer::kBandCount, 5.0f);
        audio_->activateFilter(Filter::BassBoost);
        audio_->activateFilter(Filter::Limiter);
        audio_->setFilterParameter(Filter::Limiter, limiter::kThreshold, -4.0f);
        audio_->setFilterParameter(Filter::Limiter, limiter::kCeiling, -1.0f);
        audio_->setFilterParameter(Filter::Limiter, limiter::kAttack, 0.5f);
        audio_->setFilterParameter(Filter::Limiter, limiter::kRelease, 45.0f);
        applyTone();
    } catch (const std::exception& error) {
        latchFailure(error);
        return;
    }
    // The device opens on the follower's worker; plays until then wait for it in the mixer.
    if (follower_) follower_->start();
}

void TockoSoundEngine::startOutput(int bufferFrames) {
    // The follower tries 1024 frames where 512 do not open.
    if (follower_) {
        audio_->initForDevice(bufferFrames);
    } else {
        audio_->initOffline(bufferFrames);
    }
}

void TockoSoundEngine::applyTone() {
    const double a = toneX_;
    const double b = toneY_;
    const double c = 1.0 - a;
    const std::array<double, 5> bandGains = {
        1.75 * c + 0.42 + 0.9 * c * b,
        1.4 * c + 0.5 + 0.5 * c * b,
        0.28 * (1.0 - b) + 0.72 + 0.18 * b,
        2.15 * a + 0.5 + 0.8 * a * b,
        2.25 * a + 0.4 + 0.55 * a * b,
    };
    for (int band = 0; band < static_cast<int>(bandGains.size()); ++band) {
        audio_->setFilterParameter(Filter::Equalizer, equalizer::kFirstBandGain + band,
                                   static_cast<float>(bandGains[band]));
    }
    audio_->setFilterParameter(Filter::BassBoost, bass_boost::kWet,
                               static_cast<float>(std::clamp((0.35 * b + 0.55) * c, 0.0, 1.0)));
    audio_->setFilterParameter(Filter::BassBoost, bass_boost::kBoost, static_cast<float>(c * (2.2 * b + 1.8) + 1.2));
}

void TockoSoundEngine::latchFailure(const std::exception& error) {
    failed_ = true;
    failureReason_ = QString::fromStdString(error.what());
    // Nothing will play for the rest of the run, so a half-started device is not kept busy.
    try {
        if (audio_->isRunning()) audio_->deinit();
    } catch (const std::exception&) {
    }
}

void TockoSoundEngine::configureTone(double x, double y) {
    toneX_ = clampedOr(x, 0.0, 1.0, toneX_);
    toneY_ = clampedOr(y, 0.0, 1.0, toneY_);
    if (failed_ || !audio_->isRunning()) return;
    try {
        applyTone();
    } catch (const std::exception& error) {
        latchFailure(error);
    }
}

void TockoSoundEngine::fadeOutAll() {
    if (!silent()) audio_->fadeOutAllVoices();
}

double TockoSoundEngine::uniform() {
    // mt19937 draws 32 bits; scaling by 2^-32 is exact and never reaches 1.
    return static_cast<double>(random_()) * 0x1p-32;
}

double TockoSoundEngine::variedPlaybackRate(double range) {
    const double r = clampedOr(range, 0.0, 1.0, 0.0);
    const double u = uniform();
    return 1.0 + r * 0.04 * (2.0 * u - 1.0);
}

QString TockoSoundEngine::filePath(const QString& location, bool isFile) const {
    return isFile ? location : assetsFolder_ + location;
}

std::optional<TockoSoundEngine::SoundRequest> TockoSoundEngine::categoryRequest(const SoundPack& pack,
                                                                                const QString& category,
                                                                                const QString& state) const {
    if (!isPlainName(category)) return std::nullopt;
    const std::optional<QString> location = pack.soundPath(category, state);
    if (!location) return std::nullopt;
    return SoundRequest{pack.id % u'|' % *location, filePath(*location, pack.origin == SoundPackOrigin::custom), {}};
}

TockoSoundEngine::SoundRequest TockoSoundEngine::clipRequest(const SoundPack& pack, const SoundClip& clip) const {
    const QString location = pack.clipLocation(clip);
    return {clipKey(pack.id, location, clip), filePath(location, pack.origin == SoundPackOrigin::custom),
            {clip.startMs, clip.endMs}};
}

std::optional<TockoSoundEngine::Load> TockoSoundEngine::source(const SoundPack& pack, const QString& category,
                                                               const QString& state) {
    const std::optional<SoundRequest> request = categoryRequest(pack, category, state);
    if (!request) return std::nullopt;
    return cachedOrStarted(*request);
}

TockoSoundEngine::Load TockoSoundEngine::clipSource(const SoundPack& pack, const SoundClip& clip) {
    return cachedOrStarted(clipRequest(pack, clip));
}

TockoSoundEngine::Load TockoSoundEngine::assetSource(const QString& name) {
    return cachedOrStarted({QStringLiteral("asset|") % name, filePath(name, false), {}});
}

TockoSoundEngine::Load TockoSoundEngine::cachedOrStarted(const SoundRequest& request) {
    const auto cached = cache_.constFind(request.key);
    if (cached != cache_.constEnd()) return *cached;
    // The entry holds the load itself, so every later request, while it runs or after it failed,
    // shares it instead of starting another.
    QPromise<audio::SoundHandle> promise;
    Load load = promise.future();
    promise.start();
    cache_.insert(request.key, load);
    completeLoad(std::move(promise), request.path, request.range);
    return load;
}

QCoro::Task<> TockoSoundEngine::completeLoad(QPromise<audio::SoundHandle> promise, QString path,
                                             audio::SoundRange range) {
    const QPointer<TockoSoundEngine> self(this);
    try {
        const Decoded data = co_await decodeOn(&decoders_, path, range);
        if (!self || disposed_) throw audio::AudioError("The sound engine was shut down.");
        // Registering hands the samples to the mixer, which only the GUI thread may do.
        promise.addResult(audio_->addSound(std::move(*data)));
    } catch (...) {
        promise.setException(std::current_exception());
    }
    promise.finish();
}

std::vector<TockoSoundEngine::SoundRequest> TockoSoundEngine::packRequests(const SoundPack& pack) const {
    std::vector<SoundRequest> requests;
    for (const QString& category : sound::kKeyCategories) {
        for (const QString& state : sound::kStates) {
            if (std::optional<SoundRequest> request = categoryRequest(pack, category, state))
                requests.push_back(std::move(*request));
        }
    }
    for (const KeySounds& key : pack.keySounds) {
        for (const std::optional<KeyClips>* clips : {&key.down, &key.up}) {
            for (const SoundClip& clip : clips->value_or(KeyClips())) requests.push_back(clipRequest(pack, clip));
        }
    }
    return requests;
}

QFuture<std::int64_t> TockoSoundEngine::decodedFrames(const SoundPackPtr& pack) {
    const auto known = measures_.constFind(pack->id);
    // Another record with the same id (a pack deleted and installed again) is measured afresh.
    if (known != measures_.constEnd() && known->pack.lock() == pack) return known->frames;
    QFuture<std::int64_t> frames = decodedFramesOn(&decoders_, packRequests(*pack));
    measures_.insert(pack->id, {pack, frames});
    return frames;
}

std::optional<QFuture<audio::SoundHandle>> TockoSoundEngine::cachedLoad(const QString& key) const {
    const auto cached = cache_.constFind(key);
    if (cached == cache_.constEnd()) return std::nullopt;
    return *cached;
}

QCoro::Task<> TockoSoundEngine::preloadPack(SoundPackPtr pack) {
    if (!pack) throw std::invalid_argument("preloadPack needs a pack.");
    initialize();
    if (silent()) co_return;
    // Of overlapping preloads the one asked for last decides the current pack, whichever finishes
    // first: the start's preload of the stored pack must not evict a pack the user chose meanwhile.
    const std::uint64_t request = ++preloadRequests_;
    requestedPackId_ = pack->id;

    const std::vector<SoundRequest> requests = packRequests(*pack);
    const QPointer<TockoSoundEngine> self(this);
    // Measured before anything is decoded: a pack that slices one file into thousands of long
    // parts is refused here instead of filling the memory.
    const std::int64_t frames = co_await decodedFrames(pack);
    if (!self) co_return;
    if (frames > audio::kPackDecodedFrameLimit) throw PackSoundsTooLongError();

    std::vector<Load> loads;
    for (const SoundRequest& request : requests) loads.push_back(cachedOrStarted(request));
    for (const QString& state : sound::kStates) loads.push_back(assetSource(sharedMouseAsset(state)));

    std::exception_ptr firstError;
    for (const Load& load : loads) {
        try {
            co_await load;
        } catch (...) {
            if (!firstError) firstError = std::current_exception();
        }
        if (!self) co_return;
    }
    if (firstError) std::rethrow_exception(firstError);

    if (request != preloadRequests_) {
        // Superseded while it loaded: its sounds stay only while some pack still needs them.
        if (pack->id != requestedPackId_ && pack->id != currentPackId_) co_await evict(pack->id);
        co_return;
    }
    const std::optional<QString> previous = std::exchange(currentPackId_, pack->id);
    rememberReadyKeySounds(pack);
    if (previous && *previous != pack->id) co_await evict(*previous);
}

QCoro::Task<> TockoSoundEngine::evict(QString packId) {
    if (ready_.pack && ready_.pack->id == packId) ready_ = {};
    measures_.remove(packId);
    const QString prefix = packId + u'|';
    QStringList keys;
    for (auto entry = cache_.cbegin(); entry != cache_.cend(); ++entry) {
        if (entry.key().startsWith(prefix)) keys.append(entry.key());
    }
    const QPointer<TockoSoundEngine> self(this);
    for (const QString& key : keys) {
        const auto entry = cache_.find(key);
        if (entry == cache_.end()) continue;
        const Load load = *entry;
        cache_.erase(entry);
        try {
            const audio::SoundHandle sound = co_await load;
            if (!self) co_return;
            audio_->disposeSound(sound);
        } catch (...) {
            // A failed load has nothing to release.
        }
    }
}

template <class Lookup>
QCoro::Task<> TockoSoundEngine::playVoice(Lookup lookup, double volume, double pan, double rate,
                                          SoundPackPtr fitFirst) {
    initialize();
    // Numbered on request, in the order of the key events, whether it sounds or not: the latency
    // probe matches the n-th event to tag n and skips a number that never sounded.
    const std::uint64_t tag = ++voiceTag_;
    // No output opens: a play would only wait in the mixer to be dropped as stale.
    if (silent() || (follower_ && !follower_->hasOutput())) co_return;
    const QPointer<TockoSoundEngine> self(this);
    if (fitFirst) {
        // A pack played before (or without) its preload loads its sounds as they are played: it is
        // held to the same limit. Once measured this is a finished future and costs no wait.
        const std::int64_t frames = co_await decodedFrames(fitFirst);
        if (!self || disposed_ || frames > audio::kPackDecodedFrameLimit) co_return;
    }
    const std::optional<Load> load = lookup();
    if (!load) co_return;
    try {
        const audio::SoundHandle sound = co_await *load;
        if (!self || disposed_) co_return;
        startVoice(sound, tag, volume, pan, rate);
    } catch (...) {
        // A sound that cannot be loaded or started stays silent.
    }
}

void TockoSoundEngine::startVoice(audio::SoundHandle sound, std::uint64_t tag, double volume, double pan,
                                  double rate) {
    // The rate goes with the start command, so the voice's first block already plays at it.
    // A sound released by an eviction meanwhile is refused by the audio engine harmlessly.
    audio_->play(sound, gainFor(volume), static_cast<float>(clampedOr(pan, -1.0, 1.0, 0.0)),
                 static_cast<float>(clampedOr(rate, 0.8, 1.2, 1.0)), tag);
    if (follower_) follower_->noteActivity();
}

namespace {
// The slot of a category's press or release among the eight key sounds; -1 for another category.
int keySoundSlot(const QString& category, bool down) {
    for (std::size_t i = 0; i < sound::kKeyCategories.size(); ++i) {
        if (sound::kKeyCategories[i] == category) return static_cast<int>(2 * i + (down ? 0 : 1));
    }
    return -1;
}
}  // namespace

void TockoSoundEngine::rememberReadyKeySounds(const SoundPackPtr& pack) {
    ready_ = {.pack = pack, .sounds = {}, .keys = {}};
    const auto loaded = [](const std::optional<Load>& load) -> std::optional<audio::SoundHandle> {
        if (!load || !load->isFinished() || load->isCanceled() || load->resultCount() == 0) return std::nullopt;
        try {
            return load->result();
        } catch (...) {
            // A failed load stays on the general path, silent as before.
            return std::nullopt;
        }
    };
    for (const QString& category : sound::kKeyCategories) {
        for (const bool down : {true, false}) {
            ready_.sounds[static_cast<std::size_t>(keySoundSlot(category, down))] =
                loaded(source(*pack, category, down ? sound::kDown : sound::kUp));
        }
    }
    for (auto key = pack->keySounds.cbegin(); key != pack->keySounds.cend(); ++key) {
        for (const bool down : {true, false}) {
            const std::optional<KeyClips>& clips = down ? key->down : key->up;
            if (!clips) continue;
            ReadyKeyVariants& variants = ready_.keys[2 * std::size_t(key.key()) + (down ? 0 : 1)];
            variants.own = true;
            variants.complete = true;
            for (const SoundClip& clip : *clips) {
                const std::optional<audio::SoundHandle> sound = loaded(clipSource(*pack, clip));
                if (!sound) variants.complete = false;
                else variants.sounds.push_back(*sound);
            }
        }
    }
}

TockoSoundEngine::Readiness TockoSoundEngine::readyKeySound(const SoundPackPtr& pack, const QString& category,
                                                            bool down, KeyPosition key, audio::SoundHandle& sound) {
    if (!pack || pack != ready_.pack) return Readiness::NotReady;
    const ReadyKeyVariants& variants = ready_.keys[2 * std::size_t(key) + (down ? 0 : 1)];
    if (key != 0 && variants.own) {
        if (!variants.complete) return Readiness::NotReady;
        if (variants.sounds.empty()) return Readiness::Silent;
        // Drawn as the general path draws a key's variant.
        const std::size_t count = variants.sounds.size();
        sound = variants.sounds[std::min(count - 1, static_cast<std::size_t>(uniform() * double(count)))];
        return Readiness::Ready;
    }
    const int slot = keySoundSlot(category, down);
    if (slot < 0 || !ready_.sounds[static_cast<std::size_t>(slot)]) return Readiness::NotReady;
    sound = *ready_.sounds[static_cast<std::size_t>(slot)];
    return Readiness::Ready;
}

QCoro::Task<> TockoSoundEngine::playCategory(QString category, bool down, SoundPackPtr pack, bool volumeVariation,
                                             double pan, double rate, double volume, KeyPosition key) {
    const double factor = volumeVariation ? 0.94 + 0.12 * uniform() : 1.0;
    return play(std::move(pack), std::move(category), down ? sound::kDown : sound::kUp, volume * factor, pan, rate,
                key);
}

void TockoSoundEngine::strikeCategory(const QString& category, bool down, const SoundPackPtr& pack,
                                      bool volumeVariation, double pan, double rate, double volume, KeyPosition key) {
    if (!pack || pack != ready_.pack) {
        // Not awaited: the sound plays once it is loaded.
        playCategory(category, down, pack, volumeVariation, pan, rate, volume, key);
        return;
    }
    // The same draws in the same order as the general path: the volume's, then the variant's.
    const double factor = volumeVariation ? 0.94 + 0.12 * uniform() : 1.0;
    audio::SoundHandle sound = 0;
    const Readiness readiness = readyKeySound(pack, category, down, key, sound);
    if (readiness == Readiness::NotReady) {
        play(pack, category, down ? sound::kDown : sound::kUp, volume * factor, pan, rate, key);
        return;
    }
    initialize();
    const std::uint64_t tag = ++voiceTag_;
    if (readiness == Readiness::Silent || silent() || (follower_ && !follower_->hasOutput())) return;
    startVoice(sound, tag, volume * factor, pan, rate);
}

QCoro::Task<> TockoSoundEngine::playKey(bool down, Qt::Key key, SoundPackPtr pack, double rate, double volume,
                                        bool volumeVariation) {
    return playCategory(categoryOf(key), down, std::move(pack), volumeVariation, 0.0, rate, volume);
}

QCoro::Task<> TockoSoundEngine::playMouse(bool down, SoundPackPtr pack, double volume) {
    const QString& state = down ? sound::kDown : sound::kUp;
    if (pack && pack->origin == SoundPackOrigin::custom && pack->hasSound(state)) {
        return play(std::move(pack), sound::kMouse, state, volume);
    }
    return playAsset(sharedMouseAsset(state), volume);
}

QCoro::Task<> TockoSoundEngine::play(SoundPackPtr pack, QString category, QString state, double volume, double pan,
                                     double rate, KeyPosition key) {
    // The variant is drawn here, once per stroke, so a release never redraws its press.
    const KeyClips* clips = pack && key != 0 ? pack->keyClips(key, state) : nullptr;
    std::optional<SoundClip> clip;
    if (clips && !clips->isEmpty())
        clip = (*clips)[std::min<qsizetype>(clips->size() - 1, static_cast<qsizetype>(uniform() * clips->size()))];
    const bool ownSound = clips != nullptr;
    // The built-in packs are ours; a custom pack is outside input and may name any amount of sound.
    SoundPackPtr fitFirst = pack && pack->origin == SoundPackOrigin::custom ? pack : nullptr;
    return playVoice(
        [this, pack = std::move(pack), category = std::move(category), state = std::move(state), clip = std::move(clip),
         ownSound] {
            if (!pack) return std::optional<Load>();
            if (ownSound) return clip ? std::optional<Load>(clipSource(*pack, *clip)) : std::nullopt;
            return source(*pack, category, state);
        },
        volume, pan, rate, std::move(fitFirst));
}

QCoro::Task<> TockoSoundEngine::playAsset(QString name, double volume) {
    return playVoice([this, name = std::move(name)] { return std::optional<Load>(assetSource(name)); }, volume, 0.0,
                     1.0);
}

QCoro::Task<> TockoSoundEngine::dispose() {
    if (failed_) co_return;
    disposed_ = true;
    ready_ = {};
    measures_.clear();
    if (follower_ && !follower_->shutdown()) {
        cache_.clear();
        co_return;
    }
    try {
        if (audio_->isRunning()) {
            audio_->disposeAll();
            audio_->deinit();
        }
    } catch (const std::exception&) {
    }
    cache_.clear();
}

}  // namespace tocko
