#pragma once

class QLineEdit;
class QWidget;

// Clears every list model (SqlListModel) the window owns, releasing their statements; windows call it
// when they close.
void CloseFormQueries(QWidget *form);
// Switches the window's edit boxes (QLineEdit): mode 2 enabled on white; mode 1 the same with their text
// cleared, except boxes named "No..." or "BEdit1", which keep it; any other mode disabled on grey #DDDDDD.
// Line edits inside spin boxes, date edits and combo boxes belong to those controls and are left alone.
void SetFormEditsState(QWidget *form, int mode);
// Makes a box read-only and shows it so: the window's colour in place of the white of a box one can type in.
// SetFormEditsState keeps that look.
void showAsReadOnly(QLineEdit *box);
// Makes a box read-only on the 3D-light colour (QPalette::Midlight, Windows' COLOR_3DLIGHT), or one to type in on
// the window colour (QPalette::Base).
void setReadOnlyOnLight(QLineEdit *box, bool readOnly);
// Widens a box (edit box, drop-down list or label) to show `characters` Chinese characters, or its whole text
// (the longest item of a list) when that is longer, up to 640 px; call it again after filling the box.
void fitBoxToText(QWidget *box, int characters);
