#pragma once
// The manifest of a .tocko pack: parsing, and the rules that installation and loading share.

#include "app/catalog/sound_pack.h"

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace tocko {

// ordered_json, so an edited manifest keeps its member order and every member it does not touch.
using PackManifest = nlohmann::ordered_json;

// The bytes as UTF-8 JSON; none unless they hold one JSON object. Nesting is bounded so that a
// hostile manifest cannot exhaust the stack when it is written back.
std::optional<PackManifest> parseManifest(const QByteArray& bytes);

// The JSON string as text.
QString manifestText(const PackManifest& value);

// A null or a string that is empty after trimming.
bool isBlankSound(const PackManifest& value);

// The press sound that stands in for every sound a pack leaves out: the "down" of the first of
// "alpha", "space", "enter", "backspace" whose entry is an object with a non-blank "down" string.
// The path is returned as written in the manifest.
std::optional<QString> firstPressSound(const PackManifest& sounds);

// Schema 1 has the category sounds; schema 2 adds "keys", the sounds of single keys. A schema-1
// manifest reads exactly as it always did, even if it holds a member called "keys".
inline constexpr int kKeySoundsSchemaVersion = 2;

// The manifest's "schemaVersion" when it is one this program reads (1 or 2); none otherwise.
std::optional<int> manifestSchemaVersion(const PackManifest& manifest);

// The sounds one key has for one state, as a schema-2 manifest gives them: under "keys", a member
// named by the key's position ("KeyQ") holding an object with "down" and/or "up"; each a sound, a
// list of sounds (variants) or null (silence). A sound is a path, or an object {"file", "start",
// "end"} with the times in milliseconds ("start" defaults to 0, no "end" means the end of the file).
struct ManifestKeySound {
    QString keyName;
    KeyPosition position = 0;
    QString state;
    KeyClips clips;  // paths made safe; empty for silence
};

// Every key sound of a schema-2 manifest, in manifest order; none for schema 1. Throws
// PackImportException for a "keys" member that is not an object ("The pack metadata is invalid."),
// an unknown key name, a malformed sound or bad times ("Invalid <key> <state> WAV mapping."),
// and an unsafe path.
std::vector<ManifestKeySound> manifestKeySounds(const PackManifest& manifest);

// "#RRGGBB" (either letter case) as an opaque ARGB colour; none for any other text.
std::optional<std::uint32_t> parsePackColor(const QString& text);

// The colour as "#RRGGBB" in upper case, alpha dropped.
QString formatPackColor(std::uint32_t argb);

}  // namespace tocko
