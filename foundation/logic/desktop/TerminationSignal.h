#pragma once

class QCoreApplication;

// Turns SIGTERM into an exit of the application's event loops (nested modal loops included), so the
// program ends through its normal path: windows closed, open transactions rolled back, the data module
// closed and its set lock released. Call once, after the application object exists.
void quitOnTerminationSignal(QCoreApplication &app);
