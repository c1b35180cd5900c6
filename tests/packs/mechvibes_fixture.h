#pragma once
// Mechvibes-format packs made by the tests: every recording a sine of its own frequency, so a
// rendered key tells which part of which file it played. One pack per config shape and define
// type, in the four codecs the importer reads.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <utility>
#include <vector>

namespace tocko::test {

enum class Codec { wav, flac, ogg, mp3 };

// Consecutive tones: (frequency in Hz, length in ms), mono at 44100 Hz, in the codec's container.
QByteArray encodedTones(Codec codec, const std::vector<std::pair<double, double>>& tones);

// A pack as files: the config and the recordings, by name.
struct ForeignPack {
    nlohmann::ordered_json config;
    QMap<QString, QByteArray> files;

    // Writes the files into a new folder below `dir` and returns the folder.
    QString writeFolder(const QTemporaryDir& dir, const QString& name) const;
    // Zips the files (below an optional folder inside the archive) and returns the archive's path.
    QString writeZip(const QTemporaryDir& dir, const QString& name, const QString& inside = {}) const;
};

// What a key should sound like after the import: the frequency of its press and of its release
// (0: silent; several: variants).
struct KeyExpectation {
    int position;
    std::vector<double> down;
    std::vector<double> up;
};

struct ForeignPackCase {
    const char* name;
    ForeignPack pack;
    std::vector<KeyExpectation> keys;
    QStringList unmapped;
    QStringList report;  // the import's report, a sentence a line
};

// v1 single with releases (OGG), v1 multi (WAV), v2 single with soundup (FLAC), v2 multi with file
// ranges (MP3), config_version "2" (OGG), Windows key codes (WAV), v2 multi with a generic range
// and a missing file (WAV).
std::vector<ForeignPackCase> foreignPackCases();

}  // namespace tocko::test
