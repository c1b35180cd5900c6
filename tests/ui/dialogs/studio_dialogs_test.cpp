// The studio's dialogs themselves, typed at and clicked with QTest: the name dialog's limit and
// refusal of blanks, the edit dialog's fields and palette, the colour dialog, and the exact texts
// of the confirmations.

#include "ui/sections/studio/studio_fixture.h"

#include "app/ui/dialogs/color_palette.h"
#include "app/ui/dialogs/confirm_dialog.h"
#include "app/ui/dialogs/pack_edit_dialog.h"
#include "app/ui/dialogs/profile_color_dialog.h"
#include "app/ui/dialogs/profile_name_dialog.h"
#include "app/ui/widgets/input_field.h"

#include <QCoroTask>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace tocko::testing {
namespace {

// A dialog's answer, once it has come.
template <class T>
struct Answer {
    bool done = false;
    T value{};
};

template <class T>
std::shared_ptr<Answer<T>> listen(QCoro::Task<T> task) {
    auto answer = std::make_shared<Answer<T>>();
    task.then([answer](T value) {
        answer->value = std::move(value);
        answer->done = true;
    });
    return answer;
}

template <class Dialog>
Dialog* openDialog(QWidget* window) {
    Dialog* dialog = nullptr;
    runUntil([&] { return (dialog = window->findChild<Dialog*>()) && dialog->isOpen(); });
    return dialog;
}

class StudioDialogTest : public ::testing::Test {
protected:
    StudioDialogTest() {
        window.resize(800, 600);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    QApplication& application = widgetApplication();  // before the window, even when run alone
    QWidget window;
};

TEST_F(StudioDialogTest, TheNameDialogCountsToFortyRefusesBlanksAndYieldsTheTrimmedName) {
    auto answer = listen(ui::ProfileNameDialog::ask(&window, "New profile", "New Profile"));
    auto* dialog = openDialog<ui::ProfileNameDialog>(&window);
    ASSERT_TRUE(dialog);
    QLineEdit* field = dialog->lineEdit();
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(field->accessibleName(), QStringLiteral("Profile name"));
    EXPECT_EQ(dialog->field()->counterText(), QStringLiteral("11/40"));

    field->clear();
    QTest::keyClicks(field, QString(41, u'x'));
    EXPECT_EQ(field->text().size(), 40) << "the 41st character is not taken";
    EXPECT_EQ(dialog->field()->counterText(), QStringLiteral("40/40"));

    field->setText(QStringLiteral("   "));
    QTest::keyClick(field, Qt::Key_Return);
    QTest::mouseClick(dialog->findChild<QPushButton*>("dialog-confirm"), Qt::LeftButton);
    EXPECT_TRUE(dialog->isOpen()) << "blanks are refused";
    EXPECT_FALSE(answer->done);

    field->setText(QStringLiteral("  Night shift  "));
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(runUntil([&] { return answer->done; }));
    EXPECT_EQ(answer->value, std::optional<QString>("Night shift"));
}

TEST_F(StudioDialogTest, CancelEscapeAndAClickOutsideYieldNothing) {
    const std::function<void(ui::DialogPanel*)> ways[] = {
        [](ui::DialogPanel* d) { QTest::mouseClick(d->findChild<QPushButton*>("dialog-cancel"), Qt::LeftButton); },
        [](ui::DialogPanel* d) { QTest::keyClick(d->focusWidget(), Qt::Key_Escape); },
        [](ui::DialogPanel* d) { QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(5, 5)); },
    };
    for (const auto& dismiss : ways) {
        auto answer = listen(ui::ProfileNameDialog::ask(&window, "Rename profile", "Work"));
        auto* dialog = openDialog<ui::ProfileNameDialog>(&window);
        ASSERT_TRUE(dialog);
        QTest::mouseClick(dialog->panel(), Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_TRUE(dialog->isOpen()) << "a click on the panel itself keeps it";
        dismiss(dialog);
        ASSERT_TRUE(runUntil([&] { return answer->done; }));
        EXPECT_EQ(answer->value, std::nullopt);
        QTest::qWait(1);  // the closed dialog goes
    }
}

TEST_F(StudioDialogTest, TheEditDialogRefusesABlankFieldAndYieldsTrimmedTextsWithTheTappedColour) {
    SoundPack pack;
    pack.name = "Studio Pack";
    pack.kind = "CLEAN / LINEAR";
    pack.key = "SP";
    pack.color = 0xFF123456;
    auto answer = listen(ui::PackEditDialog::ask(&window, std::make_shared<const SoundPack>(pack)));
    auto* dialog = openDialog<ui::PackEditDialog>(&window);
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->nameField()->hasFocus());
    EXPECT_EQ(dialog->nameField()->maxLength(), 60);
    EXPECT_EQ(dialog->kindField()->maxLength(), 40);
    EXPECT_EQ(dialog->keyField()->maxLength(), 4);
    EXPECT_EQ(dialog->kindField()->placeholderText(), QStringLiteral("WARM / LINEAR"));
    EXPECT_EQ(dialog->keyField()->placeholderText(), QStringLiteral("PP"));
    EXPECT_EQ(dialog->palette()->ringed(), -1) << "a colour outside the palette rings nothing";

