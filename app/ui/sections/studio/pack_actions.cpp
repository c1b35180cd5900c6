#include "app/ui/sections/studio/pack_actions.h"

#include "app/home/tocko_home_state.h"
#include "app/packs/pack_import_exception.h"
#include "app/packs/pack_source_install.h"
#include "app/ui/sections/studio/pack_import_outcome.h"
#include "app/services/endpoints.h"
#include "app/ui/dialogs/studio_dialogs.h"

#include "app/sound/sound_engine.h"
#include "audio/wav_encoder.h"

#include <QCoroFuture>
#include <QDir>
#include <QSaveFile>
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

// The recording and its key events beside the packs folder ("recordings/<id>.wav" and ".json"),
// so `tocko-pack from-recording` can cut it again later.
void keepRawRecording(const QString& packsFolder, const RecordedKeyboard& recorded) {
    const QString folder = QDir(packsFolder).absoluteFilePath(QStringLiteral("../recordings"));
    QDir().mkpath(folder);
    audio::SoundData stereo;
    stereo.samples.reserve(2 * recorded.raw.size());
    for (const float x : recorded.raw) stereo.samples.insert(stereo.samples.end(), {x, x});
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QSaveFile file(folder + u'/' + name);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            throw PackFileError(QStringLiteral("Could not keep the recording: %1").arg(file.errorString()));
    };
    write(recorded.id + QStringLiteral(".wav"), QByteArray::fromStdString(audio::encodePcm16Wav(stereo)));
    write(recorded.id + QStringLiteral(".json"), recording::keyEventsJson(recorded.events));
}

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

QCoro::Task<> PackActions::recordKeyboard() {
    if (home_.importInProgress() || !home_.packRepository()) co_return;
    QPointer<TockoHomeState> home(&home_);
    home->setImportInProgress(true);
    if (TockoSoundEngine* engine = home->soundEngine()) engine->holdSounds(true);
    auto ask = dialogs_.recordKeyboard([home](const QString& id) { return home && home->packPosition(id) >= 0; });
    std::optional<RecordedKeyboard> recorded = co_await std::move(ask);
    if (home && home->soundEngine()) home->soundEngine()->holdSounds(false);
    if (!stillShown(home)) co_return;
    if (!recorded) {
        home->setImportInProgress(false);
        co_return;
    }
    auto install = offThread(workers_, [repository = *home->packRepository(), recorded = std::move(*recorded)] {
        if (recorded.keepRaw) keepRawRecording(repository.root(), recorded);
        return repository.installArchive(recorded.archive);
    });
    const Outcome<SoundPackPtr> installed = co_await std::move(install);
    if (!stillShown(home)) co_return;
    if (installed.value) {
        home->appendPack(*installed.value);
        auto selection = home->selectSoundPack(static_cast<int>(home->packs().size()) - 1);
        co_await std::move(selection);
        if (!stillShown(home)) co_return;
    } else {
        home->showNotice(installed.refusal.value_or(QStringLiteral("Could not install the recorded pack.")));
    }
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
