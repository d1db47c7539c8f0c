#pragma once
// Lets the window tests run without the printer's page: while it lives, the preview asks for no
// printer page information.
#include "editor/view/Preview.h"

struct TNoPrinterPage {
    TNoPrinterPage() : FOld(PreviewPrinterPageProc) { PreviewPrinterPageProc = nullptr; }
    ~TNoPrinterPage() { PreviewPrinterPageProc = FOld; }
    TNoPrinterPage(const TNoPrinterPage&) = delete;
    TNoPrinterPage& operator=(const TNoPrinterPage&) = delete;
    bool (*FOld)(TPrinterPageInfo&);
};
