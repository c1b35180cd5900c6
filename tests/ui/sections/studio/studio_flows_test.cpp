// The Studio section's flows, clicked through with QTest and answered by the test: import, edit
// and delete of custom packs, and the profiles card's tiles and menu.

#include "ui/sections/studio/studio_fixture.h"

#include "app/ui/sections/studio/list_row.h"
#include "app/ui/sections/studio/pack_actions.h"
#include "app/ui/sections/studio/packs_card.h"
#include "app/ui/sections/studio/profiles_card.h"
#include "app/ui/sections/studio/row_list.h"
#include "app/ui/widgets/icon_button.h"
#include "app/ui/widgets/pack_badge.h"
#include "app/ui/widgets/row_action.h"
#include "app/ui/widgets/row_menu.h"

#include <QLayout>
#include <QAccessible>
#include <QLabel>
#include <QApplication>
#include <QCoroTask>
#include <QTest>

namespace tocko::testing {
namespace {

constexpr int kPiano = kDefaultPackIndex;

ui::ListRow* row(ui::RowList* list, const QString& key) { return list->row(key); }

// Opens a row's menu with its mark and picks the entry with this value.
QStringList chooseFromMenu(ui::ListRow* row, const QString& value) {
    QTest::mouseClick(row->action(), Qt::LeftButton);
    auto* menu = qobject_cast<ui::RowMenu*>(QApplication::activePopupWidget());
    if (!menu) return {};
    QStringList labels;
    for (const ui::RowMenuItem* item : menu->items())
        labels << item->entry().label + (item->entry().destructive ? QStringLiteral(" (red)") : QString());
    QTest::mouseClick(menu->findChild<ui::RowMenuItem*>(QStringLiteral("menu-") + value), Qt::LeftButton);
    return labels;
}

TEST_F(StudioTest, AnEmptyCardSaysSoAndItsButtonsAreNamedByTheirTooltips) {
    ui::PacksCard* card = studio->packsCard();
    EXPECT_TRUE(card->emptyBox()->isVisible());
    EXPECT_EQ(static_cast<QLabel*>(card->emptyBox())->text(), QStringLiteral("No custom packs installed"));
    for (ui::IconButton* button : {card->importButton(), card->docsButton(), studio->profilesCard()->createButton()})
        EXPECT_EQ(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name), button->toolTip());
    EXPECT_EQ(card->importButton()->toolTip(), QStringLiteral("Import custom pack"));
    EXPECT_EQ(card->docsButton()->toolTip(), QStringLiteral("Create a custom pack"));

    QTest::mouseClick(card->docsButton(), Qt::LeftButton);
    EXPECT_EQ(dialogs.opened, QList<QUrl>{ui::PackActions::documentationUrl()});
    EXPECT_EQ(dialogs.opened.front().path(), QStringLiteral("/docs"));
}

TEST_F(StudioTest, AnImportAppendsSelectsAndPreviewsTheNewPack) {
    voicesPlayed();
    dialogs.files.push_back({archive("studio-pack", "Studio Pack")});
    QTest::mouseClick(studio->packsCard()->importButton(), Qt::LeftButton);
    EXPECT_TRUE(studio->packsCard()->importButton()->busy()) << "the ring shows while the pack installs";
    EXPECT_FALSE(studio->packsCard()->importButton()->isEnabled());
    QTest::mouseClick(studio->packsCard()->importButton(), Qt::LeftButton);
    ASSERT_TRUE(runUntil([&] { return !home->importInProgress(); }));

    EXPECT_EQ(dialogs.asked, QStringList{"file"}) << "a second click during the import asks nothing";
    EXPECT_EQ(customRowIds(), QStringList{"custom-pack-studio-pack"});
    EXPECT_EQ(home->selectedIndex(), 21);
    ui::ListRow* added = row(studio->packsCard()->list(), "custom-pack-studio-pack");
    EXPECT_TRUE(added->content().selected);
    EXPECT_EQ(added->action()->mark(), QStringLiteral("✓"));
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(added)->text(QAccessible::Name).startsWith("Studio Pack"));
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(added)->state().selected);
    EXPECT_EQ(added->badge()->objectName(), QStringLiteral("pack-badge-studio-pack"));
    EXPECT_FALSE(studio->packsCard()->importButton()->busy());
    EXPECT_EQ(voicesPlayed(), 2) << "the preview keystroke";
    EXPECT_TRUE(notices.isEmpty());
}

