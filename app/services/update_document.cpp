#include "app/services/update_document.h"

#include "tocko_version.h"

#include <QStringList>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <vector>

namespace tocko {
namespace {

using nlohmann::json;

std::vector<qlonglong> versionNumbers(const QString& version) {
    std::vector<qlonglong> numbers;
    QString core = version.section(QLatin1Char('+'), 0, 0);
    // "v1.1.0" is the same version as "1.1.0".
    if (core.startsWith(QLatin1Char('v'), Qt::CaseInsensitive)) core.remove(0, 1);
    for (const QString& piece : core.split(QLatin1Char('.'))) {
        bool ok = false;
        const qlonglong number = piece.toLongLong(&ok);
        numbers.push_back(ok ? number : 0);
    }
    return numbers;
}

// A member that is absent or null counts as absent; any other type than text is an error.
std::optional<QString> textMember(const json& document, const char* key) {
    const auto it = document.find(key);
    if (it == document.end() || it->is_null()) return std::nullopt;
    if (!it->is_string()) {
        throw UpdateDocumentError(std::string("The member \"") + key + "\" is not text.");
    }
    return QString::fromStdString(it->get<std::string>());
}

std::optional<QUrl> downloadAddress(const std::optional<QString>& text) {
    if (!text || text->isEmpty()) return std::nullopt;
    const QUrl url(*text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        return std::nullopt;
    }
    return url;
}

}  // namespace

bool isNewerVersion(const QString& version) {
    const auto given = versionNumbers(version);
    const auto current = versionNumbers(QString::fromLatin1(kAppVersion));
    const std::size_t length = std::max(given.size(), current.size());
    for (std::size_t i = 0; i < length; ++i) {
        const qlonglong a = i < given.size() ? given[i] : 0;
        const qlonglong b = i < current.size() ? current[i] : 0;
        if (a != b) return a > b;
    }
    return false;
}

UpdateAnswer readUpdateDocument(const QByteArray& body) {
    json document;
    try {
        // The parser rejects ill-formed UTF-8 as well as malformed JSON.
        document = json::parse(body.constBegin(), body.constEnd());
    } catch (const json::exception& error) {
        throw UpdateDocumentError(error.what());
    }
    if (!document.is_object()) throw UpdateDocumentError("The answer is not a JSON object.");

    std::optional<QString> version = textMember(document, "latest_version");
    if (!version) version = textMember(document, "version");

    UpdateAnswer answer;
    if (version) {
        answer.updateAvailable = isNewerVersion(*version);
    } else {
        const auto flag = document.find("update_available");
        answer.updateAvailable = flag != document.end() && flag->is_boolean() && flag->get<bool>();
    }
    answer.downloadUrl = downloadAddress(textMember(document, "download_url"));
    return answer;
}

}  // namespace tocko
