#pragma once
// The errors of the custom pack subsystem.

#include "app/catalog/message_exception.h"

namespace tocko {

// A refusal of the pack: one sentence that the screens show unchanged.
class PackImportException : public MessageException<PackImportException> {
public:
    using MessageException::MessageException;
};

// A file-system failure while installing or editing a pack (disk full, a name the file system
// refuses). It is not a refusal of the pack, so the screens do not show it.
class PackFileError : public MessageException<PackFileError> {
public:
    using MessageException::MessageException;
};

}  // namespace tocko
