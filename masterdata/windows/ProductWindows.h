#pragma once

// Registers the product list (ProductListForm) and the category editor (CategoryEditorForm) with the main window's
// window registry.
void registerMasterdataProductWindows();
