#pragma once
// The config.json of a Mechvibes-format pack, in any of its three shapes, read into what the
// importer needs: which recording (a file, or a part of one) each physical key plays on its
// press and release.
//
//  - version 1: "key_define_type" "single" (one "sound" file; "defines" maps a key code to
//    [start ms, duration ms]) or "multi" (a key code to a file name, null for silence);
//  - version 2 ("version": 2): the same, with "soundup" for the releases of a single-file pack;
//    in either version "<code>-up" members for releases, "{a-b}" in a file name for the files
//    a..b, and in a file-per-key pack "sound" and "soundup" for the keys without a file;
//  - the separate schema with "config_version" "2": "audio_file", "definitions" of key names
//    (KeyboardEvent.code) each with "timing" [[start ms, end ms] press, [start ms, end ms]
//    release], and "options"."recommended_volume".
// Key codes of the first two are libuiohook's.

#include "app/catalog/key_positions.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tocko {

// A config larger than this is not a config.
inline constexpr qsizetype kMechvibesConfigLimit = 1024 * 1024;

// One recording in the source pack: a file as the config names it, whole or from startMs to endMs.
struct ForeignClip {
    QString file;
    double startMs = 0.0;
    std::optional<double> endMs;
};

struct ForeignKeySound {
    KeyPosition position = 0;
    QString label;  // the key as the config names it, for messages
    bool down = true;
    QList<ForeignClip> variants;  // empty: silent; several: one drawn at random per stroke
};

struct MechvibesConfig {
    QString id;
    QString name;
    QString author;
    double volume = 1.0;  // 0..1, applied to the recordings
    std::vector<ForeignKeySound> keys;
    // A file-per-key pack's generic press and release: the files of its range, of which each key
    // that has no file of its own (or names a missing one) is given one.
    QList<ForeignClip> genericDown;
    QList<ForeignClip> genericUp;
    QStringList unmappedKeys;  // key codes or names the position table does not know, sorted
};

// Throws PackImportException with a sentence for a config that is not a JSON object, is too
// large, or has a definition that cannot be read (negative times, no length, a bad file range).
MechvibesConfig readMechvibesConfig(const QByteArray& bytes);

}  // namespace tocko
