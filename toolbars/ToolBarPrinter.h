// IToolBarPrinter: the printer whose fonts the toolbar font lists name.
#pragma once

#include <windows.h>

// The printer the program prints on, which the application keeps; the font
// lists name its fonts.
class IToolBarPrinter {
public:
    virtual ~IToolBarPrinter() = default;
    // The printer's device context; null when there is no printer.
    virtual HDC GetToolBarPrinterDC() = 0;
};
