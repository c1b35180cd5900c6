#pragma once
// One recording of the user's keyboard, as the recorder dialog walks it: the room's noise first,
// then key by key in board order ("Press Q, 4 times"), each take cut as soon as its stroke has
// died away and asked for again when it cannot be used; the letters first, then, if the user goes
// on, the rest of the board. Qt Core only: the dialog shows it, a test drives it.

#include "app/recording/capture_source.h"
#include "app/recording/key_event.h"
#include "app/recording/noise_floor.h"
#include "app/recording/recorded_pack.h"
#include "app/recording/stroke_cutter.h"

#include <QObject>
#include <QStringList>

#include <deque>
#include <map>
#include <optional>
#include <vector>

namespace tocko::recording {

class RecordingSession : public QObject {
    Q_OBJECT
public:
    static constexpr int kTakesPerKey = 4;
    static constexpr double kNoiseCheckSeconds = 2.0;

    enum class Step { Idle, NoiseCheck, NoiseTooLoud, Prompting, LettersDone, Done };

    explicit RecordingSession(CaptureSource& source, QObject* parent = nullptr);

    // Starts capturing from the device (empty: the default) and measures the room. False when the
    // device does not open (its reason in captureError()).
    bool start(const QString& device);
    QString captureError() const { return source_.error(); }
    // After a room that was too loud: measures again.
    void checkNoiseAgain();
    // Takes what was captured since the last call and moves on where it can; call it often.
    void poll();

    Step step() const { return step_; }
    NoiseFloor noise() const { return noise_; }
    // The level of the last 50 ms captured, peak, in dBFS (-100 for silence).
    double levelDbfs() const { return level_; }

    // The key asked for (its manifest name) and how the prompt names it; empty when none is.
    QString promptKey() const;
    QString promptLabel() const;
    // The prompt itself: "Press Q, 4 times", then "Press Q, 3 more times"...
    QString promptText() const;
    int takesDone() const { return takesDone_; }
    // Why the last take was asked for again; empty after a good one.
    QString lastProblem() const { return lastProblem_; }
    QStringList recordedKeys() const;

    // A key went down or up at that moment of the steady clock.
    void keyEvent(const QString& key, bool down, std::int64_t steadyNanos);
    // After the letters: on through the rest of the board.
    void goOn();
    // Ends the recording: the takes so far make the pack.
    void finish();

    // Throws PackImportException (no usable take, bad details).
    RecordedPack buildPack(const RecordedPackDetails& details) const;
    // The raw recording and its events, to keep beside the pack and cut again later.
    const std::vector<float>& recording() const { return samples_; }
    const std::vector<KeyEvent>& events() const { return events_; }

signals:
    void changed();

private:
    struct Pending {
        QString key;
        std::int64_t down = 0;
        std::int64_t up = 0;
    };

    void beginNoiseCheck();
    void judge(const Pending& pending);
    void advance();

    CaptureSource& source_;
    Step step_ = Step::Idle;
    std::vector<float> samples_;
    std::int64_t noiseCheckFrom_ = 0;
    NoiseFloor noise_;
    double level_ = -100.0;
    std::vector<KeyEvent> events_;
    QStringList prompts_;  // every key to ask for, in order
    qsizetype letterCount_ = 0;
    qsizetype prompt_ = 0;
    int takesDone_ = 0;
    QString lastProblem_;
    std::deque<Pending> pending_;  // takes whose strokes may still be ringing
    std::map<QString, std::int64_t> held_;  // keys down, and when
    std::vector<Take> takes_;  // the good ones, in the recording's samples
    CutSettings settings_;
};

}  // namespace tocko::recording
