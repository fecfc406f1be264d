// A host window for the control components, made by the test as the view
// would be, and the classes of hosted controls as a table.
#pragma once

#include <functional>

#include "framework/Wnd.h"
#include "shapes/ButtonControlComponent.h"
#include "shapes/EditControlComponent.h"
#include "shapes/ListBoxControlComponent.h"
#include "shapes/RichEditControlComponent.h"

class CHostWindow {
public:
    CHostWindow()
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = "LorvaneControlHost";
        ::RegisterClassA(&wc); // a second registration fails harmlessly
        m_wnd.Attach(::CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 400, 300,
                                       nullptr, nullptr, wc.hInstance, nullptr));
    }
    HWND Get() const { return m_wnd.m_hWnd; }
    void Destroy() { m_wnd.DestroyWindow(); }

private:
    CWnd m_wnd;
};

struct ControlClass {
    const char* pszWindowClass;
    const char* pszCaption;
    const char* pszArchiveName;
    std::function<CChildControlComponent*()> make;
};

inline const ControlClass* ControlClasses()
{
    static const ControlClass classes[4] = {
        {"Edit", "Button", "c3b", [] { return new CEditControlComponent; }},
        {"Button", "Button", "c3c", [] { return new CButtonControlComponent; }},
        {"RichEdit20A", "", "c3d", [] { return new CRichEditControlComponent; }},
        {"ListBox", "", "c3e", [] { return new CListBoxControlComponent; }},
    };
    return classes;
}
const int kControlClassCount = 4;

// A made control with one reference held by the test.
inline CChildControlComponent* NewControl(const ControlClass& c, const RECT& rect)
{
    CChildControlComponent* p = c.make();
    p->AddRef();
    p->Create(rect);
    return p;
}
