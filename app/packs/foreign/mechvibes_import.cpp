#include "app/packs/foreign/mechvibes_import.h"

#include "app/packs/foreign/foreign_key_plan.h"
#include "app/packs/foreign/foreign_pack_files.h"
#include "app/packs/foreign/mechvibes_config.h"
#include "app/packs/pack_archive_writer.h"
#include "app/packs/pack_import_exception.h"
#include "app/packs/pack_import_mark.h"
#include "app/packs/pack_inspection.h"
#include "app/packs/pack_loudness.h"
#include "app/packs/pack_manifest.h"
#include "audio/decoded_sound_budget.h"
#include "audio/sound_decoder.h"
#include "audio/wav_encoder.h"

#include <QCryptographicHash>
#include <QRegularExpression>

#include <cmath>
#include <iterator>
#include <map>
#include <optional>
#include <string_view>
#include <tuple>

namespace tocko {

namespace {

using Json = PackManifest;

[[noreturn]] void refuse(const QString& message) { throw PackImportException(message); }

std::string_view view(const QByteArray& bytes) { return {bytes.constData(), std::size_t(bytes.size())}; }

// Lower-case letters and digits joined by single hyphens, at most `length` characters.
QString idText(const QString& text, int length) {
    QString id = text.toLower();
    id.replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("-"));
    id.remove(QRegularExpression(QStringLiteral("^-+|-+$")));
    id = id.left(length);
    while (id.endsWith(u'-')) id.chop(1);
    return id;
}

QString packId(const QString& text) {
    const QString id = idText(text, 48);
    return id.size() < 3 ? idText(QStringLiteral("mechvibes-") + id, 48) : id;
}

// What tells this pack from another of the same id: its config and the recordings it uses.
QString contentDigest(ForeignPackFiles& files, const QStringList& used) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(files.config());
    for (const QString& name : used) {
        hash.addData(name.toUtf8());
        hash.addData(QByteArrayView("\0", 1));
        hash.addData(files.file(name));
    }
    return QString::fromLatin1(hash.result().toHex().left(16));
}

QString keyLabel(const QString& name) {
    const QStringList words = name.split(QRegularExpression(QStringLiteral("[^\\p{L}\\p{N}]+")), Qt::SkipEmptyParts);
    QString label;
    if (words.size() >= 2) {
        label = words[0].left(1) + words[1].left(1);
    } else if (!words.isEmpty()) {
        label = words[0].left(2);
    }
    return label.isEmpty() ? QStringLiteral("MV") : label.toUpper();
}

// A colour of its own for each pack, steady across imports: a soft tone picked by the id.
QString packColor(const QString& id) {
    static const char* const kTones[] = {"#C9B6E4", "#B6D7E4", "#E4CDB6", "#B9E4B6", "#E4B6C4", "#E2E4B6"};
    const QByteArray digest = QCryptographicHash::hash(id.toUtf8(), QCryptographicHash::Sha1);
    return QString::fromLatin1(kTones[static_cast<unsigned char>(digest[0]) % std::size(kTones)]);
}

// The recordings of the output: for each source file, the parts the keys use, laid end to end in
// one WAV, so a board recorded as one long file costs only what its keys play.
class SoundLayout {
public:
    SoundLayout(ForeignPackFiles& files, float gain) : files_(files), gain_(gain) {}

