#pragma once

// Registers the member window (MemberForm) and the gift list (PointsGiftListForm) with the main window's registry.
void registerMasterdataMemberWindows();
