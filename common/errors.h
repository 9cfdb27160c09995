#pragma once
// The error raised when a text cannot be read as the number, amount, date or
// digit string an operation needs. It ends the operation under way: the
// caller's shared error path shows message() and nothing is saved, so a bad
// text never turns into a plausible value such as a zero amount.
#include <QString>
#include <stdexcept>

class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};
