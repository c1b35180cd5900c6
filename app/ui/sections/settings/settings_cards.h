#pragma once
// The cards of the Settings section. Each shows values handed to it and reports the user's
// choices through its switches and rails; the section connects them to the home state.

#include "app/ui/widgets/card.h"

#include <QString>

namespace tocko::ui {

class SettingRow;
class TextButton;
class TockoRail;

// What the update button shows while a check runs, with a download address known, or neither.
struct UpdateButtonLook {
    QString text;
    QString icon;
    bool enabled;
    bool operator==(const UpdateButtonLook&) const = default;
};
UpdateButtonLook updateButtonLook(bool checking, bool downloadKnown);

// "v1.0.0  •  BUILD 1"
QString versionChipText();

// Four switch rows: Enable Tocko, the start-up switch (startupTexts), Spatial sound, Volume variation.
// The start-up switch's title and subtitle in this platform's words: "Start with Windows" there,
// "Start at sign-in" elsewhere.
struct StartupTexts {
    QString title, subtitle;
};
StartupTexts startupTexts();

class GeneralCard : public Card {
    Q_OBJECT
public:
    explicit GeneralCard(QWidget* parent = nullptr);
    SettingRow* enabled() const { return enabled_; }
    SettingRow* startup() const { return startup_; }
    SettingRow* spatial() const { return spatial_; }
    SettingRow* variation() const { return variation_; }

private:
    SettingRow* enabled_;
    SettingRow* startup_;
    SettingRow* spatial_;
    SettingRow* variation_;
};

// Automatic update checks, the version chip and the update button.
class UpdateCard : public Card {
    Q_OBJECT
public:
    explicit UpdateCard(QWidget* parent = nullptr);
    SettingRow* autoCheck() const { return autoCheck_; }
    TextButton* button() const { return button_; }
    void showButton(const UpdateButtonLook& look);

private:
    SettingRow* autoCheck_;
    TextButton* button_;
};

// A switch row over a rail that only takes input while the switch is on.
class RailCard : public Card {
    Q_OBJECT
public:
    struct Texts {
        QString toggleKey, title, subtitle, switchName;
        QString railKey, railLabel, railIcon;
        int railIconSize = 18;
    };
    explicit RailCard(const Texts& texts, QWidget* parent = nullptr);
    SettingRow* row() const { return row_; }
    TockoRail* rail() const { return rail_; }
    void show(bool on, double value);

private:
    SettingRow* row_;
    TockoRail* rail_;
};

}  // namespace tocko::ui