    SoundClip clip(const ForeignClip& source, const QString& label) {
        const PartKey key{source.file, source.startMs, source.endMs};
        if (const auto found = parts_.find(key); found != parts_.end()) return found->second;

        const QByteArray& bytes = files_.file(source.file);
        const std::string name = source.file.toStdString();
        audio::SoundFileInfo info;
        try {
            info = audio::soundBytesInfo(view(bytes), name);
        } catch (const audio::AudioError&) {
            refuse(QStringLiteral("The sound file “") + source.file + QStringLiteral("” cannot be decoded."));
        }
        const audio::SoundRange range{source.startMs, source.endMs};
        const std::optional<audio::FrameSpan> span = info.span(range);
        if (!span)
            refuse(QStringLiteral("The sound slice of key ") + label + QStringLiteral(" lies past the end of “") +
                   source.file + QStringLiteral("”."));
        // Counted before it is decoded, so a config of many long slices stops at the limit.
        if (!budget_.add(name, range, *span, info.sampleRate)) refuse(kDecodedSoundLimitMessage);
        audio::SoundData data;
        try {
            data = audio::decodeSoundBytes(view(bytes), name, range);
        } catch (const audio::AudioError&) {
            refuse(QStringLiteral("The sound file “") + source.file + QStringLiteral("” cannot be decoded."));
        }

        Output& output = outputs_[source.file];
        if (output.path.isEmpty()) output.path = QStringLiteral("sounds/%1.wav").arg(outputs_.size());
        const double start = double(output.sound.frames()) * 1000.0 / audio::kSampleRate;
        output.sound.samples.insert(output.sound.samples.end(), data.samples.begin(), data.samples.end());
        const double end = double(output.sound.frames()) * 1000.0 / audio::kSampleRate;
        const SoundClip clip{output.path, start, end};
        parts_.emplace(key, clip);
        return clip;
    }

    // The samples of a clip made by clip(), for the category sounds.
    audio::SoundData samples(const SoundClip& clip) const {
        for (const auto& [file, output] : outputs_) {
            if (output.path != clip.path) continue;
            const auto frame = [](double ms) { return std::size_t(std::llround(ms * audio::kSampleRate / 1000.0)); };
            const auto begin = output.sound.samples.begin();
            return {{begin + 2 * frame(clip.startMs), begin + 2 * frame(*clip.endMs)}};
        }
        return {};
    }

    float gain() const { return gain_; }

    // The source files the clips come from, sorted.
    QStringList sourceFiles() const {
        QStringList names;
        for (const auto& [file, output] : outputs_) names << file;
        return names;
    }

    void writeInto(std::vector<PackArchiveEntry>& entries) const {
        for (const auto& [file, output] : outputs_)
            entries.push_back({output.path, QByteArray::fromStdString(audio::encodePcm16Wav(output.sound, gain_))});
    }

private:
    using PartKey = std::tuple<QString, double, std::optional<double>>;
    struct Output {
        QString path;
        audio::SoundData sound;
    };

    ForeignPackFiles& files_;
    float gain_;
    std::map<PartKey, SoundClip> parts_;
    std::map<QString, Output> outputs_;
    audio::DecodedSoundBudget budget_;
};

Json clipJson(const SoundClip& clip) {
    return {{"file", clip.path.toStdString()}, {"start", clip.startMs}, {"end", *clip.endMs}};
}

Json clipsJson(const KeyClips& clips) {
    if (clips.isEmpty()) return nullptr;
    Json list = Json::array();
    for (const SoundClip& clip : clips) list.push_back(clipJson(clip));
    return list;
}

// The keys whose own sounds stand for their category, for keys the pack does not define.
struct Category {
    keys::KeyCategory category;
    KeyPosition position;
};
constexpr Category kCategories[] = {{keys::KeyCategory::Alpha, 0x41},
                                    {keys::KeyCategory::Space, 0x20},
                                    {keys::KeyCategory::Enter, 0x0D},
                                    {keys::KeyCategory::Backspace, 0x08}};

}  // namespace

