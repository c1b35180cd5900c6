#include "tools/tocko_pack/recording_cutter_command.h"

#include "app/catalog/bounded_file.h"
#include "app/packs/pack_import_exception.h"
#include "app/recording/key_event.h"
#include "app/recording/noise_floor.h"
#include "audio/sound_decoder.h"


#include <map>

namespace tocko::tools {

namespace {

// An events file of a whole board's recording is some hundred kilobytes.
constexpr qint64 kEventsFileLimit = 16 * 1024 * 1024;


}  // namespace

std::optional<RecordingCutRequest> parseRecordingCutRequest(const QStringList& args) {
    if (args.isEmpty() || args[0].startsWith(QStringLiteral("--"))) return std::nullopt;
    RecordingCutRequest request;
    request.recording = args[0];
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        const QString& option = args[i];
        const QString& value = args[i + 1];
        if (option == QStringLiteral("--events")) request.events = value;
        else if (option == QStringLiteral("-o")) request.output = value;
        else if (option == QStringLiteral("--name")) request.name = value;
        else if (option == QStringLiteral("--latency-ms")) {
            bool ok = false;
            request.latencyMs = value.toDouble(&ok);
            if (!ok || request.latencyMs < 0.0 || request.latencyMs > 1000.0) return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    if (args.size() % 2 == 0 || request.events.isEmpty() || request.output.isEmpty()) return std::nullopt;
    return request;
}

RecordingCut cutRecording(const RecordingCutRequest& request) {
    audio::SoundData recording;
    try {
        recording = audio::decodeSoundFile(request.recording.toStdString());
    } catch (const audio::AudioError& error) {
        throw PackImportException(QStringLiteral("The recording cannot be read: %1").arg(QString::fromUtf8(error.what())));
    }
    std::vector<float> mono(std::size_t(recording.frames()));
    for (std::size_t i = 0; i < mono.size(); ++i) mono[i] = 0.5f * (recording.samples[2 * i] + recording.samples[2 * i + 1]);

    QByteArray eventsJson;
    try {
        eventsJson = readBoundedFile(request.events, kEventsFileLimit);
    } catch (const BoundedReadError&) {
        throw PackImportException(QStringLiteral("The key events file cannot be read."));
    }
    const std::vector<recording::KeyEvent> events = recording::parseKeyEvents(eventsJson);

    recording::CutSettings settings;
    settings.latencyMs = request.latencyMs;
    const recording::NoiseFloor noise = recording::measureNoiseFloor(mono, settings.sampleRate);
    const std::vector<recording::Take> takes = recording::cutTakes(mono, events, noise, settings);

    RecordingCut cut;
    cut.pack = recording::buildRecordedPack(mono, takes, {recording::recordedPackId(request.name), request.name.left(60)});
    cut.report << QStringLiteral("OK %1 (%2 keys recorded, %3 takes; room noise %4 dBFS)")
                      .arg(cut.pack.id)
                      .arg(cut.pack.recordedKeys.size())
                      .arg(cut.pack.takeCount)
                      .arg(noise.dbfs(), 0, 'f', 1);
    std::map<QString, QStringList> onsets;
    for (const recording::Take& take : takes) {
        if (take.problem != recording::TakeProblem::None) {
            cut.report << QStringLiteral("%1 at %2 ms left out: %3")
                              .arg(take.key)
                              .arg(take.downMs, 0, 'f', 1)
                              .arg(recording::takeProblemText(take.problem));
            continue;
        }
        QString line = QStringLiteral("%1").arg(double(take.press->onset) * 1000.0 / settings.sampleRate, 0, 'f', 2);
        if (take.release) line += QStringLiteral("/%1").arg(double(take.release->onset) * 1000.0 / settings.sampleRate, 0, 'f', 2);
        onsets[take.key] << line;
    }
    for (const QString& key : cut.pack.recordedKeys)
        cut.report << QStringLiteral("%1: onsets (press/release, ms) %2").arg(key, onsets[key].join(QStringLiteral(", ")));
    return cut;
}

}  // namespace tocko::tools
