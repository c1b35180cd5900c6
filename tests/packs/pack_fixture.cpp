#include "tests/packs/pack_fixture.h"

#include <QDataStream>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryFile>

#include <zip.h>

#include <sys/stat.h>
#include <cmath>
#include <stdexcept>

namespace tocko::test {

QByteArray wavBytes(int frames) {
    QByteArray wav;
    QDataStream out(&wav, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    const quint32 dataSize = frames * 2;
    out.writeRawData("RIFF", 4);
    out << quint32(36 + dataSize);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(44100) << quint32(88200) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << dataSize;
    for (int i = 0; i < frames; ++i) out << qint16((i % 16) * 1000 - 8000);
    return wav;
}

QByteArray keyRecording(std::uint32_t seed, int bytes) {
    const int frames = bytes / 2;
    QByteArray wav = wavBytes(frames);
    char* sample = wav.data() + (wav.size() - 2 * frames);
    for (int i = 0; i < frames; ++i, sample += 2) {
        seed = seed * 1664525u + 1013904223u;
        const double envelope = std::exp(-double(i) / 6000.0);
        const auto value = std::int16_t(double(std::int16_t(seed >> 16)) * (0.02 + envelope));
        sample[0] = char(value & 0xFF);
        sample[1] = char((value >> 8) & 0xFF);
    }
    return wav;
}

nlohmann::ordered_json validManifest(const std::string& id) {
    return {
        {"schemaVersion", 1},
        {"id", id},
        {"name", "Test Pack"},
        {"kind", "WARM / LINEAR"},
        {"key", "TP"},
        {"color", "#2251FF"},
        {"sounds",
         {{"alpha", {{"down", "sounds/a-down.wav"}, {"up", "sounds/a-up.wav"}}},
          {"space", {{"down", "sounds/space.wav"}}}}},
    };
}

ArchiveBuilder& ArchiveBuilder::file(const QString& name, const QByteArray& data, Stored how) {
    entries_.push_back({name, data, how, Entry::Kind::file});
    return *this;
}

ArchiveBuilder& ArchiveBuilder::directory(const QString& name) {
    entries_.push_back({name, {}, Stored::store, Entry::Kind::directory});
    return *this;
}

ArchiveBuilder& ArchiveBuilder::symlink(const QString& name, const QByteArray& target) {
    entries_.push_back({name, target, Stored::store, Entry::Kind::symlink});
    return *this;
}

ArchiveBuilder& ArchiveBuilder::pack(const nlohmann::ordered_json& manifest, const QString& prefix) {
    file(prefix + "manifest.json", QByteArray::fromStdString(manifest.dump()));
    for (const char* name : {"sounds/a-down.wav", "sounds/a-up.wav", "sounds/space.wav"})
        file(prefix + name, wavBytes());
    return *this;
}

QByteArray ArchiveBuilder::bytes() const {
    QTemporaryFile target;
    if (!target.open()) throw std::runtime_error("no temporary file");
    target.close();
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(target.fileName()).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) throw std::runtime_error("zip_open failed");
    for (const Entry& entry : entries_) {
        const QByteArray name = entry.name.toUtf8();
        if (entry.kind == Entry::Kind::directory) {
            zip_dir_add(archive, name.constData(), ZIP_FL_ENC_UTF_8);
            continue;
        }
        zip_source_t* source = zip_source_buffer(archive, entry.data.constData(), entry.data.size(), 0);
        const zip_int64_t index = zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) throw std::runtime_error(zip_strerror(archive));
        zip_set_file_compression(archive, index, entry.how == Stored::store ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
        if (entry.kind == Entry::Kind::symlink)
            zip_file_set_external_attributes(archive, index, 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777) << 16);
    }
    if (zip_close(archive) != 0) throw std::runtime_error("zip_close failed");
    QFile written(target.fileName());
    written.open(QIODevice::ReadOnly);
    return written.readAll();
}

QString writeArchive(const QTemporaryDir& dir, const QByteArray& bytes, const QString& name) {
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

QStringList filesBelow(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

namespace {

// Rewrites one 32-bit field of every local header and central directory record.
QByteArray withHeaderField(QByteArray archive, int localOffset, int centralOffset, quint32 value) {
    const auto patch = [&](const QByteArray& signature, int offset) {
        for (qsizetype at = archive.indexOf(signature); at >= 0; at = archive.indexOf(signature, at + 4)) {
            for (int i = 0; i < 4; ++i) archive[at + offset + i] = char((value >> (8 * i)) & 0xFF);
        }
    };
    patch(QByteArray("PK\x03\x04", 4), localOffset);
    patch(QByteArray("PK\x01\x02", 4), centralOffset);
    return archive;
}

}  // namespace

QByteArray withDeclaredSizes(QByteArray archive, quint32 declared) {
    return withHeaderField(std::move(archive), 22, 24, declared);
}

QByteArray withCrcs(QByteArray archive, quint32 crc) { return withHeaderField(std::move(archive), 14, 16, crc); }

}  // namespace tocko::test
