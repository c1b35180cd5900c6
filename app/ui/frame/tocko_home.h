#pragma once
// TockoHome: the window-filling frame of the application's one screen. The pager with its five
// sections at the bottom, the side rail vertically centred at the right edge, the top bar across
// the top and the notice bar over everything. The frame keeps no state: on every `changed` of the
// home state it updates the widgets it already has that show what changed.

#include "app/home/aspects.h"

#include <QWidget>

namespace tocko {
class TockoHomeState;
struct Notice;
}  // namespace tocko

namespace tocko::ui {

class NoticeBar;
class Pager;
class SideRail;
class SettingsSection;
class SoundsSection;
class StudioSection;
class SupportForm;
class TopBar;
class TypingSection;

class TockoHome : public QWidget {
    Q_OBJECT
public:
    explicit TockoHome(TockoHomeState& home, QWidget* parent = nullptr);

    // Brings the widgets that show these aspects in line with the home state.
    void refresh(Aspects changed = kAllAspects);
    // Compact below 900 wide.
    static bool isCompact(double width) { return width < 900.0; }
    bool compact() const { return compact_; }

    Pager* pager() const { return pager_; }
    SideRail* sideRail() const { return rail_; }
    NoticeBar* noticeBar() const { return notice_; }
    SoundsSection* sounds() const { return sounds_; }
    StudioSection* studio() const { return studio_; }
    SettingsSection* settings() const { return settings_; }
    TypingSection* typing() const { return typing_; }
    SupportForm* support() const { return support_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setCompact(bool compact);

    TockoHomeState& home_;
    SoundsSection* sounds_;
    StudioSection* studio_;
    SettingsSection* settings_;
    TypingSection* typing_;
    SupportForm* support_;
    Pager* pager_;
    SideRail* rail_;
    TopBar* topBar_;
    NoticeBar* notice_;
    bool compact_ = false;
};

}  // namespace tocko::ui
