#pragma once
// The web service's answer to "is there a newer build?" and the version comparison behind it.

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>
#include <stdexcept>

namespace tocko {

// The answer could not be used: not JSON, not an object, or a member of the wrong type.
class UpdateDocumentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct UpdateAnswer {
    bool updateAvailable = false;
    // Only http and https addresses: the address comes from the network and is handed to the
    // desktop's URL launcher, which would run any other scheme's handler.
    std::optional<QUrl> downloadUrl;
};

// True when `version` is newer than this build. Build metadata after "+" is ignored; a piece that
// is not a whole number counts as 0; missing trailing pieces count as 0.
bool isNewerVersion(const QString& version);

// Reads the body of the update address. Throws UpdateDocumentError.
UpdateAnswer readUpdateDocument(const QByteArray& body);

}  // namespace tocko
