#pragma once

// Registers the foundation's windows that the main window opens by class name.
void registerFoundationWindows();