TEST_F(StudioTest, ARefusedArchiveShowsItsMessageAndChangesNothing) {
    importThroughButton(archive("studio-pack", "Studio Pack"));
    home->changeSettingsWithoutSaving([](TockoSettings& s) { s.selected = kPiano; });
    QFile notZip(folder.filePath("plain.tocko"));
    ASSERT_TRUE(notZip.open(QIODevice::WriteOnly));
    notZip.write("not a zip");
    notZip.close();
    const struct {
        QString file;
        QString message;
    } rows[] = {
        {archive("studio-pack", "Another Name"), QStringLiteral("A pack with the ID “studio-pack” is installed.")},
        {archive("sneaky-pack", "Sneaky", "../x.txt"), QStringLiteral("The pack contains an unsafe path.")},
        {folder.filePath("plain.tocko"), QStringLiteral("This is not a valid .tocko archive.")},
        {folder.filePath("gone.tocko"), QStringLiteral("The selected pack no longer exists.")},
    };
    for (const auto& refused : rows) {
        SCOPED_TRACE(refused.message.toStdString());
        notices.clear();
        importThroughButton(refused.file);
        EXPECT_EQ(notices, QStringList{refused.message});
        EXPECT_EQ(customRowIds(), QStringList{"custom-pack-studio-pack"});
        EXPECT_EQ(home->packs().size(), 22);
        EXPECT_EQ(home->packs()[21]->name, QStringLiteral("Studio Pack"));
        EXPECT_EQ(home->selectedIndex(), kPiano);
        EXPECT_TRUE(studio->packsCard()->importButton()->isEnabled());
    }
    EXPECT_FALSE(QDir(folder.filePath("packs/sneaky-pack")).exists());
}

TEST_F(StudioTest, EditedDetailsShowOnTheRowAndOnEveryTileUsingThePack) {
    importThroughButton(archive("studio-pack", "Studio Pack"));
    dialogs.names.push_back(QStringLiteral("Second"));
    QTest::mouseClick(studio->profilesCard()->createButton(), Qt::LeftButton);  // a snapshot with the pack
    ASSERT_EQ(home->settings().profiles.size(), 2);

    dialogs.details.push_back(ui::PackDetails{"Warm Board", "warm / tactile", "ab", kProfilePalette[3]});
    chooseFromMenu(row(studio->packsCard()->list(), "custom-pack-studio-pack"), "edit");
    ASSERT_TRUE(runUntil([&] { return home->packs()[21]->name == QStringLiteral("Warm Board"); }));

    EXPECT_EQ(dialogs.asked.back(), QStringLiteral("edit Studio Pack"));
    const ui::ListRow* edited = row(studio->packsCard()->list(), "custom-pack-studio-pack");
    EXPECT_EQ(edited->content().name, QStringLiteral("Warm Board"));
    EXPECT_EQ(edited->content().line, QStringLiteral("WARM / TACTILE"));
    EXPECT_EQ(edited->badge()->key(), QStringLiteral("AB"));
    EXPECT_EQ(edited->badge()->fill(), kProfilePalette[3]);
    for (const ui::ListRow* tile : studio->profilesCard()->list()->rows()) {
        EXPECT_EQ(tile->badge()->key(), QStringLiteral("AB")) << tile->content().name.toStdString();
        EXPECT_EQ(tile->content().line, QStringLiteral("WARM / TACTILE"));
    }
    EXPECT_EQ(home->selectedPack()->key, QStringLiteral("AB"));
}

