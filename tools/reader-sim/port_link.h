#pragma once

#include <QString>

namespace readersim {

// Links <ports>/com<N> to the pseudo-terminal, where the card software looks
// for port COMn. False with the reason in error when the folder or the link
// cannot be made.
bool linkPort(const QString& portsDir, int com, const QString& terminal, QString& error);

// Ends the process on SIGTERM, SIGINT or SIGHUP, taking a link made by
// linkPort with it.
void exitCleanlyOnSignals();

} // namespace readersim
