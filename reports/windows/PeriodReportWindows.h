#pragma once

// Registers the order reports, the movement summary, the price check and the designable reports under their
// class names.
void registerPeriodReportWindows();
