#pragma once

// Registers the four Excel import wizards (Tfrm_khpump, Tfrm_gyspum, Tfrm_ywypup, Tfrm_spzlpump) with the
// main window's window registry; the product import opens only for an operator with "增加管理商品".
void registerMasterdataImportWindows();
