// The Settings section against a real home state: switches and rails change the live settings,
// rails follow their switch, the update button follows a real check against a local server, a
// refused start-up registration leaves its switch alone, and the layout turns at 700.

#include "app/ui/sections/settings/output_card.h"
#include "app/ui/sections/settings/settings_section.h"
#include "app/ui/sections/settings/settings_cards.h"
#include "app/ui/style/theme.h"
#include "app/ui/widgets/rail.h"
#include "app/ui/widgets/mini_toggle.h"
#include "app/ui/widgets/row_menu.h"
#include "app/ui/widgets/setting_row.h"
#include "app/ui/widgets/text_button.h"
#include "app/ui/sections/settings/quiet_card.h"
#include "app/ui/sections/settings/shortcut_field.h"
#include "services/http_test_server.h"
#include "ui/ui_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QCoroTask>
#include <QTest>

namespace tocko::testing {
namespace {

using ui::RailCard;
using ui::SettingsSection;
using ui::TockoRail;
using ui::TockoMiniToggle;

class SettingsSectionTest : public HomeUiTest {
protected:
    SettingsSectionTest() {
        QObject::connect(home.get(), &TockoHomeState::noticeRequested, &receiver,
                [this](const Notice& notice) { notices.push_back(notice.text); });
        section = std::make_unique<SettingsSection>(*home);
        QObject::connect(home.get(), &TockoHomeState::changed, section.get(), &SettingsSection::refresh);
        section->resize(760, 900);
        section->show();
    }

    template <class T>
    T* control(const char* key) const {
        T* found = section->findChild<T*>(QString::fromLatin1(key));
        EXPECT_NE(found, nullptr) << key;
        return found;
    }
    static void dragAlong(TockoRail* rail, double fraction) {
        const QRectF track = rail->trackRect();
        const QPoint at(int(track.left() + track.width() * fraction), rail->height() / 2);
        QTest::mousePress(rail, Qt::LeftButton, {}, at);
        QTest::mouseRelease(rail, Qt::LeftButton, {}, at);
    }

