// The Output card on a real PulseAudio server of the test's own: the latency line shows the
// program's part and the server's (its buffer for the stream and the sink's latency, as the
// server reports them), and the Bluetooth line appears for a sink whose bus is "bluetooth" and goes
// again on another sink.

#include "app/ui/sections/settings/output_card.h"
#include "app/ui/sections/settings/settings_section.h"
#include "sound/pulse_server.h"
#include "ui/ui_fixture.h"

#include <QLabel>
#include <QRegularExpression>
#include <QTimer>

namespace tocko::testing {
namespace {

using ui::SettingsSection;

class OutputCardPulseTest : public HomeUiTest {
protected:
    void SetUp() override {
        if (!test_support::pulseToolsInstalled())
            GTEST_SKIP() << "needs pulseaudio and pulseaudio-utils (debian-packages.txt)";
        ASSERT_TRUE(test_support::usePulseServerIn(pulseFolder));
        ASSERT_TRUE(server.start());
        server.loadSink(QStringLiteral("Desk"));
        server.setDefault(QStringLiteral("Desk"));
        server.loadSink(QStringLiteral("Headset"), QStringLiteral("device.bus=bluetooth"));

        QCoro::waitFor(home->dispose());
        home = std::make_unique<TockoHomeState>(TockoHomeSetup{.audioOutput = TockoSoundEngine::Output::Device,
                                                               .packsFolder = folder.path() + QStringLiteral("/packs")});
        home->initState();
        section = std::make_unique<SettingsSection>(*home);
        QObject::connect(home.get(), &TockoHomeState::changed, section.get(), &SettingsSection::refresh);
        section->resize(760, 900);
        section->show();
    }
    void TearDown() override {
        section.reset();
        if (home) QCoro::waitFor(home->dispose());
    }

    QLabel* label(const char* key) const { return section->findChild<QLabel*>(QString::fromLatin1(key)); }
    OutputFollower& output() const { return *home->soundEngine()->output(); }

    QTemporaryDir pulseFolder;
    test_support::SoundServer server{pulseFolder};
    std::unique_ptr<SettingsSection> section;
};

TEST_F(OutputCardPulseTest, ShowsTheServersPartAndNamesABluetoothSink) {
    ASSERT_TRUE(runUntil([&] { return output().current() == QString(); }));
    // Keys while the card is shown: the program's part is measured from them.
    QTimer typing;
    QObject::connect(&typing, &QTimer::timeout, [&] {
        home->soundEngine()->strikeCategory(QStringLiteral("alpha"), true, builtInPacks()[kDefaultPackIndex], false, 0.0,
                                            1.0, 1.0);
    });
    typing.start(100);
    const QRegularExpression full(QStringLiteral(
        R"(^Latency: (\d+\.\d) ms \(TockoTap (\d+\.\d) ms \+ sound server (\d+\.\d) ms: (\d+\.\d) ms stream buffer, (\d+\.\d) ms output\)$)"));
    QRegularExpressionMatch shown;
    ASSERT_TRUE(runUntil([&] { return (shown = full.match(label("output-latency")->text())).hasMatch(); }))
        << label("output-latency")->text().toStdString();
    const double total = shown.captured(1).toDouble();
    const double program = shown.captured(2).toDouble();
    const double server = shown.captured(3).toDouble();
    EXPECT_GT(shown.captured(4).toDouble() + shown.captured(5).toDouble(), 0.0) << "the server reported its part";
    EXPECT_NEAR(server, shown.captured(4).toDouble() + shown.captured(5).toDouble(), 0.11);
    EXPECT_NEAR(total, program + server, 0.11);
    EXPECT_FALSE(label("output-bluetooth")->isVisibleTo(section.get())) << "Desk is no Bluetooth sink";

    home->setOutputDevice(QStringLiteral("Headset"));
    ASSERT_TRUE(runUntil([&] { return output().current() == QStringLiteral("Headset"); }));
    ASSERT_TRUE(runUntil([&] { return label("output-bluetooth")->isVisibleTo(section.get()); }));
    EXPECT_EQ(label("output-bluetooth")->text(),
              QStringLiteral("Bluetooth output adds about 150 ms that no program can remove."));

    home->setOutputDevice(QString());
    ASSERT_TRUE(runUntil([&] { return output().current() == QString(); }));
    EXPECT_TRUE(runUntil([&] { return !label("output-bluetooth")->isVisibleTo(section.get()); }));
    typing.stop();
}

}  // namespace
}  // namespace tocko::testing
