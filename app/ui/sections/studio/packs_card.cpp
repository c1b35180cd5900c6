#include "app/ui/sections/studio/packs_card.h"

#include "app/home/tocko_home_state.h"
#include "app/ui/sections/studio/card_title.h"
#include "app/ui/sections/studio/list_row.h"
#include "app/ui/sections/studio/pack_actions.h"
#include "app/ui/sections/studio/row_list.h"
#include "app/ui/style/theme.h"
#include "app/ui/widgets/icon_button.h"
#include "app/ui/widgets/row_action.h"
#include "app/ui/widgets/text_button.h"
#include "app/ui/widgets/row_menu.h"

#include <QLabel>
#include <QLayout>
#include <QPointer>

namespace tocko::ui {
namespace {

// The light box of an empty card, filling the card's height below its title, never shorter than this.
constexpr int kEmptyBoxMinimumHeight = 96;

class EmptyBox : public QLabel {
public:
    explicit EmptyBox(QWidget* parent) : QLabel(QStringLiteral("No custom packs installed"), parent) {
        setObjectName(QStringLiteral("custom-packs-empty"));
        setAlignment(Qt::AlignCenter);
        setMinimumHeight(kEmptyBoxMinimumHeight);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        setFont(theme::subtitleFont());
        QPalette palette = this->palette();
        palette.setColor(QPalette::WindowText, QColor::fromRgba(theme::kInkMuted));
        setPalette(palette);
        setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: %2px; }")
                          .arg(QColor::fromRgba(theme::kField).name())
                          .arg(theme::kButtonRadius));
    }
};

}  // namespace

PacksCard::PacksCard(TockoHomeState& home, PackActions& actions, QWidget* parent)
    : ListCard(QStringLiteral("custom-pack-"), parent),
      home_(home),
      actions_(actions),
      docs_(new IconButton(QStringLiteral("pack-docs"), QStringLiteral("Create a custom pack"), QStringLiteral("info"),
                           IconButtonStyle::grey())),
      import_(new IconButton(QStringLiteral("pack-import"), QStringLiteral("Import custom pack"),
                             QStringLiteral("plus"), IconButtonStyle::tonal())),
      record_(new TextButton(QStringLiteral("pack-record"), QStringLiteral("Record my keyboard"), QStringLiteral("mic"),
                             TextButtonStyle::plain())),
      empty_(new EmptyBox(nullptr)) {
    setObjectName(QStringLiteral("custom-packs-card"));
    setParts(new CardTitle(QStringLiteral("Custom packs"), QStringLiteral("Install portable .tocko sound packs."),
                           {docs_, import_}),
             empty_);
    layout()->addWidget(record_);
    connect(docs_, &QAbstractButton::clicked, this, [this] { actions_.openDocumentation(); });
    connect(import_, &QAbstractButton::clicked, this, [this] { actions_.importPack(); });
    connect(record_, &QAbstractButton::clicked, this, [this] { actions_.recordKeyboard(); });
    refresh();
}

void PacksCard::refresh() {
    import_->setBusy(home_.importInProgress());
    record_->setEnabled(!home_.importInProgress());
    QStringList ids;
    QList<SoundPackPtr> custom;
    for (const SoundPackPtr& pack : home_.packs()) {
        if (pack->origin != SoundPackOrigin::custom) continue;
        custom << pack;
        ids << pack->id;
    }
    list()->setIds(ids, [this](ListRow* row, const QString& id) {
        connect(row, &ListRow::activated, this, [this, id] {
            if (const int position = home_.packPosition(id); position >= 0) home_.selectSoundPack(position);
        });
        connect(row, &ListRow::menuRequested, this, [this, id] { openRowMenu(id); });
    });
    const QString selectedId = home_.selectedPack()->id;
    for (int i = 0; i < custom.size(); ++i) {
        list()->rows()[i]->setContent({.pack = custom[i],
                                       .name = custom[i]->name,
                                       .line = custom[i]->kind,
                                       .selected = custom[i]->id == selectedId});
    }
    showList(!custom.isEmpty());
}

QCoro::Task<> PacksCard::openRowMenu(QString packId) {
    ListRow* row = list()->rowOf(packId);
    if (!row) co_return;
    QPointer<PacksCard> self(this);
    auto menu = RowMenu::choose(
        row->action(), {{QStringLiteral("edit"), QStringLiteral("Edit details"), QStringLiteral("pencil")},
                        {QStringLiteral("delete"), QStringLiteral("Delete"), QStringLiteral("trash-2"), true}});
    const std::optional<QString> choice = co_await std::move(menu);
    if (!choice || !self) co_return;
    const int position = home_.packPosition(packId);
    if (position < 0) co_return;
    const SoundPackPtr pack = home_.packs()[position];
    if (*choice == QStringLiteral("edit")) actions_.editCustomPack(pack);
    else if (*choice == QStringLiteral("delete")) actions_.deleteCustomPack(pack);
}

}  // namespace tocko::ui
