#pragma once
// Reading a file chosen from outside (a screenshot, a pack archive, a settings file) with a bound
// on its size: a file over the bound is refused from its size alone, and even a file that grows
// while it is read, or reports no size at all, costs at most the bound plus one byte.

#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace tocko {

class BoundedReadError : public std::runtime_error {
public:
    enum class Reason { missing, tooLarge, unreadable };
    BoundedReadError(Reason reason, const std::string& what) : std::runtime_error(what), reason_(reason) {}
    Reason reason() const { return reason_; }

private:
    Reason reason_;
};

// The whole file, when it holds at most maxBytes bytes (exactly maxBytes is accepted). Throws
// BoundedReadError: missing when there is no such file, tooLarge when it holds more (decided
// from the open file's size before anything is read, so a sparse 1 GB file is refused at once),
// unreadable when it cannot be opened or read, or is not a regular file.
QByteArray readBoundedFile(const QString& path, qint64 maxBytes);

}  // namespace tocko
