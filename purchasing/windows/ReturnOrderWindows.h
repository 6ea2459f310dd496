#pragma once

// Registers the return and purchase-order windows under their class names for the main window's entries.
void registerReturnAndOrderWindows();
