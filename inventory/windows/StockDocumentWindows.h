#pragma once

// Registers the stocktaking, transfer and lending windows with the main window's entries.
void registerStockDocumentWindows();
