#pragma once

// Registers the money windows under their class names for the main window's entries.
void registerFinanceWindows();
