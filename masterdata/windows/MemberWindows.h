#pragma once

// Registers the member window (Tfrm_hyxx) and the gift list (Tfrm_jf_set) with the main window's registry.
void registerMasterdataMemberWindows();