TEST_F(StudioTest, EditDetailsTheRepositoryRefusesShowItsMessageAndKeepTheRecord) {
    importThroughButton(archive("studio-pack", "Studio Pack"));
    const SoundPackPtr before = home->packs()[21];
    dialogs.details.push_back(ui::PackDetails{"Name", "KIND", "TOOLONG", kProfilePalette[0]});
    QCoro::waitFor(studio->packActions().editCustomPack(before));
    EXPECT_EQ(notices, QStringList{"The pack details are invalid."});
    EXPECT_EQ(home->packs()[21], before);

    notices.clear();
    QCoro::waitFor(studio->packActions().editCustomPack(before));  // dismissed
    EXPECT_TRUE(notices.isEmpty());
    EXPECT_EQ(home->packs()[21], before);
}

TEST_F(StudioTest, DeletingAPackKeepsTheSelectionOnItsPackOrFallsBackToTheDefault) {
    const struct {
        const char* what;
        const char* selected;
        const char* deleted;
        bool confirmed;
        QString selectedAfter;
        QStringList rowsAfter;
    } rows[] = {
        {"the selected pack", "b-pack", "b-pack", true, "akko-piano-pro", {"custom-pack-a-pack"}},
        {"an earlier pack", "b-pack", "a-pack", true, "b-pack", {"custom-pack-b-pack"}},
        {"declined", "b-pack", "b-pack", false, "b-pack", {"custom-pack-a-pack", "custom-pack-b-pack"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        for (const char* id : {"a-pack", "b-pack"}) {
            if (!home->removePack(QString::fromLatin1(id))) continue;
            QDir(folder.filePath(QStringLiteral("packs/") + id)).removeRecursively();
        }
        importThroughButton(archive("a-pack", "A Pack"));
        importThroughButton(archive("b-pack", "B Pack"));
        ASSERT_EQ(home->selectedPack()->id, QString::fromLatin1(row.selected));
        voicesPlayed();

        dialogs.confirmations.push_back(row.confirmed);
        const QStringList labels = chooseFromMenu(
            studio->packsCard()->list()->row(QStringLiteral("custom-pack-") + row.deleted), "delete");
        EXPECT_EQ(labels, (QStringList{"Edit details", "Delete (red)"}));
        // The fallback is selected once its pack has loaded.
        ASSERT_TRUE(runUntil([&] {
            return customRowIds() == row.rowsAfter && home->selectedPack() && home->selectedPack()->id == row.selectedAfter;
        })) << "selected: " << (home->selectedPack() ? home->selectedPack()->id.toStdString() : "none");
        QTest::qWait(50);  // time for a preview that should not start
        EXPECT_EQ(dialogs.asked.back(), QStringLiteral("delete pack ") + (row.deleted[0] == 'a' ? "A Pack" : "B Pack"));
        EXPECT_EQ(QDir(folder.filePath(QStringLiteral("packs/") + row.deleted)).exists(), !row.confirmed);
        EXPECT_EQ(voicesPlayed(), 0) << "no preview after a deletion";
    }
}

TEST_F(StudioTest, TilesShowTheActiveProfileAndTheirPacksInTheProfilesColour) {
    dialogs.names = {QStringLiteral("  Work  "), QStringLiteral("Home")};
    QTest::mouseClick(studio->profilesCard()->createButton(), Qt::LeftButton);
    home->changeSettingsWithoutSaving([](TockoSettings& s) { s.selected = 3; });
    QTest::mouseClick(studio->profilesCard()->createButton(), Qt::LeftButton);
    ASSERT_EQ(home->settings().profiles.size(), 3);
    EXPECT_EQ(dialogs.asked, (QStringList{"New profile: New Profile", "New profile: New Profile"}));

    QStringList names, marks;
    for (const ui::ListRow* tile : studio->profilesCard()->list()->rows()) {
        names << tile->content().name;
        marks << tile->action()->mark();
    }
    EXPECT_EQ(names, (QStringList{"My Profile", "Work", "Home"}));
    EXPECT_EQ(marks, (QStringList{"•••", "•••", "✓"}));

    // A tap on the first tile activates it; its badge wears the profile's colour, not the pack's.
    ui::ListRow* first = studio->profilesCard()->list()->rows().front();
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(60, 30));
    EXPECT_EQ(home->settings().activeProfileId, home->settings().profiles.front().id);
    EXPECT_EQ(first->action()->mark(), QStringLiteral("✓"));
    EXPECT_EQ(home->selectedIndex(), kPiano);
    home->changeSettingsWithoutSaving([](TockoSettings& s) { s.profiles[1].color = kProfilePalette[5]; });
    EXPECT_EQ(studio->profilesCard()->list()->rows()[1]->badge()->fill(), kProfilePalette[5]);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(studio->profilesCard()->list()->rows()[1])
                    ->text(QAccessible::Name)
                    .startsWith("Work"));
}

