#include "app/recording/recording_session.h"

#include "app/recording/board_layout.h"

#include <algorithm>
#include <cmath>

namespace tocko::recording {

namespace {

constexpr double kLevelWindowMs = 50.0;
// How much is cut around a take: room before it for the baseline, and after its release for the
// latency, the search and the stroke's decay.
constexpr double kBeforeTakeMs = 300.0;
constexpr double kAfterTakeMs = 600.0;

}  // namespace

RecordingSession::RecordingSession(CaptureSource& source, QObject* parent) : QObject(parent), source_(source) {
    for (const BoardKey& key : boardKeys()) {
        const QString name = QString::fromLatin1(key.name.data(), qsizetype(key.name.size()));
        if (isLetterKey(name)) prompts_.insert(letterCount_++, name);
        else if (key.prompted) prompts_ << name;
    }
}

bool RecordingSession::start(const QString& device) {
    samples_.clear();
    events_.clear();
    takes_.clear();
    prompt_ = 0;
    takesDone_ = 0;
    pending_.clear();
    held_.clear();
    lastProblem_.clear();
    if (!source_.start(device)) {
        step_ = Step::Idle;
        emit changed();
        return false;
    }
    beginNoiseCheck();
    return true;
}

void RecordingSession::beginNoiseCheck() {
    noiseCheckFrom_ = std::int64_t(samples_.size());
    step_ = Step::NoiseCheck;
    emit changed();
}

void RecordingSession::checkNoiseAgain() {
    if (step_ == Step::NoiseTooLoud) beginNoiseCheck();
}

void RecordingSession::poll() {
    const std::size_t before = samples_.size();
    source_.drain(samples_);
    const std::size_t window = std::size_t(kLevelWindowMs * settings_.sampleRate / 1000.0);
    float peak = 0.0f;
    for (std::size_t i = samples_.size() > window ? samples_.size() - window : 0; i < samples_.size(); ++i)
        peak = std::max(peak, std::abs(samples_[i]));
    const double level = peak > 0.0f ? std::max(-100.0, 20.0 * std::log10(double(peak))) : -100.0;
    bool moved = level != level_;
    level_ = level;

    const std::int64_t checkEnd = noiseCheckFrom_ + std::int64_t(kNoiseCheckSeconds * settings_.sampleRate);
    if (step_ == Step::NoiseCheck && std::int64_t(samples_.size()) >= checkEnd) {
        noise_ = measureNoiseFloor(std::span<const float>(samples_).subspan(std::size_t(noiseCheckFrom_),
                                                                             std::size_t(checkEnd - noiseCheckFrom_)),
                                   settings_.sampleRate);
        step_ = noise_.tooLoud() ? Step::NoiseTooLoud : Step::Prompting;
        moved = true;
    }
    while (!pending_.empty() &&
           std::int64_t(samples_.size()) >= pending_.front().up + std::int64_t(kAfterTakeMs * settings_.sampleRate / 1000.0)) {
        const Pending pending = pending_.front();
        pending_.pop_front();
        // Takes of other keys than the one asked for (a slip, or one too many) are not kept.
        if (pending.key == promptKey()) judge(pending);
        moved = true;
    }
    if (moved || samples_.size() != before) emit changed();
}

QString RecordingSession::promptKey() const {
    if ((step_ != Step::Prompting) || prompt_ >= prompts_.size()) return {};
    return prompts_[prompt_];
}

QString RecordingSession::promptLabel() const {
    const BoardKey* key = boardKey(promptKey());
    return key ? QString::fromLatin1(key->label.data(), qsizetype(key->label.size())) : QString();
}

QString RecordingSession::promptText() const {
    if (promptKey().isEmpty()) return {};
    const int left = kTakesPerKey - takesDone_;
    if (takesDone_ == 0) return QStringLiteral("Press %1, %2 times").arg(promptLabel()).arg(left);
    return left == 1 ? QStringLiteral("Press %1 once more").arg(promptLabel())
                     : QStringLiteral("Press %1, %2 more times").arg(promptLabel()).arg(left);
}

QStringList RecordingSession::recordedKeys() const {
    QStringList keys;
    for (const Take& take : takes_) {
        if (!keys.contains(take.key)) keys << take.key;
    }
    return keys;
}

void RecordingSession::keyEvent(const QString& key, bool down, std::int64_t steadyNanos) {
    if (step_ != Step::Prompting && step_ != Step::LettersDone) return;
    const std::int64_t frame = std::max<std::int64_t>(0, source_.frameAt(steadyNanos));
    events_.push_back({key, down, double(frame) * 1000.0 / settings_.sampleRate});
    // Every key's takes wait to be judged, not only the prompted one's: a quick typist is on to
    // the next key before the last take of this one has died away.
    if (step_ != Step::Prompting) return;
    if (down) {
        held_[key] = frame;
    } else if (const auto held = held_.find(key); held != held_.end()) {
        pending_.push_back({key, held->second, frame});
        held_.erase(held);
    }
}

void RecordingSession::judge(const Pending& pending) {
    const auto frames = [&](double ms) { return std::int64_t(ms * settings_.sampleRate / 1000.0); };
    const std::int64_t from = std::max<std::int64_t>(0, pending.down - frames(kBeforeTakeMs));
    const std::int64_t to = std::min<std::int64_t>(std::int64_t(samples_.size()), pending.up + frames(kAfterTakeMs));
    const double offsetMs = double(from) * 1000.0 / settings_.sampleRate;
    std::vector<KeyEvent> window;
    for (const KeyEvent& event : events_) {
        const std::int64_t at = frames(event.timeMs);
        if (at >= from && at < to) window.push_back({event.key, event.down, event.timeMs - offsetMs});
    }
    const std::vector<Take> cut =
        cutTakes(std::span<const float>(samples_).subspan(std::size_t(from), std::size_t(to - from)), window, noise_, settings_);
    const double downMs = double(pending.down - from) * 1000.0 / settings_.sampleRate;
    const auto mine = std::find_if(cut.begin(), cut.end(), [&](const Take& take) {
        return take.key == promptKey() && std::abs(take.downMs - downMs) < 0.5;
    });
    if (mine == cut.end()) return;
    if (mine->problem != TakeProblem::None) {
        lastProblem_ = takeProblemText(mine->problem);
        return;
    }
    Take take = *mine;
    const auto shift = [&](StrokeCut& stroke) {
        stroke.onset += from, stroke.first += from, stroke.end += from;
    };
    shift(*take.press);
    if (take.release) shift(*take.release);
    take.downMs += offsetMs;
    if (take.upMs) *take.upMs += offsetMs;
    takes_.push_back(take);
    lastProblem_.clear();
    if (++takesDone_ == kTakesPerKey) advance();
}

void RecordingSession::advance() {
    takesDone_ = 0;
    ++prompt_;
    if (prompt_ == letterCount_) step_ = Step::LettersDone;
    else if (prompt_ >= prompts_.size()) finish();
}

void RecordingSession::goOn() {
    if (step_ != Step::LettersDone) return;
    step_ = Step::Prompting;
    emit changed();
}

void RecordingSession::finish() {
    source_.stop();
    step_ = Step::Done;
    emit changed();
}

RecordedPack RecordingSession::buildPack(const RecordedPackDetails& details) const {
    return buildRecordedPack(samples_, takes_, details);
}

}  // namespace tocko::recording
