#pragma once

class QWidget;

// Clears every list model (SqlListModel) the window owns, releasing their statements; windows call it
// when they close.
void CloseFormQueries(QWidget *form);
// Switches the window's edit boxes (QLineEdit): mode 2 enabled on white; mode 1 the same with their text
// cleared, except boxes named "No..." or "BEdit1", which keep it; any other mode disabled on grey #DDDDDD.
// Line edits inside spin boxes, date edits and combo boxes belong to those controls and are left alone.
void SetFormEditsState(QWidget *form, int mode);
// Does nothing; callers may call it after their own steps.
void EmptyHook();
