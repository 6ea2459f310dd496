#pragma once

// Registers the base-settings, defaults, initialisation, viewer, tutorial and about windows with the main
// window's registry, and installs the program-wide hint window.
void registerBaseSettingsWindows();
