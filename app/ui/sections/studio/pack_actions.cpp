#include "app/ui/sections/studio/pack_actions.h"

#include "app/home/tocko_home_state.h"
#include "app/packs/pack_import_exception.h"
#include "app/packs/pack_source_install.h"
#include "app/ui/sections/studio/pack_import_outcome.h"
#include "app/services/endpoints.h"
#include "app/ui/dialogs/studio_dialogs.h"

#include <QCoroFuture>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <optional>
#include <type_traits>

// Coroutines are started into a named task and then awaited, never inside one co_await
// expression: GCC 12 destroys the temporaries of such an expression twice.

namespace tocko::ui {
namespace {

// What a repository call on the worker came back with: its value, or the refusal to show, or
// neither (a failure that is not the pack's fault).
template <class T>
struct Outcome {
    std::optional<T> value;
    std::optional<QString> refusal;
};

template <class Work, class T = std::invoke_result_t<Work>>
QCoro::Task<Outcome<T>> offThread(QThreadPool& pool, Work work) {
    QFuture<Outcome<T>> future = QtConcurrent::run(&pool, [work = std::move(work)]() -> Outcome<T> {
        try {
            return {work(), std::nullopt};
        } catch (const PackImportException& refusal) {
            return {std::nullopt, refusal.message()};
        } catch (const std::bad_alloc&) {
            return {std::nullopt, QStringLiteral("There is not enough memory to import this pack.")};
        } catch (...) {
            return {};
        }
    });
    co_return co_await future;
}

bool stillShown(const QPointer<TockoHomeState>& home) { return home && home->onScreen(); }

}  // namespace

PackActions::PackActions(TockoHomeState& home, StudioDialogs& dialogs) : home_(home), dialogs_(dialogs) {
    // Imports never overlap; edits and deletions are small.
    workers_.setMaxThreadCount(1);
}

QUrl PackActions::documentationUrl() { return QUrl(QString::fromLatin1(kProductBaseUrl) + QStringLiteral("/docs")); }

void PackActions::openDocumentation() { dialogs_.openUrl(documentationUrl()); }

QCoro::Task<> PackActions::importPack() {
    if (home_.importInProgress() || !home_.packRepository()) co_return;
    QPointer<TockoHomeState> home(&home_);
    auto choice = dialogs_.choosePackFiles();
    const QStringList files = co_await std::move(choice);
    if (files.isEmpty() || !stillShown(home) || home->importInProgress()) co_return;

    home->setImportInProgress(true);
    // One pack after the other, each with its own outcome: a refused pack stops only itself.
    QList<PackImportOutcome> outcomes;
    for (const QString& file : files) {
        auto install = offThread(workers_, [repository = *home->packRepository(), path = file] {
            return installPackSource(repository, path);
        });
        const Outcome<SourceInstall> installed = co_await std::move(install);
        if (!stillShown(home)) co_return;
        if (installed.value) {
            home->appendPack(installed.value->pack);
            outcomes.append(PackImportOutcome{file, installed.value->pack, installed.value->report});
        } else {
            outcomes.append(PackImportOutcome{file, nullptr, installed.refusal.value_or(QString())});
        }
    }
    const bool anyInstalled = std::any_of(outcomes.cbegin(), outcomes.cend(), [](const auto& o) { return bool(o.pack); });
    if (anyInstalled) {
        // The last pack installed is the one the user hears next.
        auto selection = home->selectSoundPack(static_cast<int>(home->packs().size()) - 1);
        co_await std::move(selection);
    }
    if (!stillShown(home)) co_return;
    if (const std::optional<QString> notice = importNotice(outcomes)) home->showNotice(*notice);
    home->setImportInProgress(false);
}

QCoro::Task<> PackActions::editCustomPack(SoundPackPtr pack) {
    QPointer<TockoHomeState> home(&home_);
    auto ask = dialogs_.editPackDetails(pack);
    const std::optional<PackDetails> details = co_await std::move(ask);
    // The dialog has closed when its answer arrives, so the list may change at once.
    if (!details || !stillShown(home) || !home->packRepository()) co_return;

    auto update = offThread(workers_, [repository = *home->packRepository(), pack, values = *details] {
        return repository.updateMetadata(*pack, values.name, values.kind, values.key, values.color);
    });
    const Outcome<SoundPackPtr> updated = co_await std::move(update);
    if (!stillShown(home)) co_return;
    if (updated.value) {
        home->replacePack(*updated.value);
        home->persistSettings();
    } else if (updated.refusal) {
        home->showNotice(*updated.refusal);
    }
}

QCoro::Task<> PackActions::deleteCustomPack(SoundPackPtr pack) {
    if (!pack || pack->origin != SoundPackOrigin::custom || !home_.packRepository()) co_return;
    QPointer<TockoHomeState> home(&home_);
    auto ask = dialogs_.confirmDeletePack(pack);
    const bool confirmed = co_await std::move(ask);
    if (!confirmed || !stillShown(home)) co_return;

    auto removal = offThread(workers_, [repository = *home->packRepository(), pack] {
        repository.deletePack(*pack);
        return true;
    });
    const Outcome<bool> removed = co_await std::move(removal);
    // A folder that could not be removed keeps its pack in the list, without a word.
    if (!stillShown(home) || !removed.value) co_return;

    home->removePack(pack->id);
    try {
        auto preload = home->soundEngine()->preloadPack(home->selectedPack());
        co_await std::move(preload);
    } catch (...) {
        // The selected pack plays silence until its sounds load at a later selection.
    }
    if (home) home->persistSettings();
}

}  // namespace tocko::ui