TEST_F(StudioTest, TheTileMenuRunsEachProfileOperation) {
    const TockoProfile mine = home->settings().profiles.front();
    dialogs.names.push_back(QStringLiteral("Renamed"));
    dialogs.colors.push_back(kProfilePalette[6]);
    dialogs.confirmations = {true, true};
    const auto tile = [&] { return studio->profilesCard()->list()->rows().front(); };

    EXPECT_EQ(chooseFromMenu(tile(), "rename"),
              (QStringList{"Rename", "Change color", "Duplicate", "Delete (red)"}));
    chooseFromMenu(tile(), "color");
    ASSERT_TRUE(runUntil([&] { return home->settings().profiles.front().color == kProfilePalette[6]; }));
    chooseFromMenu(tile(), "duplicate");
    ASSERT_TRUE(runUntil([&] { return home->settings().profiles.size() == 2; }));
    chooseFromMenu(tile(), "delete");
    ASSERT_TRUE(runUntil([&] { return home->settings().profiles.size() == 1; }));

    EXPECT_EQ(dialogs.asked, (QStringList{"Rename profile: My Profile", "color " + QString::number(mine.color),
                                          "duplicate Renamed", "delete profile Renamed"}));
    EXPECT_EQ(home->settings().profiles.front().name, QStringLiteral("Renamed Copy"));
    EXPECT_EQ(studio->profilesCard()->list()->rows().size(), 1);
}

TEST_F(StudioTest, DeletingTheOnlyProfileBringsAFreshActiveMyProfileTile) {
    const QString before = home->settings().profiles.front().id;
    dialogs.confirmations.push_back(true);
    chooseFromMenu(studio->profilesCard()->list()->rows().front(), "delete");
    ASSERT_TRUE(runUntil([&] { return home->settings().profiles.front().id != before; }));
    const ui::ListRow* tile = studio->profilesCard()->list()->rows().front();
    EXPECT_EQ(tile->content().name, QStringLiteral("My Profile"));
    EXPECT_TRUE(tile->content().selected);
}

TEST_F(StudioTest, ANarrowSectionStacksTheCardsProfilesFirst) {
    const struct {
        int width;
        bool sideBySide;
    } rows[] = {{700, true}, {560, true}, {559, false}, {400, false}};
    // The test's bare window keeps the minimum width its layout computed for the side-by-side
    // cards until something asks it again (the frame's stage sizes the section itself): ask it
    // before each narrower size, or the window refuses to become narrower than that.
    const auto settle = [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        window->layout()->invalidate();
        window->layout()->activate();
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.width);
        settle();
        window->resize(row.width + 22, 900);
        ASSERT_TRUE(runUntil([&] {
            settle();
            return studio->width() == row.width;
        }));
        const QRect profiles = studio->profilesCard()->geometry();
        const QRect packs = studio->packsCard()->geometry();
        if (row.sideBySide) {
            EXPECT_EQ(profiles.top(), packs.top());
            EXPECT_LT(profiles.left(), packs.left());
            EXPECT_NEAR(profiles.width(), packs.width(), 1);
        } else {
            EXPECT_LT(profiles.bottom(), packs.top());
            EXPECT_EQ(profiles.width(), packs.width());
        }
    }
}

}  // namespace
}  // namespace tocko::testing
