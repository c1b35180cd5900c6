#include "app/packs/foreign/mechvibes_config.h"

#include "app/packs/pack_import_exception.h"
#include "app/packs/pack_manifest.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <set>

namespace tocko {

namespace {

using Json = PackManifest;

// A range "{a-b}" in a file name stands for this many variants at most.
constexpr int kMaxRangeVariants = 32;

[[noreturn]] void refuse(const QString& message) { throw PackImportException(message); }

QString text(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? manifestText(*it).trimmed() : QString();
}

double number(const Json& value, const QString& label) {
    if (!value.is_number() || !std::isfinite(value.get<double>()))
        refuse(QStringLiteral("The times of key ") + label + QStringLiteral(" are not numbers."));
    return value.get<double>();
}

// [start, second] where second is a duration or an end time.
ForeignClip timedClip(const QString& file, const Json& pair, const QString& label, bool secondIsEnd) {
    if (!pair.is_array() || pair.size() < 2) refuse(QStringLiteral("The times of key ") + label + QStringLiteral(" are not a pair."));
    const double start = number(pair[0], label);
    const double second = number(pair[1], label);
    const double end = secondIsEnd ? second : start + second;
    if (start < 0 || end <= start)
        refuse(QStringLiteral("The sound slice of key ") + label + QStringLiteral(" starts before 0 or has no length."));
    return {file, start, end};
}

// "press{1-3}.wav" is press1.wav, press2.wav and press3.wav. `what` names the file's place in
// the config for the message.
QList<ForeignClip> fileVariants(const QString& pattern, const QString& what) {
    static const QRegularExpression range(QStringLiteral("\\{(\\d+)-(\\d+)\\}"));
    const QRegularExpressionMatch match = range.match(pattern);
    if (!match.hasMatch()) return {ForeignClip{pattern, 0.0, std::nullopt}};
    const int first = match.captured(1).toInt();
    const int last = match.captured(2).toInt();
    if (last < first || last - first >= kMaxRangeVariants)
        refuse(QStringLiteral("The file range of ") + what + QStringLiteral(" is not a range of up to 32 files."));
    QList<ForeignClip> variants;
    for (int i = first; i <= last; ++i) {
        QString name = pattern;
        name.replace(match.capturedStart(), match.capturedLength(), QString::number(i));
        variants.append({name, 0.0, std::nullopt});
    }
    return variants;
}

class Builder {
public:
    explicit Builder(MechvibesConfig& config) : config_(config) {}

    void add(std::optional<KeyPosition> position, const QString& label, bool down, QList<ForeignClip> variants) {
        if (!position) {
            unmapped_.insert(label);
            return;
        }
        // Two codes for one position (the keypad's Enter and the main one): the first keeps it.
        if (!taken_.insert({*position, down}).second) return;
        config_.keys.push_back({*position, label, down, std::move(variants)});
    }

    void finish() {
        for (const QString& label : unmapped_) config_.unmappedKeys << label;
        std::sort(config_.unmappedKeys.begin(), config_.unmappedKeys.end(), [](const QString& a, const QString& b) {
            return a.size() != b.size() ? a.size() < b.size() : a < b;
        });
    }

private:
    MechvibesConfig& config_;
    std::set<std::pair<KeyPosition, bool>> taken_;
    std::set<QString> unmapped_;
};

std::optional<KeyPosition> uiohookPosition(const QString& code) {
    bool ok = false;
    const int value = code.toInt(&ok);
    return ok ? keyPositionOfUiohookCode(value) : std::nullopt;
}

// Versions 1 and 2 of the first schema. "<code>-up" is a release in either version.
void readDefines(const Json& root, MechvibesConfig& config) {
    const QString type = text(root, "key_define_type");
    const bool single = type != QStringLiteral("multi");
    const QString sound = text(root, "sound");
    const QString soundUp = text(root, "soundup");
    const auto defines = root.find("defines");
    if (defines == root.end() || !defines->is_object()) refuse(QStringLiteral("The config.json has no key definitions."));
    if (single && sound.isEmpty()) refuse(QStringLiteral("The config.json names no sound file."));
    if (!single) {
        // A file-per-key pack's "sound" and "soundup" are what its keys without a file of their own play.
        if (!sound.isEmpty()) config.genericDown = fileVariants(sound, QStringLiteral("the generic sound"));
        if (!soundUp.isEmpty()) config.genericUp = fileVariants(soundUp, QStringLiteral("the generic release"));
    }

    Builder builder(config);
    for (const auto& [name, value] : defines->items()) {
        QString code = QString::fromStdString(name);
        const bool down = !code.endsWith(QStringLiteral("-up"));
        if (!down) code.chop(3);
        const QString label = down ? code : code + QStringLiteral("-up");
        if (value.is_null()) {
            builder.add(uiohookPosition(code), code, down, {});
            continue;
        }
        QList<ForeignClip> variants;
        if (single) {
            variants = {timedClip(down || soundUp.isEmpty() ? sound : soundUp, value, label, false)};
        } else {
            if (!value.is_string()) refuse(QStringLiteral("The sound of key ") + label + QStringLiteral(" is not a file name."));
            variants = fileVariants(manifestText(value), QStringLiteral("key ") + label);
        }
        builder.add(uiohookPosition(code), code, down, std::move(variants));
    }
    builder.finish();
}

// The schema with "config_version" "2".
void readDefinitions(const Json& root, MechvibesConfig& config) {
    const QString file = text(root, "audio_file");
    if (file.isEmpty()) refuse(QStringLiteral("The config.json names no sound file."));
    const auto definitions = root.find("definitions");
    if (definitions == root.end() || !definitions->is_object())
        refuse(QStringLiteral("The config.json has no key definitions."));
    if (const auto options = root.find("options"); options != root.end() && options->is_object()) {
        const auto volume = options->find("recommended_volume");
        if (volume != options->end() && volume->is_number() && std::isfinite(volume->get<double>()))
            config.volume = std::clamp(volume->get<double>(), 0.0, 1.0);
    }
    Builder builder(config);
    for (const auto& [name, value] : definitions->items()) {
        const QString label = QString::fromStdString(name);
        const auto timing = value.is_object() ? value.find("timing") : value.end();
        if (!value.is_object() || timing == value.end() || !timing->is_array())
            refuse(QStringLiteral("The definition of key ") + label + QStringLiteral(" has no timing."));
        const std::optional<KeyPosition> position = keyPositionNamed(label);
        for (std::size_t i = 0; i < std::min<std::size_t>(timing->size(), 2); ++i)
            builder.add(position, label, i == 0, {timedClip(file, (*timing)[i], label, true)});
    }
    builder.finish();
}

}  // namespace

MechvibesConfig readMechvibesConfig(const QByteArray& bytes) {
    if (bytes.size() > kMechvibesConfigLimit) refuse(QStringLiteral("The config.json is larger than 1 MB."));
    const std::optional<Json> root = parseManifest(bytes);
    if (!root) refuse(QStringLiteral("The config.json is not a JSON object."));

    MechvibesConfig config;
    config.id = text(*root, "id");
    config.name = text(*root, "name");
    config.author = text(*root, "author");
    if (root->contains("config_version")) {
        readDefinitions(*root, config);
    } else {
        readDefines(*root, config);
    }
    return config;
}

}  // namespace tocko
