#pragma once

// Registers the customer, supplier, location and salesman windows with the main window's registry (the pickers
// are opened by the windows that need them).
void registerMasterdataPartyWindows();
