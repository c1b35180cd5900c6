#include "app/pack_import_exception.h"

namespace tocko {

PackImportException::PackImportException(const QString& message)
    : message_(message), utf8_(message.toUtf8()) {}

PackFileError::PackFileError(const QString& detail) : utf8_(detail.toUtf8()) {}

}  // namespace tocko
