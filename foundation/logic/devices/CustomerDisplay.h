#pragma once

#include <QString>

// The customer display: a pole display on a serial port, raw 8N1, opened through the device map ("COM1" is
// port 1). One port per process, as the display library it stands in for; calls without an open port do
// nothing.

// Opens port `port` at `baud` (a port opened before is closed first); true when the display is open.
bool com_init(int port, int baud);
// Writes `length` bytes of `text`; true when all of them were taken within a second.
bool com_send(const char *text, int length);
// Closes the display's port.
bool com_rest();
bool customerDisplayOpen();

// Shows a value and lights one lamp: frame one is ESC "QA", the value's bytes and CR; frame two is ESC "s" and
// the indicator ("1" price, "2" amount due, "3" amount received, "4" change). Any other indicator sends frame
// one again as the second frame.
void ShowOnCustomerDisplay(const QString &value, const QString &indicator);
