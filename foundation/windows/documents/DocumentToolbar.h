#pragma once

#include <QString>

class QToolButton;

// What the toolbar of an entry window offers; SetToolbarState enables each button by its role in the state.
enum class ToolbarState {
    Opened,   // nothing shown yet: paging, 新增, the lookup and the copy
    Editing,  // a document being made or changed: 保存, 放弃, 增行, 删行 (and the window's radio buttons)
    Browsing, // a stored unapproved document shown: every browsing button
    Settled,  // approved, reversed, abandoned or nothing left to page: all but the buttons that act on a document
};

// A toolbar button's part in the states.
struct ToolbarRole {
    bool editing; // on while a document is being edited, off while browsing
    bool actsOnShown; // acts on the shown document (修改, 删除, 打印, 审核, 反审, 保存, 放弃): off once it is settled
};
bool toolbarButtonEnabled(ToolbarRole role, ToolbarState state);

// Speed-button look: the button shows its glyph only, its caption moves into the hint when it has none.
void showToolbarGlyph(QToolButton &button);
