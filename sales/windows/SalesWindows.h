#pragma once

// Registers the sales windows the main window opens by class name (Tfrm_sell, Tfrm_locate_sell).
void registerSalesWindows();
