#pragma once

#include "core/reader/reader_frames.h"
#include "core/reader/reader_transport.h"

namespace corvanta {

// Statuses of the reply-reading commands besides the reader's own status byte
// (0 = success).
inline constexpr int NoReply = 101;    // nothing arrived
inline constexpr int ShortReply = 102; // fewer bytes than the command's reply holds

// Every reply-reading command first discards what waits in the input queue,
// and the transport drains what a failed command's reply still brings before
// the next frame: a reply that came too late for its own command must never
// pass for the next one's. A reply shorter than expected is a failure of its
// own, never a status taken from bytes an earlier reply left behind.

// Status; data receives bytes 4..19 of the reply when the status is 0.
int ReadBlock(ReaderTransport& port, quint8 block, BlockBytes& data);
// Status; serial receives bytes 3..6 of the reply when the status is 0.
int GetCardSerial(ReaderTransport& port, CardSerial& serial);
int WriteBlock(ReaderTransport& port, quint8 block, const BlockBytes& data);
// The reader sends nothing back.
void SignalDone(ReaderTransport& port);
// Gives the reader the card key; the reader sends nothing back, so this only
// gives it its time.
void LoadKey(ReaderTransport& port, const QString& keyCode);
// -1 when port n cannot be opened, else how many reply bytes the card-serial
// frame drew (0 for none). Opens and closes the port itself.
int ProbeReader(ReaderTransport& port, int n);

} // namespace corvanta