    QObject receiver;
    std::vector<QString> notices;
    std::unique_ptr<SettingsSection> section;
};

// Each rail takes input only while its switch is on, and each change reaches the settings.
TEST_F(SettingsSectionTest, RailsFollowTheirSwitches) {
    struct Case {
        const char* toggle;
        const char* rail;
        bool (*on)(const TockoSettings&);
        double (*value)(const TockoSettings&);
    };
    const Case cases[] = {
        {"vibration-enabled-toggle", "vibration-control", [](const TockoSettings& s) { return s.vibrationEnabled; },
         [](const TockoSettings& s) { return s.vibration; }},
        {"mouse-enabled-toggle", "mouse-volume-control", [](const TockoSettings& s) { return s.mouse; },
         [](const TockoSettings& s) { return s.mouseVolume; }},
        {"pitch-enabled-toggle", "pitch-range-control",
         [](const TockoSettings& s) { return s.tuning.pitchVariationEnabled; },
         [](const TockoSettings& s) { return s.tuning.pitchVariation; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rail);
        auto* toggle = control<TockoMiniToggle>(c.toggle);
        auto* rail = control<TockoRail>(c.rail);
        if (c.on(home->settings())) QTest::mouseClick(toggle, Qt::LeftButton);
        ASSERT_FALSE(c.on(home->settings()));
        EXPECT_FALSE(rail->active());
        const double stored = c.value(home->settings());
        dragAlong(rail, 0.9);
        EXPECT_EQ(c.value(home->settings()), stored) << "a dimmed rail ignores the pointer";

        QTest::mouseClick(toggle, Qt::LeftButton);
        EXPECT_TRUE(c.on(home->settings()));
        EXPECT_TRUE(rail->active());
        EXPECT_DOUBLE_EQ(rail->value(), stored) << "enabled at the stored value";
        dragAlong(rail, 0.9);
        EXPECT_NEAR(c.value(home->settings()), 0.9, 0.02);
        EXPECT_NEAR(rail->value(), 0.9, 0.02);
    }
}

TEST_F(SettingsSectionTest, SwitchesChangeTheirSettings) {
    struct Case {
        const char* toggle;
        bool (*field)(const TockoSettings&);
    };
    const Case cases[] = {
        {"settings-enabled-toggle", [](const TockoSettings& s) { return s.enabled; }},
        {"settings-spatial-toggle", [](const TockoSettings& s) { return s.tuning.spatial; }},
        {"settings-variation-toggle", [](const TockoSettings& s) { return s.tuning.variation; }},
        {"auto-update-toggle", [](const TockoSettings& s) { return s.autoCheckUpdates; }},
        {"quiet-fullscreen-toggle", [](const TockoSettings& s) { return s.quietWhileFullscreen; }},
        {"quiet-password-toggle", [](const TockoSettings& s) { return s.quietInPasswordFields; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toggle);
        auto* toggle = control<TockoMiniToggle>(c.toggle);
        const bool before = c.field(home->settings());
        EXPECT_EQ(toggle->value(), before);
        QTest::mouseClick(toggle, Qt::LeftButton);
        EXPECT_EQ(c.field(home->settings()), !before);
        EXPECT_EQ(toggle->value(), !before);
    }
}

TEST_F(SettingsSectionTest, SwitchesReadAsCheckableToggleButtons) {
    struct Case {
        const char* key;
        const char* name;
    };
    const Case cases[] = {{"settings-enabled-toggle", "Enable Tocko"}, {"pitch-enabled-toggle", "Enable Random pitch"},
                          {"quiet-password-toggle", "Enable While typing in a password field"},
#ifdef _WIN32
                          {"startup-toggle", "Enable Start with Windows"}};
#else
                          {"startup-toggle", "Enable Start at sign-in"}};
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        auto* toggle = control<TockoMiniToggle>(c.key);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(toggle);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromUtf8(c.name));
        EXPECT_TRUE(accessible->state().checkable);
        EXPECT_EQ(bool(accessible->state().checked), toggle->value());
    }
}

TEST_F(SettingsSectionTest, RailIconsTakeTheirSizes) {
    // The track starts right of the icon and its gap.
    const struct {
        const char* key;
        int icon;
    } cases[] = {{"pitch-range-control", 14}, {"vibration-control", 14}, {"mouse-volume-control", 18}};
    for (const auto& c : cases) {
        EXPECT_EQ(control<TockoRail>(c.key)->trackRect().left(), c.icon + ui::theme::kSpace3) << c.key;
    }
}

TEST_F(SettingsSectionTest, RefusedStartupRegistrationLeavesTheSwitch) {
    // No host is attached here, so the registration is refused.
    auto* toggle = control<TockoMiniToggle>("startup-toggle");
    const bool before = home->settings().startOnStartup;
    QTest::mouseClick(toggle, Qt::LeftButton);
    ASSERT_TRUE(runUntil([this] { return !notices.empty(); }));
    EXPECT_EQ(notices.back(), QStringLiteral("Startup setting is unavailable."));
    EXPECT_EQ(home->settings().startOnStartup, before);
    EXPECT_EQ(toggle->value(), before);
}

TEST_F(SettingsSectionTest, VibrationSubtitleFollowsTheController) {
    ui::SettingRow* row = section->vibration()->row();
    EXPECT_EQ(row->subtitle(), QStringLiteral("Haptic feedback on supported devices."));
    home->handleWindowsEvent({"controllerAvailability", channel::Value(true)});
    EXPECT_EQ(row->subtitle(), QStringLiteral("Controller connected and ready."));
    home->handleWindowsEvent({"controllerAvailability", channel::Value(false)});
    EXPECT_EQ(row->subtitle(), QStringLiteral("Haptic feedback on supported devices."));
}

TEST_F(SettingsSectionTest, ColumnsTurnAt700) {
    const std::pair<int, bool> cases[] = {{760, true}, {700, true}, {699, false}, {480, false}};
    for (const auto& [width, two] : cases) {
        section->resize(width, 900);
        QCoreApplication::processEvents();
        EXPECT_EQ(section->showsTwoColumns(), two) << width;
        const int generalX = section->general()->geometry().x();
        const int vibrationX = section->vibration()->geometry().x();
        EXPECT_EQ(vibrationX > generalX, two) << width;
    }
}

TEST(ShortcutText, ChordsNeedCtrlAltOrMetaAndALetterDigitOrFunctionKey) {
    const struct {
        Qt::KeyboardModifiers modifiers;
        int key;
        std::optional<QString> text;
    } cases[] = {
        {Qt::ControlModifier | Qt::AltModifier, Qt::Key_M, QStringLiteral("Ctrl+Alt+M")},
        {Qt::MetaModifier | Qt::ShiftModifier | Qt::ControlModifier, Qt::Key_F9, QStringLiteral("Ctrl+Shift+Meta+F9")},
        {Qt::AltModifier, Qt::Key_0, QStringLiteral("Alt+0")},
        {Qt::ControlModifier, Qt::Key_F24, QStringLiteral("Ctrl+F24")},
        {Qt::ShiftModifier, Qt::Key_M, std::nullopt},
        {Qt::NoModifier, Qt::Key_M, std::nullopt},
        {Qt::ControlModifier, Qt::Key_Control, std::nullopt},
        {Qt::ControlModifier, Qt::Key_Space, std::nullopt},
        {Qt::ControlModifier, Qt::Key_F25, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(ui::shortcutText(c.modifiers, c.key), c.text);
    }
}

TEST_F(SettingsSectionTest, QuietCardChangesTheRulesAndTheShortcut) {
    auto* fullscreen = control<TockoMiniToggle>("quiet-fullscreen-toggle");
    EXPECT_TRUE(fullscreen->value());
    QTest::mouseClick(fullscreen, Qt::LeftButton);
    EXPECT_FALSE(home->settings().quietWhileFullscreen);

    home->addQuietProgram("zoom");
    home->addQuietProgram("obs");
    auto* card = section->quiet();
    auto removes = card->findChildren<ui::TextButton*>(QStringLiteral("quiet-program-remove"));
    ASSERT_EQ(removes.size(), 2);
    EXPECT_EQ(removes[0]->accessibleName(), "Remove zoom");
    QTest::mouseClick(removes[0], Qt::LeftButton);
    EXPECT_EQ(home->settings().quietPrograms, QStringList{"obs"});
    QCoreApplication::processEvents();
    EXPECT_EQ(card->findChildren<ui::TextButton*>(QStringLiteral("quiet-program-remove")).size(), 1);

    auto* field = control<ui::ShortcutField>("mute-shortcut-field");
    // The host's shortcut is paused exactly while the field records (and before the new chord).
    QStringList recording;
    QObject::connect(field, &ui::ShortcutField::recordingChanged, field,
                     [&](bool on) { recording << (on ? "on" : "off"); });
    QObject::connect(field, &ui::ShortcutField::chordChosen, field, [&](const QString& c) { recording << c; });
    EXPECT_EQ(field->shownText(), "Ctrl+Alt+M");
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::mouseClick(field, Qt::LeftButton);  // already recording
    EXPECT_EQ(field->shownText(), "Press the new shortcut");
    QTest::keyClick(field, Qt::Key_Q);  // no modifier: still waiting
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(home->settings().muteShortcut, "Ctrl+Alt+M") << "Escape keeps the old chord";
    QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClick(field, Qt::Key_Q);
    QTest::keyClick(field, Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(home->settings().muteShortcut, "Ctrl+Shift+Q");
    EXPECT_EQ(recording, (QStringList{"on", "off", "on", "off", "Ctrl+Shift+Q"}));
    EXPECT_EQ(field->shownText(), "Ctrl+Shift+Q");
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(field);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Mute shortcut");
    EXPECT_EQ(accessible->text(QAccessible::Value), "Ctrl+Shift+Q");

    auto* off = control<ui::TextButton>("mute-shortcut-off");
    QTest::mouseClick(off, Qt::LeftButton);
    EXPECT_TRUE(home->settings().muteShortcut.isEmpty());
    EXPECT_EQ(field->shownText(), "Off");
    EXPECT_TRUE(off->isHidden());
}

// Program rows made after the card still take their place in the Tab order: after the switches,
// before "Add a program" and the shortcut.
TEST_F(SettingsSectionTest, QuietCardTabOrderKeepsTheProgramRowsInPlace) {
    home->addQuietProgram("zoom");
    home->addQuietProgram("obs");
    QCoreApplication::processEvents();
    QStringList stops;
    QWidget* stop = control<TockoMiniToggle>("quiet-password-toggle");
    for (int i = 0; i < 5; ++i) {
        stop = stop->nextInFocusChain();
        while (!(stop->focusPolicy() & Qt::TabFocus) || !stop->isVisible()) stop = stop->nextInFocusChain();
        stops << QAccessible::queryAccessibleInterface(stop)->text(QAccessible::Name);
    }
    EXPECT_EQ(stops, (QStringList{"Remove zoom", "Remove obs", "Add a program", "Mute shortcut", "Turn off"}));
}

// Password fields are watched on every desktop (AT-SPI, UI Automation); the switch says where,
// and on Linux what announcing an accessibility tool costs and which browsers stay unseen.
TEST(QuietCardPasswordSwitch, SaysWhereItWorksAndWhatItCosts) {
    const struct {
        ui::QuietDesktop desktop;
        QStringList says;
    } cases[] = {
        {ui::QuietDesktop::X11, {"announces an accessibility tool", "memory and CPU", "Chrome and Electron"}},
        {ui::QuietDesktop::Wayland, {"announces an accessibility tool", "memory and CPU", "Chrome and Electron"}},
        {ui::QuietDesktop::Windows, {"programs that report their fields"}},
    };
    for (const auto& c : cases) {
        ui::QuietCard card(c.desktop);
        auto* row = card.passwordFields();
        EXPECT_TRUE(row->toggle()->isEnabled());
        for (const QString& words : c.says) EXPECT_TRUE(row->subtitle().contains(words)) << words.toStdString();
        EXPECT_EQ(row->subtitle().contains("announces"), c.desktop != ui::QuietDesktop::Windows);
    }
}

TEST(QuietCardSubtitle, SaysWhatEachDesktopLetsTheRulesSee) {
    EXPECT_TRUE(ui::quietCardSubtitle(ui::QuietDesktop::Wayland).contains("XWayland"));
    EXPECT_TRUE(ui::quietCardSubtitle(ui::QuietDesktop::Wayland).contains("shortcut works everywhere"));
    EXPECT_TRUE(ui::quietCardSubtitle(ui::QuietDesktop::Wayland).contains("password fields"));
    EXPECT_TRUE(ui::quietCardSubtitle(ui::QuietDesktop::Windows).contains("covers its screen"));
    EXPECT_FALSE(ui::quietCardSubtitle(ui::QuietDesktop::X11).isEmpty());
}

TEST(UpdateButtonLook, ThreeStates) {
    struct Case {
        bool checking;
        bool download;
        ui::UpdateButtonLook look;
    };
    const Case cases[] = {
        {true, false, {QStringLiteral("Checking…"), QStringLiteral("refresh-cw"), false}},
        {true, true, {QStringLiteral("Checking…"), QStringLiteral("download"), false}},
        {false, false, {QStringLiteral("Check now"), QStringLiteral("refresh-cw"), true}},
        {false, true, {QStringLiteral("Download update"), QStringLiteral("download"), true}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ui::updateButtonLook(c.checking, c.download), c.look) << c.checking << c.download;
    }
    EXPECT_EQ(ui::versionChipText(), QStringLiteral("v1.0.0  •  BUILD 1"));
}

TEST(OutputCardTexts, LabelsEntriesAndLatency) {
    EXPECT_EQ(ui::outputLabel({}, true), QStringLiteral("System default"));
    EXPECT_EQ(ui::outputLabel(QStringLiteral("Desk"), true), QStringLiteral("Desk"));
    EXPECT_EQ(ui::outputLabel(QStringLiteral("Desk"), false), QStringLiteral("Desk (not connected)"));

    const auto labels = [](const QList<ui::RowMenuEntry>& entries) {
        QStringList all;
        for (const auto& entry : entries) all << entry.label + (entry.icon.isEmpty() ? QString() : QStringLiteral(" *"));
        return all;
    };
    const QStringList devices{QStringLiteral("Speakers"), QStringLiteral("Headset")};
    EXPECT_EQ(labels(ui::outputEntries({}, devices)),
              (QStringList{"System default *", "Speakers", "Headset"}));
    EXPECT_EQ(labels(ui::outputEntries(QStringLiteral("Headset"), devices)),
              (QStringList{"System default", "Speakers", "Headset *"}));
    EXPECT_EQ(labels(ui::outputEntries(QStringLiteral("Desk"), devices)),
              (QStringList{"System default", "Speakers", "Headset", "Desk (not connected) *"}));
    EXPECT_EQ(ui::outputEntries(QStringLiteral("Desk"), devices).back().value, QStringLiteral("Desk"));

    struct Case {
        std::optional<OutputLatency> latency;
        const char* text;
    };
    const auto on = [](std::optional<double> program, bool server, std::optional<double> buffer, std::optional<double> sink) {
        OutputLatency latency;
        latency.bufferMs = 2.9;
        latency.programMs = program;
        latency.onServer = server;
        latency.serverBufferMs = buffer;
        latency.sinkMs = sink;
        return latency;
    };
    const Case cases[] = {
        {std::nullopt, "Latency: unknown"},
        {on(1.24, false, {}, {}), "Latency: 4.1 ms (TockoTap 1.2 ms + 2.9 ms device buffer)"},
        {on({}, false, {}, {}), "Latency: TockoTap up to 2.9 ms + 2.9 ms device buffer"},
        {on(1.24, true, {}, {}), "Latency: measuring…"},
        {on(1.24, true, 5.5, 1.26),
         "Latency: 8.0 ms (TockoTap 1.2 ms + sound server 6.8 ms: 5.5 ms stream buffer, 1.3 ms output)"},
        {on({}, true, 5.5, 1.26),
         "Latency: TockoTap up to 2.9 ms + sound server 6.8 ms: 5.5 ms stream buffer, 1.3 ms output"},
    };
    for (const Case& c : cases) EXPECT_EQ(ui::latencyText(c.latency), QString::fromUtf8(c.text));

    EXPECT_EQ(labels(ui::latencyChoiceEntries(audio::LatencyChoice::Balanced)),
              (QStringList{"Lowest (up to 8 ms)", "Balanced (up to 12 ms) *", "Safe (up to 36 ms)"}));
}

// The Output card on SDL's dummy driver, which lists one output, "System audio output device".
TEST_F(SettingsSectionTest, OutputIsChosenFromTheMenuAndAnAbsentChoiceIsMarked) {
    const QByteArray savedDriver = qgetenv("SDL_AUDIODRIVER");
    qputenv("SDL_AUDIODRIVER", "dummy");
    section.reset();
    QCoro::waitFor(home->dispose());
    home = std::make_unique<TockoHomeState>(TockoHomeSetup{.audioOutput = TockoSoundEngine::Output::Device,
                                                           .packsFolder = folder.path() + QStringLiteral("/packs")});
    QObject::connect(home.get(), &TockoHomeState::noticeRequested, &receiver,
                     [this](const Notice& notice) { notices.push_back(notice.text); });
    home->initState();
    section = std::make_unique<SettingsSection>(*home);
    QObject::connect(home.get(), &TockoHomeState::changed, section.get(), &SettingsSection::refresh);
    section->show();
    OutputFollower& output = *home->soundEngine()->output();
    ASSERT_TRUE(runUntil([&] { return output.current().has_value() && !output.devices().isEmpty(); }));

    ui::TextButton* button = control<ui::TextButton>("output-device");
    EXPECT_EQ(button->text(), QStringLiteral("System default"));
    EXPECT_EQ(button->accessibleName(), QStringLiteral("Output"));
    EXPECT_EQ(button->accessibleDescription(), QStringLiteral("System default"));
    // The dummy driver has no server: the device's buffer, the program's part before any key.
    EXPECT_EQ(control<QLabel>("output-latency")->text(),
              QStringLiteral("Latency: TockoTap up to 2.9 ms + 2.9 ms device buffer"));
    EXPECT_FALSE(control<QLabel>("output-bluetooth")->isVisibleTo(section.get()));

    // The latency choice is stored and the output opened again with its period.
    ui::TextButton* latency = control<ui::TextButton>("audio-latency");
    EXPECT_EQ(latency->text(), QStringLiteral("Balanced"));
    QTest::mouseClick(latency, Qt::LeftButton);
    auto* choices = qobject_cast<ui::RowMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(choices, nullptr);
    QTest::mouseClick(choices->items().at(2), Qt::LeftButton);
    ASSERT_TRUE(runUntil([&] { return home->settings().audioLatency == audio::LatencyChoice::Safe; }));
    EXPECT_EQ(latency->text(), QStringLiteral("Safe"));
    EXPECT_EQ(latency->accessibleDescription(), QStringLiteral("Safe"));
    ASSERT_TRUE(runUntil([&] { return output.latency() && output.latency()->bufferMs > 11.0; }));
    EXPECT_EQ(control<QLabel>("output-latency")->text(),
              QStringLiteral("Latency: TockoTap up to 11.6 ms + 11.6 ms device buffer"));

    QTest::mouseClick(button, Qt::LeftButton);
    auto* menu = qobject_cast<ui::RowMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QStringList labels;
    for (const ui::RowMenuItem* item : menu->items()) labels << item->entry().label;
    EXPECT_EQ(labels, (QStringList{"System default", "System audio output device"}));
    QTest::mouseClick(menu->items().at(1), Qt::LeftButton);
    ASSERT_TRUE(runUntil([&] { return output.current() == QStringLiteral("System audio output device"); }));
    EXPECT_EQ(home->settings().outputDevice, QStringLiteral("System audio output device"));
    EXPECT_EQ(button->text(), QStringLiteral("System audio output device"));

    home->setOutputDevice(QStringLiteral("Desk Speakers"));
    ASSERT_TRUE(runUntil([&] { return output.current() == QString(); }));
    EXPECT_EQ(button->text(), QStringLiteral("Desk Speakers (not connected)"));
    EXPECT_EQ(button->accessibleDescription(), QStringLiteral("Desk Speakers (not connected)"));
    EXPECT_EQ(notices, (std::vector<QString>{QStringLiteral(
                           "“Desk Speakers” is not connected. Sounds play on the system default until it is back.")}));
    section.reset();
    QCoro::waitFor(home->dispose());
    qputenv("SDL_AUDIODRIVER", savedDriver);
}

// A manual check through the button: disabled while it runs, then "Download update".
TEST_F(SettingsSectionTest, UpdateButtonFollowsARealCheck) {
    HttpTestServer server;
    server.respondWith(CannedResponse(200, R"({"latest_version":"1.1.0","download_url":"https://example.com/get"})",
                                      std::chrono::milliseconds(300)));
    section.reset();
    QCoro::waitFor(home->dispose());
    home = std::make_unique<TockoHomeState>(TockoHomeSetup{.audioOutput = TockoSoundEngine::Output::Offline,
                                                           .packsFolder = folder.path() + QStringLiteral("/packs"),
                                                           .updateAddress = server.url(QStringLiteral("/latest")).toString()});
    home->initState();
    ASSERT_TRUE(runUntil([this] { return home->settingsLoad().isFinished(); }));
    home->changeSettingsAndSave([](TockoSettings& s) { s.autoCheckUpdates = false; });
    section = std::make_unique<SettingsSection>(*home);
    QObject::connect(home.get(), &TockoHomeState::changed, section.get(), &SettingsSection::refresh);
    section->show();

    ui::TextButton* button = section->update()->button();
    EXPECT_EQ(button->text(), QStringLiteral("Check now"));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(button->text(), QStringLiteral("Checking…"));
    EXPECT_FALSE(button->isEnabled());
    ASSERT_TRUE(runUntil([&] { return button->isEnabled(); }));
    EXPECT_EQ(button->text(), QStringLiteral("Download update"));
    EXPECT_EQ(button->icon(), QStringLiteral("download"));
    EXPECT_EQ(server.requests().size(), 1);
}

}  // namespace
}  // namespace tocko::testing
