#pragma once

// Registers the windows of stock documents, queries and alerts by class name.
void registerInventoryWindows();
