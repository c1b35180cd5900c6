#include "app/ui/sections/support/support_validation.h"

#include <QRegularExpression>

namespace tocko::ui {

std::optional<QString> requiredField(const QString& text) {
    if (text.trimmed().isEmpty()) return QStringLiteral("This field is required");
    return std::nullopt;
}

std::optional<QString> emailError(const QString& text) {
    static const QRegularExpression address(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || address.match(trimmed).hasMatch()) return std::nullopt;
    return QStringLiteral("Enter an email like ") + QLatin1String(kSampleEmail);
}

}  // namespace tocko::ui
