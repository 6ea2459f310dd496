#pragma once

// Registers the sales windows under the names the main window opens them by (Tfrm_sell, Tfrm_locate_sell).
void registerSalesWindows();
