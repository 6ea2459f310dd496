#pragma once

// The click of the main window's side bar when its active group changes: <program>/win32/change.wav,
// played without waiting; a missing file or player plays nothing.
class mysoundthread {
  public:
    static bool start();
};
