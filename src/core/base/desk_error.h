#pragma once

#include <QString>
#include <stdexcept>

namespace corvanta {

// Everything that ends a command with a message to the operator: the kinds
// below say where it arose, the message says what went wrong. A command that
// meets one shows its message in one box and changes nothing more.
class DeskError : public std::runtime_error {
public:
    explicit DeskError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

} // namespace corvanta
