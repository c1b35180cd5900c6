#include "app/services/endpoints.h"

#include "app/services/dev_environment.h"

namespace tocko {

QString tockoUpdateUrl = defaultUpdateUrl();
QString tockoFeedbackUrl = defaultFeedbackUrl();

QString defaultUpdateUrl() {
    return QString::fromLatin1(kProductBaseUrl) + QStringLiteral("/api/v1/updates/windows/latest");
}

QString defaultFeedbackUrl() {
    return QString::fromLatin1(kProductBaseUrl) + QStringLiteral("/api/v1/feedback");
}

void resolveEndpoints(const DevEnvironment& environment) {
    tockoUpdateUrl = environment[QStringLiteral("TOCKO_UPDATE_URL")].value_or(defaultUpdateUrl());
    tockoFeedbackUrl = environment[QStringLiteral("TOCKO_FEEDBACK_URL")].value_or(defaultFeedbackUrl());
}

}  // namespace tocko
