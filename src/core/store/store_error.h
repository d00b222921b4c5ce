#pragma once

#include <QString>
#include <stdexcept>

namespace corvanta {

// A database failure, carrying the database layer's own text; commands catch it
// and show it in the standard error box, then carry on.
class StoreError : public std::runtime_error {
public:
    explicit StoreError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// A write refused because its row would repeat a unique key (a building name,
// a card number, a user name), typically one another desk stored meanwhile.
class DuplicateKeyError : public StoreError {
public:
    using StoreError::StoreError;
};

} // namespace corvanta
