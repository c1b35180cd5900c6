// The store's rules when the keyring comes and goes: every save lands somewhere, the newer of the
// keyring's and the file's copy wins at the next start and goes back to the keyring, and a keyring
// that stops answering is waited for once, never at every save.

#include "app/settings/settings_store.h"
#include "tests/qt_application.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

#include <chrono>

namespace tocko {
namespace {

using Json = SettingsDocument;
using namespace std::chrono_literals;

// One keyring entry that outlives the stores using it, as the real keyring outlives the program.
struct KeyringState {
    enum class Mode { on, refusing, silent } mode = Mode::on;
    std::optional<QByteArray> value;
    int calls = 0;
};

class FlippingKeyring : public KeyringAccess {
public:
    explicit FlippingKeyring(KeyringState& state) : state_(state) {}

    QCoro::Task<KeyringAnswer> read() override {
        if (const auto refusal = co_await answerOrRefuse()) co_return *refusal;
        if (!state_.value) co_return KeyringAnswer{KeyringAnswer::Outcome::absent, {}, {}};
        co_return KeyringAnswer{KeyringAnswer::Outcome::value, *state_.value, {}};
    }
    QCoro::Task<KeyringAnswer> write(QByteArray value) override {
        if (const auto refusal = co_await answerOrRefuse()) co_return *refusal;
        state_.value = value;
        co_return KeyringAnswer{KeyringAnswer::Outcome::value, {}, {}};
    }

private:
    // A silent keyring costs the wait SystemKeyring would spend on it (kept short here).
    QCoro::Task<std::optional<KeyringAnswer>> answerOrRefuse() {
        ++state_.calls;
        QTimer delay;
        delay.start(state_.mode == KeyringState::Mode::silent ? 50ms : 1ms);
        co_await delay;
        switch (state_.mode) {
        case KeyringState::Mode::on: co_return std::nullopt;
        case KeyringState::Mode::refusing:
            co_return KeyringAnswer{KeyringAnswer::Outcome::failed, {}, QStringLiteral("access denied")};
        case KeyringState::Mode::silent: break;
        }
        co_return KeyringAnswer{KeyringAnswer::Outcome::noAnswer, {}, QStringLiteral("no answer")};
    }

    KeyringState& state_;
};

class SettingsRevisionTest : public testing::QtTest {
protected:
    // A new store is the next start of the program.
    std::unique_ptr<SecureSettingsStore> start() {
        return std::make_unique<SecureSettingsStore>(std::make_unique<FlippingKeyring>(keyring), temp.filePath("settings.json"));
    }
    static std::optional<Json> read(SecureSettingsStore& store) { return QCoro::waitFor(store.read()); }
    static void save(SecureSettingsStore& store, int volume) { QCoro::waitFor(store.save(Json{{"volume", volume}})); }
    bool fileExists() const { return QFileInfo::exists(temp.filePath("settings.json")); }

    QTemporaryDir temp;
    KeyringState keyring;
};

TEST_F(SettingsRevisionTest, FlippingTheKeyringBetweenSavesAndStartsLosesNothing) {
    using Mode = KeyringState::Mode;
    // Each step: whether the program starts anew (with the keyring answering: a start without it
    // can only find what went to the file), the keyring's mode, then one save.
    const struct {
        Mode mode;
        bool restart;
    } steps[] = {
        {Mode::on, false},       {Mode::refusing, false}, {Mode::on, false},       {Mode::refusing, true},
        {Mode::on, true},        {Mode::silent, false},   {Mode::on, false},       {Mode::on, true},
        {Mode::refusing, true},  {Mode::refusing, false}, {Mode::on, true},        {Mode::silent, true},
        {Mode::on, true},        {Mode::on, false},
    };
    auto store = start();
    int volume = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(volume);
        if (step.restart) {
            keyring.mode = Mode::on;
            store = start();
            ASSERT_EQ(read(*store), (Json{{"volume", volume}}));
        }
        keyring.mode = step.mode;
        save(*store, ++volume);
        ASSERT_EQ(read(*store), (Json{{"volume", volume}}));
        // Whatever the keyring does now, the next start finds the last save.
        keyring.mode = Mode::on;
        auto next = start();
        EXPECT_EQ(read(*next), (Json{{"volume", volume}}));
        EXPECT_FALSE(fileExists()) << "the copy went back to the keyring";
        EXPECT_FALSE(next->usesFallbackFile());
    }
}

TEST_F(SettingsRevisionTest, TheNewerCopyWinsWhicheverHoldsIt) {
    auto store = start();
    save(*store, 1);  // keyring
    keyring.mode = KeyringState::Mode::refusing;
    save(*store, 2);  // file
    EXPECT_TRUE(fileExists());
    EXPECT_TRUE(store->usesFallbackFile());

    // The keyring is back but a stale copy is forced into the file: the keyring's newer one wins.
    keyring.mode = KeyringState::Mode::on;
    save(*start(), 3);
    const QByteArray stale = R"({"volume":0,"revision":1})";
    SecureStorageFile(temp.filePath("settings.json")).write(stale);
    EXPECT_EQ(read(*start()), (Json{{"volume", 3}}));

    // A copy written before revisions existed counts as the oldest.
    SecureStorageFile(temp.filePath("settings.json")).write(R"({"volume":9})");
    EXPECT_EQ(read(*start()), (Json{{"volume", 3}}));
}

TEST_F(SettingsRevisionTest, ASilentKeyringIsWaitedForOnceAndTheFinalSaveGoesToTheFile) {
    auto store = start();
    save(*store, 1);
    keyring.mode = KeyringState::Mode::silent;
    keyring.calls = 0;
    // A debounced save meets the silent keyring; the save at quit queues behind it.
    auto debounced = store->save(Json{{"volume", 2}});
    auto atQuit = store->save(Json{{"volume", 3}});
    QCoro::waitFor(debounced);
    QCoro::waitFor(atQuit);
    EXPECT_EQ(keyring.calls, 1);
    EXPECT_TRUE(fileExists());
    EXPECT_EQ(read(*store), (Json{{"volume", 3}}));
    EXPECT_EQ(keyring.calls, 1) << "asked again after it fell silent";

    // While it stays silent, the next start still finds the change.
    EXPECT_EQ(read(*start()), (Json{{"volume", 3}}));
}

}  // namespace
}  // namespace tocko
