// Quitting while the keyring never answers: the save at quit gives up on it within seconds,
// writes the private file and says so in the log; the change is there at the next start.

#include "app/settings/settings_store.h"
#include "tests/qt_application.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

namespace tocko {
namespace {

QStringList logged;

void keepLog(QtMsgType, const QMessageLogContext&, const QString& message) { logged << message; }

class SilentKeyringTest : public testing::QtTest {
protected:
    SilentKeyringTest() { qInstallMessageHandler(keepLog); }
    ~SilentKeyringTest() override { qInstallMessageHandler(nullptr); }

    std::unique_ptr<SecureSettingsStore> start() {
        return std::make_unique<SecureSettingsStore>(service, temp.filePath("settings.json"));
    }

    QTemporaryDir temp;
    const QString service = "TockoTapTest-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
};

TEST_F(SilentKeyringTest, TheSaveAtQuitEndsWithinFiveSecondsWithTheChangeInThePrivateFile) {
    auto store = start();
    QElapsedTimer clock;
    clock.start();
    // A debounced save is still waiting for the keyring when the program quits and saves again.
    auto debounced = store->save(SettingsDocument{{"volume", 0.3}});
    auto atQuit = store->save(SettingsDocument{{"volume", 0.9}});
    QCoro::waitFor(debounced);
    QCoro::waitFor(atQuit);
    EXPECT_LT(clock.elapsed(), 5000);

    QFile file(temp.filePath("settings.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith(R"({"volume":0.9,)"));
    ASSERT_EQ(logged.size(), 1) << logged.join('\n').toStdString();
    EXPECT_TRUE(logged[0].contains("no answer")) << logged[0].toStdString();
    EXPECT_TRUE(logged[0].contains(temp.filePath("settings.json")));

    // The next start, with the keyring still silent, finds the change.
    store = start();
    clock.restart();
    EXPECT_EQ(QCoro::waitFor(store->read()), (SettingsDocument{{"volume", 0.9}}));
    EXPECT_LT(clock.elapsed(), 5000);
}

}  // namespace
}  // namespace tocko
