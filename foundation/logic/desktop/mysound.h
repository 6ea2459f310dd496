#pragma once

// The click of the main window's side bar when it is shown or hidden: <program>/win32/change1.wav,
// played without waiting; a missing file or player plays nothing.
class mysound {
  public:
    static bool start();
};
