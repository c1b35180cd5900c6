#pragma once
// The errors of the custom pack subsystem.

#include "app/catalog/message_exception.h"

namespace tocko {

// A refusal of the pack: one sentence that the screens show unchanged.
class PackImportException : public MessageException<PackImportException> {
public:
    // tooLarge: the pack passes a size limit; callers that speak of another kind of pack say so
    // in their own words.
    enum class Reason { refused, tooLarge };
    explicit PackImportException(const QString& message, Reason reason = Reason::refused)
        : MessageException(message), reason_(reason) {}
    Reason reason() const { return reason_; }

private:
    Reason reason_;
};

// The refusal of a pack whose distinct sounds, decoded, would pass what the engine holds for one pack.
inline const QString kDecodedSoundLimitMessage = QStringLiteral("The pack's sounds last more than 2.5 minutes in all.");

// A file-system failure while installing or editing a pack (disk full, a name the file system
// refuses). It is not a refusal of the pack, so the screens do not show it.
class PackFileError : public MessageException<PackFileError> {
public:
    using MessageException::MessageException;
};

}  // namespace tocko
