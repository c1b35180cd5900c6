#pragma once
// The manifest of a .tocko pack: parsing, and the rules that installation and loading share.

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>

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

// "#RRGGBB" (either letter case) as an opaque ARGB colour; none for any other text.
std::optional<std::uint32_t> parsePackColor(const QString& text);

// The colour as "#RRGGBB" in upper case, alpha dropped.
QString formatPackColor(std::uint32_t argb);

}  // namespace tocko
