#pragma once

class QWidget;

// Keeps a window inside the free area of the screen it opens on: one larger than that area is shrunk to it,
// one that runs past an edge is moved back. Call it when the window is shown.
void fitOnScreen(QWidget *window);
// Every window the program shows from now on is fitted on its screen when it is first shown (menus, tips and
// splash pictures excepted).
void keepWindowsOnScreen();
