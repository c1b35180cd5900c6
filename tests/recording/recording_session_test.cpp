// The recorder's walk through a keyboard, fed a recording made here as if a microphone captured
// it while the keys went down: the room is measured first, each letter is asked for four times,
// an unusable take is asked for again with its reason, and the pack holds every letter's takes.

#include "app/recording/recording_session.h"
#include "app/recording/board_layout.h"
#include "recording/recording_fixture.h"
#include "services/qt_printers.h"

#include <gtest/gtest.h>

namespace tocko::recording {
namespace {

using testing::kRate;

// Gives out a prepared recording up to the moment the test has reached; the steady clock of the
// key events runs in step with its samples.
class FeedCapture : public CaptureSource {
public:
    explicit FeedCapture(std::vector<float> samples) : samples_(std::move(samples)) {}
    bool start(const QString&) override { return true; }
    void stop() override { stopped = true; }
    QString error() const override { return {}; }
    void drain(std::vector<float>& into) override {
        const std::size_t until = std::min(samples_.size(), std::size_t(now * kRate / 1000));
        for (; given_ < until; ++given_) into.push_back(samples_[given_]);
    }
    std::int64_t frameAt(std::int64_t nanos) const override { return nanos * kRate / 1000000000; }

    std::int64_t now = 0;  // ms
    bool stopped = false;

private:
    std::vector<float> samples_;
    std::size_t given_ = 0;
};

// Plays the recording into the session 20 ms at a time, with each event at its time.
void play(RecordingSession& session, FeedCapture& capture, const std::vector<KeyEvent>& events, double untilMs,
          const std::function<void()>& each = {}) {
    std::size_t next = 0;
    for (; capture.now < untilMs; capture.now += 20) {
        while (next < events.size() && events[next].timeMs <= double(capture.now)) {
            session.keyEvent(events[next].key, events[next].down, std::int64_t(events[next].timeMs * 1e6));
            ++next;
        }
        session.poll();
        if (each) each();
    }
}

TEST(RecordingSessionTest, AsksForEachLetterFourTimesRetakesWhatCannotBeUsedAndMakesThePack) {
    QStringList letters;
    for (const BoardKey& key : boardKeys()) {
        const QString name = QString::fromLatin1(key.name.data(), qsizetype(key.name.size()));
        if (isLetterKey(name)) letters << name;
    }
    ASSERT_EQ(letters.size(), 26);
    ASSERT_EQ(letters.first(), "KeyQ");

    testing::RecordingBuilder recording(3.0 + 26 * 5 * 0.5, 9);
    recording.noise(-62);
    double at = 2600.0;  // after the noise check
    std::uint64_t seed = 1;
    const auto type = [&](const QString& key, const testing::Stroke& press) {
        recording.strike(key, true, at, 45, press);
        recording.strike(key, false, at + 110, 45, testing::makeStroke(testing::StrokeKind::Tap, 0.15, seed++));
        at += 500.0;
    };
    // Q's second take lands together with W: asked for again.
    type("KeyQ", testing::makeStroke(testing::StrokeKind::Click, 0.4, seed++));
    recording.strike("KeyQ", true, at, 45, testing::makeStroke(testing::StrokeKind::Click, 0.4, seed++));
    recording.strike("KeyW", true, at + 10, 45, testing::makeStroke(testing::StrokeKind::Click, 0.4, seed++));
    recording.event("KeyQ", false, at + 100);
    recording.event("KeyW", false, at + 110);
    at += 500.0;
    for (int take = 1; take < 4; ++take) type("KeyQ", testing::makeStroke(testing::StrokeKind::Click, 0.4, seed++));
    for (qsizetype k = 1; k < letters.size(); ++k) {
        for (int take = 0; take < 4; ++take) type(letters[k], testing::makeStroke(testing::StrokeKind::Switch, 0.3, seed++));
    }

    FeedCapture capture(recording.samples());
    RecordingSession session(capture);
    ASSERT_TRUE(session.start({}));
    EXPECT_EQ(session.step(), RecordingSession::Step::NoiseCheck);
    EXPECT_EQ(session.promptText(), "");

    QStringList prompts;
    QStringList problems;
    play(session, capture, recording.events(), at + 1000.0, [&] {
        if (prompts.isEmpty() || prompts.last() != session.promptText()) prompts << session.promptText();
        if (!session.lastProblem().isEmpty() && (problems.isEmpty() || problems.last() != session.lastProblem()))
            problems << session.lastProblem();
    });
    EXPECT_NEAR(session.noise().dbfs(), -62.0, 2.0);
    EXPECT_EQ(prompts.mid(0, 6), (QStringList{"", "Press Q, 4 times", "Press Q, 3 more times", "Press Q, 2 more times",
                                              "Press Q once more", "Press W, 4 times"}));
    EXPECT_EQ(problems, QStringList{"Two keys were pressed at once."});
    EXPECT_EQ(session.step(), RecordingSession::Step::LettersDone);
    EXPECT_EQ(session.recordedKeys(), letters);

    session.finish();
    EXPECT_TRUE(capture.stopped);
    const RecordedPack pack = session.buildPack({"desk-letters", "Desk letters"});
    EXPECT_EQ(pack.takeCount, 26 * 4);
    EXPECT_EQ(pack.recordedKeys, letters);
}

TEST(RecordingSessionTest, ALoudRoomIsSaidSoAndMeasuredAgainOnRequest) {
    testing::RecordingBuilder loud(6.0, 3);
    loud.noise(-30);
    FeedCapture capture(loud.samples());
    RecordingSession session(capture);
    ASSERT_TRUE(session.start({}));
    play(session, capture, {}, 2100.0);
    EXPECT_EQ(session.step(), RecordingSession::Step::NoiseTooLoud);
    EXPECT_GT(session.levelDbfs(), -30.0);
    // Keys pressed now are not recorded.
    session.keyEvent("KeyQ", true, 2100000000);
    EXPECT_TRUE(session.events().empty());
    session.checkNoiseAgain();
    EXPECT_EQ(session.step(), RecordingSession::Step::NoiseCheck);
}

}  // namespace
}  // namespace tocko::recording
