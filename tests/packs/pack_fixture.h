#pragma once
// Builders for the pack tests: archives written with libzip, WAV bytes, a valid manifest to vary.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace tocko::test {

// A short 16-bit mono PCM WAV.
QByteArray wavBytes(int frames = 64);

// A 16-bit mono WAV of about `bytes` bytes holding a decaying noise burst, like a recorded key:
// it compresses about as badly as real recordings. `seed` varies the noise.
QByteArray keyRecording(std::uint32_t seed, int bytes);

// A manifest that installs: "alpha" down and up, "space" down, all files under "sounds/".
nlohmann::ordered_json validManifest(const std::string& id = "test-pack");

enum class Stored { deflate, store };

// An archive assembled entry by entry, in order, and written by libzip.
class ArchiveBuilder {
public:
    ArchiveBuilder& file(const QString& name, const QByteArray& data, Stored how = Stored::deflate);
    ArchiveBuilder& directory(const QString& name);
    ArchiveBuilder& symlink(const QString& name, const QByteArray& target);
    // manifest.json (under `prefix`) and the WAVs the valid manifest names.
    ArchiveBuilder& pack(const nlohmann::ordered_json& manifest, const QString& prefix = {});
    QByteArray bytes() const;

private:
    struct Entry {
        QString name;
        QByteArray data;
        Stored how;
        enum class Kind { file, directory, symlink } kind;
    };
    std::vector<Entry> entries_;
};

// The archive with the uncompressed size that the local headers and the central directory declare
// for every entry rewritten, the way a zip bomb lies about its content.
QByteArray withDeclaredSizes(QByteArray archive, quint32 declared);
// The archive with the CRC-32 that the headers give for every entry rewritten, as damage would.
QByteArray withCrcs(QByteArray archive, quint32 crc);

// Writes bytes to a file in `dir` and returns its path.
QString writeArchive(const QTemporaryDir& dir, const QByteArray& bytes, const QString& name = "pack.tocko");

// Every file below `folder`, relative and sorted.
QStringList filesBelow(const QString& folder);

}  // namespace tocko::test
