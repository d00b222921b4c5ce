#pragma once

namespace corvanta {

class CardStore;
class MainWindow;

// The record and card windows: created once, hidden, after an accepted login
// and reused for the whole run; each is handed to the tab that opens it, and
// the main window owns them all.
void createRecordWindows(CardStore& db, MainWindow* mainWindow);

} // namespace corvanta
