// "Record my keyboard" typed at with QTest while a recording made here stands in for the
// microphone: the room check, the prompt and the lit key, takes counted as they die away, and the
// keys of the recording kept from the dialog's controls.

#include "ui/sections/studio/studio_fixture.h"

#include "app/ui/dialogs/record_keyboard_dialog.h"
#include "app/ui/style/pop_motion.h"
#include "app/ui/widgets/board_picture.h"
#include "recording/recording_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QTest>

namespace tocko::testing {
namespace {

using recording::testing::kRate;

// Gives out a prepared recording up to the frame the test has reached; every key event happens at
// that frame.
class SteppedCapture : public recording::CaptureSource {
public:
    explicit SteppedCapture(std::vector<float> samples) : samples_(std::move(samples)) {}
    bool start(const QString&) override { return ++starts, true; }
    void stop() override { stopped = true; }
    QString error() const override { return {}; }
    void drain(std::vector<float>& into) override {
        for (; given_ < std::min<std::size_t>(samples_.size(), std::size_t(frame)); ++given_) into.push_back(samples_[given_]);
    }
    std::int64_t frameAt(std::int64_t) const override { return frame; }

    std::int64_t frame = 0;
    int starts = 0;
    bool stopped = false;

private:
    std::vector<float> samples_;
    std::size_t given_ = 0;
};

std::int64_t framesOf(double ms) { return std::int64_t(ms * kRate / 1000.0); }

TEST(RecordKeyboardDialogTest, PromptsKeyByKeyCountsTakesAndKeepsTheKeysFromItsControls) {
    QApplication& application = widgetApplication();
    (void)application;
    QWidget window;
    window.resize(1280, 720);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    recording::testing::RecordingBuilder recording(8.0, 5);
    recording.noise(-62);
    std::vector<double> downs;
    for (int take = 0; take < 4; ++take) {
        const double at = 2400.0 + 500.0 * take;
        recording.strike("KeyQ", true, at, 40, recording::testing::makeStroke(recording::testing::StrokeKind::Click, 0.4, 60 + take));
        downs.push_back(at);
    }
    SteppedCapture capture(recording.samples());
    auto* dialog = new ui::RecordKeyboardDialog(&window, capture, {"Desk microphone"}, nullptr);
    auto answer = dialog->run(dialog->devices());
    runUntil([&] { return dialog->isOpen(); });
    EXPECT_EQ(capture.starts, 1);
    EXPECT_EQ(dialog->devices()->count(), 2);
    EXPECT_EQ(dialog->meter()->accessibleName(), "Input level");

    capture.frame = framesOf(2100);
    dialog->session().poll();
    EXPECT_EQ(dialog->prompt()->text(), "Press Q, 4 times");
    EXPECT_EQ(dialog->prompt()->accessibleName(), "Press Q, 4 times");
    EXPECT_EQ(dialog->findChild<ui::BoardPicture*>("record-board")->current(), "KeyQ");
    EXPECT_LT(dialog->meter()->value(), -50);
    EXPECT_GT(dialog->meter()->value(), -75);
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    const int device = dialog->devices()->currentIndex();

    for (int take = 0; take < 4; ++take) {
        capture.frame = framesOf(downs[take]);
        QTest::keyPress(QApplication::focusWidget(), Qt::Key_Q);
        capture.frame = framesOf(downs[take] + 100);
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Q);
        capture.frame = framesOf(downs[take] + 720);
        dialog->session().poll();
    }
    EXPECT_EQ(dialog->prompt()->text(), "Press W, 4 times");
    EXPECT_EQ(dialog->session().recordedKeys(), QStringList{"KeyQ"});
    // The keys went to the recording, not to the focused control.
    EXPECT_EQ(dialog->devices()->currentIndex(), device);

    runUntil([&] { return dialog->motion().progress() == 1.0; });
    window.grab().save(QDir::temp().filePath("record-keyboard-1280.png"));
    window.resize(880, 720);
    runUntil([&] { return dialog->width() == 880; });
    window.grab().save(QDir::temp().filePath("record-keyboard-880.png"));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    bool confirmed = true;
    bool done = false;
    answer.then([&](bool value) { confirmed = value, done = true; });
    runUntil([&] { return done; });
    EXPECT_FALSE(confirmed);
}

}  // namespace
}  // namespace tocko::testing
