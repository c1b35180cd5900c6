#pragma once
// The files of a pack made for another program, from a folder (or its config.json) or a zip
// archive, read with the same bounds as a .tocko: at most 25 MB in all, and no name that leads
// out of the pack.

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

namespace tocko {

class ForeignPackFiles {
public:
    // source: a folder holding `configName`, that file itself, or a .zip archive holding exactly
    // one entry of that name (in any sub-folder). Throws PackImportException.
    static ForeignPackFiles open(const QString& source, const QString& configName);

    const QByteArray& config() const { return config_; }
    // A file the config names, relative to the config's folder. Throws PackImportException for
    // a name that leaves the pack or a file that is not there.
    const QByteArray& file(const QString& name);
    // Whether the pack holds a file of that name. Throws PackImportException for a name that
    // leaves the pack.
    bool has(const QString& name) const;

private:
    ForeignPackFiles() = default;

    QByteArray config_;
    std::optional<QString> folder_;           // a pack in a folder: its canonical path
    QHash<QString, QByteArray> files_;        // by name below the config's folder
    qint64 bytesRead_ = 0;
};

}  // namespace tocko
