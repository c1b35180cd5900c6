// SecureSettingsStore against the real backends. The same cases run twice (see CMakeLists.txt):
// once with an unlocked gnome-keyring on a private session bus, once with no session bus at all,
// where the private file stands in. TOCKO_SETTINGS_BACKEND says which one the run expects.

#include "app/settings/settings_store.h"
#include "tests/qt_application.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace tocko {
namespace {

using Json = SettingsDocument;

bool expectKeyring() { return qEnvironmentVariable("TOCKO_SETTINGS_BACKEND") == "keyring"; }

class SettingsStoreTest : public testing::QtTest {
protected:
    QString fallbackPath() const { return temp.filePath("config/settings.json"); }
    std::unique_ptr<SecureSettingsStore> makeStore() {
        return std::make_unique<SecureSettingsStore>(service, fallbackPath());
    }
    std::optional<Json> read() { return QCoro::waitFor(store->read()); }
    void save(const Json& document) { QCoro::waitFor(store->save(document)); }
    void writeFallbackFile(const QByteArray& text) {
        SecureStorageFile(fallbackPath()).write(text);
    }

    QTemporaryDir temp;
    const QString service = "TockoTapTest-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    std::unique_ptr<SecureSettingsStore> store = makeStore();
};

TEST_F(SettingsStoreTest, NothingStoredReadsAsNothing) { EXPECT_EQ(read(), std::nullopt); }

TEST_F(SettingsStoreTest, SavedDocumentReadsBackInTheBackendExpected) {
    const Json document = settingsDocument(TockoSettings{}, "akko-piano-pro");
    save(document);
    EXPECT_EQ(store->usesFallbackFile(), !expectKeyring());
    EXPECT_EQ(QFileInfo::exists(fallbackPath()), !expectKeyring());
    ASSERT_TRUE(read());
    EXPECT_EQ(read()->dump(), document.dump());

    // A new store (the next start) finds it too.
    store = makeStore();
    ASSERT_TRUE(read());
    EXPECT_EQ(read()->dump(), document.dump());
}

TEST_F(SettingsStoreTest, OverlappingSavesEndWithTheDocumentBuiltLast) {
    std::vector<QCoro::Task<void>> saves;
    for (int i = 0; i < 6; ++i) saves.push_back(store->save(Json{{"write", i}}));
    for (auto& task : saves) QCoro::waitFor(task);
    EXPECT_EQ(read()->dump(), R"({"write":5})");
}

TEST_F(SettingsStoreTest, TextThatIsNotAJsonObjectReadsAsNothing) {
    for (const QByteArray damaged : {QByteArray("{\"volume\": 0."), QByteArray("[1,2]"), QByteArray("\"text\"")}) {
        writeFallbackFile(damaged);
        EXPECT_EQ(read(), std::nullopt) << damaged.constData();
    }
}

TEST_F(SettingsStoreTest, ADocumentLeftInTheFileIsReadAndMovesToTheKeyringOnTheNextSave) {
    writeFallbackFile(R"({"volume":0.9})");
    EXPECT_EQ(read()->dump(), R"({"volume":0.9})");
    save(Json{{"volume", 0.4}});
    EXPECT_EQ(QFileInfo::exists(fallbackPath()), !expectKeyring());
    EXPECT_EQ(read()->dump(), R"({"volume":0.4})");
}

TEST_F(SettingsStoreTest, FallbackFileIsPrivateAndCompact) {
    if (expectKeyring()) GTEST_SKIP() << "the keyring run writes no file";
    save(Json{{"settingsVersion", 4}, {"volume", 0.55}});
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(fallbackPath()).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    QFile file(fallbackPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The document as given, then the revision that tells the newer of two copies.
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.startsWith(R"({"settingsVersion":4,"volume":0.55,"revision":)")) << text.constData();
    EXPECT_FALSE(text.contains(' '));
}

}  // namespace
}  // namespace tocko