    dialog->kindField()->setText(QStringLiteral("  "));
    QTest::mouseClick(dialog->findChild<QPushButton*>("dialog-confirm"), Qt::LeftButton);
    EXPECT_TRUE(dialog->isOpen());

    dialog->kindField()->setText(QStringLiteral(" warm "));
    dialog->keyField()->setText(QStringLiteral("ab"));
    QTest::mouseClick(dialog->palette()->swatches()[2], Qt::LeftButton);
    EXPECT_EQ(dialog->palette()->ringed(), 2);
    EXPECT_EQ(dialog->findChild<QPushButton*>("dialog-confirm")->text(), QStringLiteral("Save changes"));
    QTest::mouseClick(dialog->findChild<QPushButton*>("dialog-confirm"), Qt::LeftButton);
    ASSERT_TRUE(runUntil([&] { return answer->done; }));
    EXPECT_EQ(answer->value, (ui::PackDetails{"Studio Pack", "warm", "ab", kProfilePalette[2]}));
}

TEST_F(StudioDialogTest, TheColourRingGlidesToATappedCircleAndAnOutsideColourIsKept) {
    {
        auto answer = listen(ui::ProfileColorDialog::ask(&window, kProfilePalette[1]));
        auto* dialog = openDialog<ui::ProfileColorDialog>(&window);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->palette()->ringed(), 1);
        ui::ColorSwatch* last = dialog->palette()->swatches()[7];
        EXPECT_EQ(last->objectName(), QStringLiteral("profile-color-") + QString::number(kProfilePalette[7]));
        QTest::mouseClick(last, Qt::LeftButton);
        EXPECT_TRUE(dialog->palette()->ringMoving());
        EXPECT_TRUE(runUntil([&] { return !dialog->palette()->ringMoving(); }, std::chrono::milliseconds(400)));
        QTest::mouseClick(dialog->findChild<QPushButton*>("dialog-confirm"), Qt::LeftButton);
        ASSERT_TRUE(runUntil([&] { return answer->done; }));
        EXPECT_EQ(answer->value, std::optional<std::uint32_t>(kProfilePalette[7]));
    }
    auto answer = listen(ui::ProfileColorDialog::ask(&window, 0xFFDED9CF));
    auto* dialog = openDialog<ui::ProfileColorDialog>(&window);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->palette()->ringed(), -1);
    EXPECT_EQ(dialog->findChild<QPushButton*>("dialog-confirm")->text(), QStringLiteral("Save color"));
    QTest::mouseClick(dialog->findChild<QPushButton*>("dialog-confirm"), Qt::LeftButton);
    ASSERT_TRUE(runUntil([&] { return answer->done; }));
    EXPECT_EQ(answer->value, std::optional<std::uint32_t>(0xFFDED9CF));
}

TEST_F(StudioDialogTest, ConfirmationsCarryTheirExactTextsAndOnlyTheConfirmButtonSaysYes) {
    ui::WindowStudioDialogs dialogs(&window);
    TockoProfile profile;
    profile.name = QStringLiteral("Work");
    SoundPack named;
    named.name = "Studio Pack";
    const auto pack = std::make_shared<const SoundPack>(named);
    const struct {
        std::function<QCoro::Task<bool>()> ask;
        QString title, message, confirm, name;
    } rows[] = {
        {[&] { return dialogs.confirmDeletePack(pack); }, "Delete this custom pack?",
         "This cannot be undone. Profiles using it will switch to a built-in pack.", "Delete pack", "Studio Pack"},
        {[&] { return dialogs.confirmDuplicate(profile); }, "Duplicate this profile?",
         "A new copy will be created with the same sound settings.", "Duplicate", "Work"},
        {[&] { return dialogs.confirmDelete(profile); }, "Delete this profile?",
         "This cannot be undone. Your sound packs will stay installed.", "Delete profile", "Work"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.title.toStdString());
        for (const bool confirm : {false, true}) {
            auto answer = listen(row.ask());
            auto* dialog = openDialog<ui::ConfirmDialog>(&window);
            ASSERT_TRUE(dialog);
            EXPECT_EQ(dialog->findChild<QLabel*>("confirm-dialog-title")->text(), row.title);
            EXPECT_EQ(dialog->findChild<QLabel*>("confirm-message")->text(), row.message);
            EXPECT_EQ(dialog->findChild<QWidget*>("confirm-name")->accessibleName(), row.name);
            EXPECT_EQ(dialog->findChild<QPushButton*>("dialog-confirm")->text(), row.confirm);
            QTest::mouseClick(dialog->findChild<QPushButton*>(confirm ? "dialog-confirm" : "dialog-cancel"),
                              Qt::LeftButton);
            ASSERT_TRUE(runUntil([&] { return answer->done; }));
            EXPECT_EQ(answer->value, confirm);
            QTest::qWait(1);
        }
    }
}

}  // namespace
}  // namespace tocko::testing
