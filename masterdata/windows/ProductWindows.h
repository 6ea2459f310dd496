#pragma once

// Registers the product list (Tfrm_spzl) and the category editor (Tfrm_splebei_new) with the main window's
// window registry.
void registerMasterdataProductWindows();
