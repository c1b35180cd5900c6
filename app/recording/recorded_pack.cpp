#include "app/recording/recorded_pack.h"

#include "app/recording/board_layout.h"
#include "app/packs/pack_archive_writer.h"
#include "app/packs/pack_import_exception.h"
#include "app/packs/pack_inspection.h"
#include "app/packs/pack_loudness.h"
#include "app/packs/pack_manifest.h"

#include <QRegularExpression>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <map>

namespace tocko::recording {

namespace {

using Json = PackManifest;

constexpr int kRate = 44100;

// A 16-bit mono WAV: a microphone's recording has one channel, and half the bytes of two.
QByteArray monoWav(const std::vector<float>& samples) {
    QByteArray bytes(44 + 2 * qsizetype(samples.size()), Qt::Uninitialized);
    char* out = bytes.data();
    const auto put32 = [&](int at, quint32 value) { qToLittleEndian(value, out + at); };
    const auto put16 = [&](int at, quint16 value) { qToLittleEndian(value, out + at); };
    std::memcpy(out, "RIFF", 4);
    put32(4, quint32(bytes.size() - 8));
    std::memcpy(out + 8, "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1);  // PCM
    put16(22, 1);
    put32(24, kRate);
    put32(28, kRate * 2);
    put16(32, 2);
    put16(34, 16);
    std::memcpy(out + 36, "data", 4);
    put32(40, quint32(2 * samples.size()));
    for (std::size_t i = 0; i < samples.size(); ++i)
        put16(44 + 2 * int(i), quint16(qint16(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f))));
    return bytes;
}

double msOf(std::size_t frame) { return double(frame) * 1000.0 / kRate; }

// One key's file: its cuts end to end, and where each lies in it.
struct KeyFile {
    QString path;
    std::vector<float> samples;
    Json presses = Json::array();
    Json releases = Json::array();
    std::vector<float> firstPress, firstRelease;

    void append(std::span<const float> mono, const StrokeCut& cut, bool press) {
        const std::size_t start = samples.size();
        samples.insert(samples.end(), mono.begin() + cut.first, mono.begin() + cut.end);
        (press ? presses : releases)
            .push_back({{"file", path.toStdString()}, {"start", msOf(start)}, {"end", msOf(samples.size())}});
        std::vector<float>& first = press ? firstPress : firstRelease;
        if (first.empty()) first.assign(mono.begin() + cut.first, mono.begin() + cut.end);
    }

    Json sounds() const {
        Json entry = {{"down", presses}};
        if (!releases.empty()) entry["up"] = releases;
        return entry;
    }
};

QString keyName(const BoardKey& key) { return QString::fromLatin1(key.name.data(), qsizetype(key.name.size())); }

QString badgeOf(const QString& name) {
    QString letters;
    for (const QChar c : name) {
        if (c.isLetterOrNumber()) letters += c.toUpper();
        if (letters.size() == 2) break;
    }
    return letters.isEmpty() ? QStringLiteral("ME") : letters;
}

}  // namespace

QString recordedPackId(const QString& name) {
    QString id = name.toLower();
    id.replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("-"));
    id.remove(QRegularExpression(QStringLiteral("^-+|-+$")));
    id = id.left(40);
    while (id.endsWith(u'-')) id.chop(1);
    return id.size() < 3 ? QStringLiteral("my-keyboard") : id;
}

RecordedPack buildRecordedPack(std::span<const float> mono, const std::vector<Take>& takes,
                               const RecordedPackDetails& details) {
    std::map<QString, KeyFile> files;
    RecordedPack result;
    result.id = details.id;
    for (const Take& take : takes) {
        if (take.problem != TakeProblem::None || !take.press) continue;
        KeyFile& file = files[take.key];
        if (file.path.isEmpty()) file.path = QStringLiteral("sounds/%1.wav").arg(take.key);
        file.append(mono, *take.press, true);
        if (take.release) file.append(mono, *take.release, false);
        ++result.takeCount;
    }
    if (files.empty()) throw PackImportException(QStringLiteral("No take of the recording can be used."));

    QSet<QString> recorded;
    for (const auto& [name, file] : files) recorded.insert(name);
    Json keys = Json::object();
    for (const BoardKey& key : boardKeys()) {
        const QString name = keyName(key);
        if (recorded.contains(name)) result.recordedKeys << name;
        keys[key.name] = files.at(recorded.contains(name) ? name : nearestRecordedKey(name, recorded)).sounds();
    }
    for (const auto& [name, file] : files) {
        if (!boardKey(name)) {
            result.recordedKeys << name;
            keys[name.toStdString()] = file.sounds();
        }
    }

    std::vector<PackArchiveEntry> entries;
    // Each category plays the recorded key nearest to where its own key sits; a letter in the
    // middle of the board stands for "alpha".
    Json categories = Json::object();
    const std::pair<const char*, const char*> kCategoryKeys[] = {
        {"alpha", "KeyG"}, {"space", "Space"}, {"enter", "Enter"}, {"backspace", "Backspace"}};
    for (const auto& [category, standIn] : kCategoryKeys) {
        const KeyFile& file = files.at(nearestRecordedKey(QString::fromLatin1(standIn), recorded));
        Json states = Json::object();
        for (const bool down : {true, false}) {
            const std::vector<float>& samples = down ? file.firstPress : file.firstRelease;
            const char* state = down ? "down" : "up";
            if (samples.empty()) {
                states[state] = nullptr;  // no release was heard: silent
                continue;
            }
            const QString path = QStringLiteral("sounds/%1-%2.wav").arg(QLatin1StringView(category), QLatin1StringView(state));
            entries.push_back({path, monoWav(samples)});
            states[state] = path.toStdString();
        }
        categories[category] = std::move(states);
    }
    for (const auto& [name, file] : files) entries.push_back({file.path, monoWav(file.samples)});

    Json manifest = {
        {"schemaVersion", kKeySoundsSchemaVersion},
        {"id", details.id.toStdString()},
        {"name", details.name.toStdString()},
        {"kind", kRecordedPackKind.toStdString()},
        {"key", badgeOf(details.name).toStdString()},
        {"color", "#2251FF"},
        {"sounds", std::move(categories)},
        {"keys", std::move(keys)},
    };
    manifest[kManifestGain] = levellingGain(manifest, entries);
    entries.insert(entries.begin(), PackArchiveEntry{QStringLiteral("manifest.json"), QByteArray::fromStdString(manifest.dump(2))});

    result.archive = writePackArchive(entries);
    if (result.archive.size() > kPackSizeLimit)
        throw PackImportException(QStringLiteral("The recorded pack would be larger than 25 MB."));
    inspectPackArchive(result.archive);
    return result;
}

}  // namespace tocko::recording
