// IHostWindow: a graphic that lives in a window of its own answers it with
// that window. No level of the diagram viewport answers it; the viewport
// levels ask for it before they touch a window directly.
#pragma once

#include <windows.h>

class IHostWindow {
public:
    virtual HWND GetHostWindowHandle() = 0;

protected:
    ~IHostWindow() = default;
};
