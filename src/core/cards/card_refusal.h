#pragma once

#include <QString>
#include <stdexcept>

namespace corvanta {

// A card that must not be made from what was given (a missing record, a list
// the card cannot hold, a choice not made). The command shows the message and
// writes nothing.
class CardRefusal : public std::runtime_error {
public:
    explicit CardRefusal(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

} // namespace corvanta
