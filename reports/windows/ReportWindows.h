#pragma once

// Registers the report windows under their class names.
void registerReportsWindows();
