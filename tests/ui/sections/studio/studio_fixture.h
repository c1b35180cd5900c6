#pragma once
// What the studio tests run against: a QApplication with the product's look, a home state with an
// offline sound engine and its packs and settings in a temporary HOME, the Studio section in a
// window, and dialogs answered by the test.

#include "app/home/tocko_home_state.h"
#include "app/ui/dialogs/studio_dialogs.h"
#include "app/ui/sections/studio/studio_section.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>

namespace tocko::testing {

QApplication& widgetApplication();

// Runs the event loop until the condition holds; false after `limit`.
bool runUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = std::chrono::seconds(30));

// Each question takes the next prepared answer (none prepared: the user dismissed it) and is noted.
class ScriptedDialogs : public ui::StudioDialogs {
public:
    std::deque<QStringList> files;
    std::deque<std::optional<ui::PackDetails>> details;
    std::deque<bool> confirmations;
    std::deque<std::optional<QString>> names;
    std::deque<std::optional<std::uint32_t>> colors;
    QStringList asked;
    QList<QUrl> opened;

    QCoro::Task<QStringList> choosePackFiles() override;
    QCoro::Task<std::optional<ui::PackDetails>> editPackDetails(SoundPackPtr pack) override;
    QCoro::Task<bool> confirmDeletePack(SoundPackPtr pack) override;
    QCoro::Task<std::optional<QString>> askProfileName(QString title, QString initialText) override;
    QCoro::Task<std::optional<std::uint32_t>> askProfileColor(std::uint32_t current) override;
    QCoro::Task<bool> confirmDuplicate(TockoProfile profile) override;
    QCoro::Task<bool> confirmDelete(TockoProfile profile) override;
    void openUrl(const QUrl& url) override { opened << url; }
};

class StudioTest : public ::testing::Test {
protected:
    StudioTest();
    ~StudioTest() override;

    // A .tocko archive in the test's folder, of a pack with this id and name.
    QString archive(const QString& id, const QString& name, const QString& extraEntry = {});
    // Clicks the import button and waits until the import has ended.
    void importThroughButton(const QString& file) { importThroughButton(QStringList{file}); }
    void importThroughButton(const QStringList& files);
    // Voices mixed since the last call (a preview keystroke is two).
    int voicesPlayed();
    QStringList customRowIds() const;

    QTemporaryDir folder;
    std::unique_ptr<TockoHomeState> home;
    ScriptedDialogs dialogs;
    std::unique_ptr<QWidget> window;
    ui::StudioSection* studio = nullptr;
    QStringList notices;
};

}  // namespace tocko::testing
