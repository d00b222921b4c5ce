#pragma once

#include <QString>

namespace corvanta {

// The words for an account's right, as the accounts page and its list show
// them.
namespace account_text {
inline const QString kOperatorRight = QStringLiteral("操作员");
inline const QString kAdministratorRight = QStringLiteral("管理员");
} // namespace account_text

} // namespace corvanta
