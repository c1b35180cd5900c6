#include "app/ui/sections/studio/profiles_card.h"

#include "app/home/tocko_home_state.h"
#include "app/profiles/profile_actions.h"
#include "app/profiles/profile_operations.h"
#include "app/ui/sections/studio/card_title.h"
#include "app/ui/sections/studio/list_row.h"
#include "app/ui/sections/studio/row_list.h"
#include "app/ui/style/theme.h"
#include "app/ui/widgets/icon_button.h"
#include "app/ui/widgets/row_action.h"
#include "app/ui/widgets/row_menu.h"

#include <QPointer>

namespace tocko::ui {
namespace {

// The tile's pack: the profile's own, or the selected pack when the profile's was deleted.
SoundPackPtr tilePack(const TockoHomeState& home, const TockoProfile& profile) {
    const int position = home.packPosition(profile.packId);
    return position >= 0 ? home.packs()[position] : home.selectedPack();
}

}  // namespace

ProfilesCard::ProfilesCard(TockoHomeState& home, ProfileActions& actions, QWidget* parent)
    : ListCard(QStringLiteral("profile-"), parent),
      home_(home),
      actions_(actions),
      create_(new IconButton(QStringLiteral("profile-create"), QStringLiteral("New profile"), QStringLiteral("plus"),
                             IconButtonStyle::tonal())),
      placeholder_(new ListRow(QStringLiteral("profile-placeholder"), false)) {
    setObjectName(QStringLiteral("profiles-card"));
    const SoundPackPtr piano = builtInPacks()[kDefaultPackIndex];
    placeholder_->setContent({.pack = piano, .name = QStringLiteral("My Profile"), .line = QStringLiteral("CLEAN / LINEAR"),
                              .selected = true});
    setParts(new CardTitle(QStringLiteral("Profiles"),
                           QStringLiteral("Save a complete sound setup and switch in one click."), {create_}),
             placeholder_);
    connect(create_, &QAbstractButton::clicked, this, [this] { actions_.createProfile(); });
    refresh();
}

void ProfilesCard::refresh() {
    const QList<TockoProfile>& profiles = home_.settings().profiles;
    QStringList ids;
    for (const TockoProfile& profile : profiles) ids << profile.id;
    list()->setIds(ids, [this](ListRow* row, const QString& id) {
        connect(row, &ListRow::activated, this, [this, id] {
            if (const auto profile = findProfile(home_.settings(), id)) actions_.activateProfile(*profile);
        });
        connect(row, &ListRow::menuRequested, this, [this, id] { openTileMenu(id); });
    });
    const std::optional<QString>& active = home_.settings().activeProfileId;
    for (int i = 0; i < profiles.size(); ++i) {
        const TockoProfile& profile = profiles[i];
        const SoundPackPtr pack = tilePack(home_, profile);
        list()->rows()[i]->setContent({.pack = pack,
                                       .color = profile.color,
                                       .name = profile.name,
                                       .line = pack->kind,
                                       .selected = active == profile.id});
    }
    showList(!profiles.isEmpty());
}

QCoro::Task<> ProfilesCard::openTileMenu(QString profileId) {
    ListRow* row = list()->rowOf(profileId);
    if (!row) co_return;
    QPointer<ProfilesCard> self(this);
    auto menu = RowMenu::choose(
        row->action(), {{QStringLiteral("rename"), QStringLiteral("Rename"), QStringLiteral("pencil")},
                        {QStringLiteral("color"), QStringLiteral("Change color"), QStringLiteral("palette")},
                        {QStringLiteral("duplicate"), QStringLiteral("Duplicate"), QStringLiteral("copy")},
                        {QStringLiteral("delete"), QStringLiteral("Delete"), QStringLiteral("trash-2"), true}});
    const std::optional<QString> choice = co_await std::move(menu);
    if (!choice || !self) co_return;
    const std::optional<TockoProfile> profile = findProfile(home_.settings(), profileId);
    if (!profile) co_return;
    if (*choice == QStringLiteral("rename")) actions_.renameProfile(*profile);
    else if (*choice == QStringLiteral("color")) actions_.changeProfileColor(*profile);
    else if (*choice == QStringLiteral("duplicate")) actions_.duplicateProfile(*profile);
    else if (*choice == QStringLiteral("delete")) actions_.deleteProfile(*profile);
}

}  // namespace tocko::ui