ForeignPackImport importMechvibesPack(const QString& source) {
    ForeignPackFiles files = ForeignPackFiles::open(source, QStringLiteral("config.json"));
    const MechvibesConfig config = readMechvibesConfig(files.config());

    const ForeignKeyPlan plan = planForeignKeys(config, files);
    SoundLayout layout(files, static_cast<float>(config.volume));
    std::map<KeyPosition, KeySounds> keys;
    for (const ForeignKeySound& key : plan.sounds) {
        KeyClips clips;
        for (const ForeignClip& variant : key.variants) clips.append(layout.clip(variant, key.label));
        KeySounds& sounds = keys[key.position];
        (key.down ? sounds.down : sounds.up) = std::move(clips);
    }
    // The first key with a press sound of its own stands for a category its own key is missing from.
    std::optional<KeyPosition> anyPressed;
    for (const auto& [position, sounds] : keys) {
        if (sounds.down && !sounds.down->isEmpty()) {
            anyPressed = position;
            break;
        }
    }
    if (!anyPressed) refuse(QStringLiteral("The pack has no key with a sound this program can play."));

    std::vector<PackArchiveEntry> entries;
    Json categorySounds = Json::object();
    for (const Category& category : kCategories) {
        const std::string name(keys::keyCategoryName(category.category));
        auto own = keys.find(category.position);
        if (own == keys.end() || !own->second.down || own->second.down->isEmpty()) own = keys.find(*anyPressed);
        Json states = Json::object();
        for (const bool down : {true, false}) {
            const std::optional<KeyClips>& clips = down ? own->second.down : own->second.up;
            const char* state = down ? "down" : "up";
            if (!clips || clips->isEmpty()) {
                states[state] = nullptr;  // a pack without releases stays silent on release
                continue;
            }
            const QString path = QStringLiteral("sounds/%1-%2.wav").arg(QString::fromStdString(name), QLatin1StringView(state));
            entries.push_back({path, QByteArray::fromStdString(audio::encodePcm16Wav(layout.samples(clips->first()), layout.gain()))});
            states[state] = path.toStdString();
        }
        categorySounds[name] = std::move(states);
    }

    Json keySounds = Json::object();
    for (const auto& [position, sounds] : keys) {
        Json entry = Json::object();
        if (sounds.down) entry["down"] = clipsJson(*sounds.down);
        if (sounds.up) entry["up"] = clipsJson(*sounds.up);
        keySounds[keyPositionName(position).toStdString()] = std::move(entry);
    }
    layout.writeInto(entries);

    ForeignPackImport result;
    result.id = packId(config.id.isEmpty() ? config.name : config.id);
    result.name = (config.name.isEmpty() ? result.id : config.name).left(60);
    const QString digest = contentDigest(files, layout.sourceFiles());
    const ImportMark mark{digest, packId(idText(result.name, 39) + u'-' + digest.left(8))};
    result.keyCount = plan.ownKeys;
    result.genericKeyCount = plan.genericKeys;
    result.missingFiles = plan.missing;
    result.unmappedKeys = config.unmappedKeys;
    Json manifest = {
        {"schemaVersion", kKeySoundsSchemaVersion},
        {"id", result.id.toStdString()},
        {"name", result.name.toStdString()},
        {"kind", kImportedPackKind.toStdString()},
        {"key", keyLabel(result.name).toStdString()},
        {"color", packColor(result.id).toStdString()},
    };
    if (!config.author.isEmpty()) manifest["author"] = config.author.left(60).toStdString();
    manifest["sounds"] = std::move(categorySounds);
    manifest["keys"] = std::move(keySounds);
    manifest["imported"] = importMarkJson(mark);
    manifest[kManifestGain] = levellingGain(manifest, entries);
    entries.insert(entries.begin(), PackArchiveEntry{QStringLiteral("manifest.json"), QByteArray::fromStdString(manifest.dump(2))});

    result.archive = writePackArchive(entries);
    if (result.archive.size() > kPackSizeLimit)
        refuse(QStringLiteral("The imported pack would be larger than 25 MB."));
    inspectPackArchive(result.archive);
    return result;
}

QStringList importReport(const ForeignPackImport& result) {
    QStringList report;
    QString mapped = QStringLiteral("%1 keys with their own sound").arg(result.keyCount);
    if (result.genericKeyCount > 0)
        mapped += QStringLiteral(", %1 with the pack's generic sound").arg(result.genericKeyCount);
    report << mapped + u'.';
    if (!result.missingFiles.isEmpty()) {
        QStringList missing;
        for (const MissingForeignFile& file : result.missingFiles)
            missing << u'“' + file.file + QStringLiteral("” (") + file.fallback + u')';
        report << QStringLiteral("Files missing from the pack: ") + missing.join(QStringLiteral(", ")) + u'.';
    }
    if (!result.unmappedKeys.isEmpty())
        report << QStringLiteral("Keys without a place on this keyboard (they play the category sounds): ") +
                      result.unmappedKeys.join(QStringLiteral(", "));
    return report;
}

}  // namespace tocko
