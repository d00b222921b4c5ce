#pragma once

#include <QString>

namespace corvanta {

// Who is logged in, for the rest of the run; set by the login window before
// the main window exists. There is no log-out.
inline QString LoginUserName;
// The rights the login window last saw ("0" operator, "1" administrator).
// Rights checks read the account afresh instead.
inline QString LoginUserRight;

} // namespace corvanta
