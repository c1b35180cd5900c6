// Dialogs and menus come and go in motion: the answer comes once they have gone from the screen,
// so what waits for it (the edit flow) runs after the closing, and with motion reduced everything
// jumps.

#include "ui/ui_fixture.h"

#include "app/catalog/sound_pack.h"
#include "app/ui/dialogs/dialog_panel.h"
#include "app/ui/dialogs/pack_edit_dialog.h"
#include "app/ui/style/animation.h"
#include "app/ui/style/pop_motion.h"
#include "app/ui/widgets/row_menu.h"
#include "app/ui/widgets/text_button.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace tocko::ui {
namespace {

// Asks for less motion for the scope of one test.
class ReducedMotion {
public:
    ReducedMotion() { qputenv("TOCKO_REDUCE_MOTION", "1"); }
    ~ReducedMotion() { qunsetenv("TOCKO_REDUCE_MOTION"); }
};

QCoro::Task<> chooseInto(QWidget* anchor, std::optional<QString>* chosen, bool* done) {
    const QList<RowMenuEntry> entries = {{"rename", "Rename", "pencil"}, {"delete", "Delete", "trash-2", true}};
    *chosen = co_await RowMenu::choose(anchor, entries);
    *done = true;
}

class MotionTest : public ::testing::Test {
protected:
    MotionTest() {
        window.resize(800, 600);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Runs the event loop until `done`, noting every progress seen on the way strictly between the
    // ends; the number of such frames.
    static int framesUntil(const PopMotion& motion, const std::function<bool()>& done) {
        int between = 0;
        EXPECT_TRUE(QTest::qWaitFor([&] {
            if (motion.progress() > 0.0 && motion.progress() < 1.0) ++between;
            return done();
        }, 30000));
        return between;
    }

    // Opens the row menu under a mark in the window; the choice lands in `chosen`, then `done`.
    RowMenu* openMenu() {
        auto* layout = new QVBoxLayout(&window);
        auto* mark = new TextButton("row-mark", "More", {}, TextButtonStyle::plain(), &window);
        layout->addWidget(mark);
        menuTask = chooseInto(mark, &chosen, &done);
        return window.findChild<RowMenu*>();
    }

    QWidget window;
    std::optional<QString> chosen;
    bool done = false;
    QCoro::Task<> menuTask;
};

QCoro::Task<> runInto(DialogPanel* dialog, std::optional<bool>* answer) {
    *answer = co_await dialog->run(nullptr);
}

TEST_F(MotionTest, ADialogAnswersOnceItHasFadedOut) {
    auto* dialog = new DialogPanel(&window, "test-dialog");
    dialog->addTitle("A question");
    std::optional<bool> answer;
    QCoro::Task<> task = runInto(dialog, &answer);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_LT(dialog->motion().progress(), 1.0) << "it starts faded";
    EXPECT_GT(framesUntil(dialog->motion(), [&] { return !dialog->motion().moving(); }), 0) << "frames on the way in";
    EXPECT_EQ(dialog->motion().progress(), 1.0);

    std::optional<double> progressAtClose;
    QObject::connect(dialog, &DialogPanel::closed, [&] { progressAtClose = dialog->motion().progress(); });
    dialog->confirm();
    EXPECT_FALSE(progressAtClose) << "no answer while it is still on screen";
    EXPECT_FALSE(answer);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_GT(framesUntil(dialog->motion(), [&] { return answer.has_value(); }), 0) << "frames on the way out";
    EXPECT_EQ(progressAtClose, 0.0) << "the answer comes when it has gone";
    EXPECT_EQ(answer, true);
    EXPECT_FALSE(dialog->isVisible());
}

QCoro::Task<> askInto(QWidget* window, SoundPackPtr pack, std::optional<PackDetails>* details, bool* done) {
    *details = co_await PackEditDialog::ask(window, std::move(pack));
    *done = true;
}

// The edit flow goes on (and may change the list under the dialog) only once the dialog is gone.
TEST_F(MotionTest, TheEditFlowGoesOnAfterTheDialogHasClosed) {
    SoundPack pack;
    pack.id = "desk";
    pack.name = "Desk";
    pack.kind = "WARM";
    pack.key = "DK";
    pack.origin = SoundPackOrigin::custom;
    std::optional<PackDetails> details;
    QCoro::Task<> task = askInto(&window, std::make_shared<const SoundPack>(pack), &details, &done);
    auto* dialog = window.findChild<PackEditDialog*>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->motion().moving(); }, 30000));
    dialog->nameField()->setText("Desk Two");
    QTest::keyClick(dialog->nameField(), Qt::Key_Return);
    EXPECT_FALSE(done) << "the flow waits while the dialog fades";
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 30000));
    EXPECT_FALSE(dialog->isVisible() && dialog->motion().progress() > 0.0);
    ASSERT_TRUE(details);
    EXPECT_EQ(details->name, "Desk Two");
}


TEST_F(MotionTest, AMenuGivesItsChoiceOnceItHasFadedOut) {
    RowMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_GT(framesUntil(menu->motion(), [&] { return !menu->motion().moving(); }), 0) << "frames on the way in";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(done) << "no choice while it is still on screen";
    EXPECT_TRUE(menu->isVisible());
    EXPECT_GT(framesUntil(menu->motion(), [&] { return done; }), 0) << "frames on the way out";
    EXPECT_EQ(chosen, "rename");
}

TEST_F(MotionTest, WithMotionReducedDialogsMenusAndEveryMoveJump) {
    ReducedMotion reduced;
    auto* dialog = new DialogPanel(&window, "test-dialog");
    std::optional<bool> answer;
    QCoro::Task<> task = runInto(dialog, &answer);
    EXPECT_EQ(dialog->motion().progress(), 1.0) << "open at once";
    EXPECT_FALSE(dialog->motion().moving());
    dialog->dismiss();
    EXPECT_FALSE(dialog->isVisible()) << "gone at once";
    EXPECT_EQ(framesUntil(dialog->motion(), [&] { return answer.has_value(); }), 0);
    EXPECT_EQ(answer, false);

    RowMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->motion().progress(), 1.0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(framesUntil(menu->motion(), [&] { return done; }), 0);
    EXPECT_EQ(chosen, std::nullopt);

    // The helper every control moves with (pager, rail pill, switch, pad thumb).
    double value = 0;
    Animation glide(nullptr, std::chrono::milliseconds(250), [&](double v) { value = v; });
    QSignalSpy finished(&glide, &Animation::finished);
    glide.start(3.0);
    EXPECT_EQ(value, 3.0);
    EXPECT_FALSE(glide.running());
    EXPECT_EQ(finished.count(), 1);
}

}  // namespace
}  // namespace tocko::ui
