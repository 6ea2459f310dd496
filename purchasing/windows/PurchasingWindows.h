#pragma once

// Registers the purchasing windows under their class names for the main window's entries.
void registerPurchasingWindows();
