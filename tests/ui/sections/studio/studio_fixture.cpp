#include "ui/sections/studio/studio_fixture.h"

#include "app/ui/frame/tocko_app.h"
#include "app/ui/sections/studio/list_row.h"
#include "app/ui/sections/studio/packs_card.h"
#include "app/ui/sections/studio/row_list.h"
#include "app/ui/widgets/icon_button.h"
#include "packs/pack_fixture.h"

#include <QCoroTask>
#include <QTest>
#include <QVBoxLayout>

namespace tocko::testing {

QApplication& widgetApplication() {
    static int argc = 1;
    static char name[] = "tocko_ui_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* application = [] {
        auto* app = new QApplication(argc, argv);
        ui::TockoApp::apply();
        return app;
    }();
    return *application;
}

bool runUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > limit.count()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QTest::qWait(5);
    }
    return true;
}

namespace {
template <class T>
T next(std::deque<T>& answers, T none) {
    if (answers.empty()) return none;
    T answer = answers.front();
    answers.pop_front();
    return answer;
}
}  // namespace

QCoro::Task<QStringList> ScriptedDialogs::choosePackFiles() {
    asked << QStringLiteral("file");
    co_return next(files, QStringList());
}

QCoro::Task<std::optional<ui::PackDetails>> ScriptedDialogs::editPackDetails(SoundPackPtr pack) {
    asked << QStringLiteral("edit ") + pack->name;
    co_return next(details, std::optional<ui::PackDetails>());
}

QCoro::Task<bool> ScriptedDialogs::confirmDeletePack(SoundPackPtr pack) {
    asked << QStringLiteral("delete pack ") + pack->name;
    co_return next(confirmations, false);
}

QCoro::Task<std::optional<QString>> ScriptedDialogs::askProfileName(QString title, QString initialText) {
    asked << title + QStringLiteral(": ") + initialText;
    co_return next(names, std::optional<QString>());
}

QCoro::Task<std::optional<std::uint32_t>> ScriptedDialogs::askProfileColor(std::uint32_t current) {
    asked << QStringLiteral("color ") + QString::number(current);
    co_return next(colors, std::optional<std::uint32_t>());
}

QCoro::Task<bool> ScriptedDialogs::confirmDuplicate(TockoProfile profile) {
    asked << QStringLiteral("duplicate ") + profile.name;
    co_return next(confirmations, false);
}

QCoro::Task<bool> ScriptedDialogs::confirmDelete(TockoProfile profile) {
    asked << QStringLiteral("delete profile ") + profile.name;
    co_return next(confirmations, false);
}

StudioTest::StudioTest() {
    qputenv("HOME", folder.filePath("home").toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", folder.filePath("home/config").toLocal8Bit());
    widgetApplication();
    home = std::make_unique<TockoHomeState>(
        TockoHomeSetup{.audioOutput = TockoSoundEngine::Output::Offline, .packsFolder = folder.filePath("packs")});
    QObject::connect(home.get(), &TockoHomeState::noticeRequested,
                     [this](const Notice& notice) { notices << notice.text; });
    home->initState();
    runUntil([&] { return home->settingsLoad().isFinished(); });
    // The engine starts with the first preload, once the custom packs are listed: a busy machine
    // may get there after the settings.
    EXPECT_TRUE(runUntil([&] { return home->soundEngine()->audio().isRunning(); }));
    home->soundEngine()->audio().enableMixStamps(true);
    window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    studio = new ui::StudioSection(*home, &dialogs, window.get());
    layout->addWidget(studio);
    QObject::connect(home.get(), &TockoHomeState::changed, studio, &ui::StudioSection::refresh);
    window->resize(900, 700);
    window->show();
    home->openStudio();
}

StudioTest::~StudioTest() {
    window.reset();
    QCoro::waitFor(home->dispose());
}

QString StudioTest::archive(const QString& id, const QString& name, const QString& extraEntry) {
    nlohmann::ordered_json manifest = test::validManifest(id.toStdString());
    manifest["name"] = name.toStdString();
    test::ArchiveBuilder builder;
    builder.pack(manifest);
    if (!extraEntry.isEmpty()) builder.file(extraEntry, "x");
    return test::writeArchive(folder, builder.bytes(), id + QStringLiteral(".tocko"));
}

void StudioTest::importThroughButton(const QStringList& files) {
    dialogs.files.push_back(files);
    QTest::mouseClick(studio->packsCard()->importButton(), Qt::LeftButton);
    ASSERT_TRUE(runUntil([&] { return !home->importInProgress(); }));
}

int StudioTest::voicesPlayed() {
    std::vector<float> mix(2 * 512);
    home->soundEngine()->audio().render(mix.data(), 512);
    return static_cast<int>(home->soundEngine()->audio().takeMixStamps().size());
}

QStringList StudioTest::customRowIds() const {
    QStringList ids;
    for (const ui::ListRow* row : studio->packsCard()->list()->rows()) ids << row->objectName();
    return ids;
}

}  // namespace tocko::testing
