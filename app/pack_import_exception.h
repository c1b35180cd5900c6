#pragma once
// The error of the custom pack subsystem: one sentence that the screens show unchanged.

#include <QByteArray>
#include <QException>
#include <QString>

namespace tocko {

// A QException, so a refusal raised while installing on a worker thread (QtConcurrent) reaches
// the awaiting caller as itself.
class PackImportException : public QException {
public:
    explicit PackImportException(const QString& message);

    const QString& message() const { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }
    void raise() const override { throw *this; }
    PackImportException* clone() const override { return new PackImportException(*this); }

private:
    QString message_;
    QByteArray utf8_;
};

// A file-system failure while installing or editing a pack (disk full, a name the file system
// refuses). It is not a refusal of the pack, so the screens do not show it.
class PackFileError : public QException {
public:
    explicit PackFileError(const QString& detail);

    const char* what() const noexcept override { return utf8_.constData(); }
    void raise() const override { throw *this; }
    PackFileError* clone() const override { return new PackFileError(*this); }

private:
    QByteArray utf8_;
};

}  // namespace tocko
