#pragma once

// Registers the four Excel import wizards (CustomerImportForm, SupplierImportForm, SalesmanImportForm,
// ProductImportForm) with the main window's window registry; the product import opens only for an operator with
// "增加管理商品".
void registerMasterdataImportWindows();
