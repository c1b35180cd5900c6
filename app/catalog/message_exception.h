#pragma once
// The base of the application's own errors that carry one sentence (a pack refused, a file that
// could not be written, the settings storage failing). A QException, so an error raised on a
// worker thread (QtConcurrent) reaches the awaiting caller as its own type.

#include <QByteArray>
#include <QException>
#include <QString>

namespace tocko {

template <typename Derived>
class MessageException : public QException {
public:
    explicit MessageException(const QString& message) : message_(message), utf8_(message.toUtf8()) {}

    const QString& message() const { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }
    void raise() const override { throw static_cast<const Derived&>(*this); }
    QException* clone() const override { return new Derived(static_cast<const Derived&>(*this)); }

private:
    QString message_;
    QByteArray utf8_;
};

}  // namespace tocko
