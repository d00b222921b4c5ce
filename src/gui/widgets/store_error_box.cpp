/*
 * Shows a store failure in the error box, with the engine's lines as details, and keeps one flag
 * so a lost server is told once until storeAnswered clears it.
 */
#include "gui/widgets/store_error_box.h"

#include "gui/widgets/message_box.h"

#include <QStringList>
#include <algorithm>

namespace corvanta {

namespace {

bool lostConnectionTold = false;

// The engine's words are the lines without a Chinese character in them.
bool isEngineWords(const QString& line) {
    return !line.isEmpty() &&
           std::none_of(line.begin(), line.end(), [](QChar c) { return c.unicode() >= 0x2E80; });
}

} // namespace

void showStoreError(QWidget* parent, const StoreError& error) {
    const bool lost = dynamic_cast<const ServerUnreachableError*>(&error) != nullptr;
    if (lost && lostConnectionTold)
        return;
    // Any other error clears the flag, so the next lost connection is told again.
    lostConnectionTold = lost;
    QStringList words;
    QStringList engineWords;
    for (const QString& line : error.message().split(u'\n'))
        (isEngineWords(line) ? engineWords : words) << line;
    // If one group is empty, as when every line holds a character at or above U+2E80, the whole
    // message shows alone.
    if (engineWords.isEmpty() || words.isEmpty())
        MessageBox::error(parent, error.message());
    else
        MessageBox::error(parent, words.join(u'\n'), engineWords.join(u'\n'));
}

void storeAnswered() {
    lostConnectionTold = false;
}

} // namespace corvanta
