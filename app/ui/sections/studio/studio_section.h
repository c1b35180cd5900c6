#pragma once
// The Studio section: the heading, and the profiles and custom packs cards side by side (profiles
// at the left, equal widths) from a width of 560, stacked below it with the profiles first.

#include "app/home/aspects.h"

#include <QWidget>

#include <memory>

namespace tocko {
class ProfileActions;
class TockoHomeState;
}  // namespace tocko

namespace tocko::ui {

class PackActions;
class StudioDialogs;
class PacksCard;
class ProfilesCard;

class StudioSection : public QWidget {
    Q_OBJECT
public:
    // Without `dialogs` the section asks through the real dialogs over its window.
    explicit StudioSection(TockoHomeState& home, StudioDialogs* dialogs = nullptr, QWidget* parent = nullptr);
    ~StudioSection() override;

    // What the section shows: the profiles card follows the profiles and the packs they name, the
    // packs card the custom packs, the selection and an import under way.
    static constexpr Aspects kProfilesShow = Aspect::Profiles | Aspect::Pack;
    static constexpr Aspects kPacksShow = Aspect::Pack | Aspect::Import;
    static constexpr Aspects kShows = kProfilesShow | kPacksShow;

    void refresh(Aspects changed = kAllAspects);
    static bool sideBySide(int width) { return width >= 560; }

    PacksCard* packsCard() const { return packs_; }
    ProfilesCard* profilesCard() const { return profiles_; }
    PackActions& packActions() const { return *packActions_; }
    ProfileActions& profileActions() const { return *profileActions_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange();

    std::unique_ptr<StudioDialogs> ownDialogs_;
    std::unique_ptr<PackActions> packActions_;
    std::unique_ptr<ProfileActions> profileActions_;
    ProfilesCard* profiles_;
    PacksCard* packs_;
    QWidget* cards_;
    bool sideBySide_ = true;
};

}  // namespace tocko::ui
