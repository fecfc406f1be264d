// CWindowComponent: a live window hosted as a child of the view over the
// component's rectangle. The rectangle lies in the component's own frame;
// every paint moves the window to the device rectangle of the component's
// bounds, so it follows scrolling, zooming and moves. The window exists only
// while the view that made it keeps it; without one, and while the component
// is dragged, the rectangle is drawn instead. The window is enabled only
// while the diagram is not in edit mode, which the diagram tells the
// component through its property-notification sink.
#pragma once

#include "framework/Wnd.h"
#include "shapes/ComponentRegistration.h"
#include "shapes/PropertyNotifySink.h"

class CWindowComponent : public CComponent {
    DECLARE_SERIAL(CWindowComponent)
    DECLARE_COMPONENT_DESCRIPTORS(CWindowComponent)
public:
    CWindowComponent();
    // The component and its rectangle; never the window.
    CWindowComponent(const CWindowComponent& other);
    CWindowComponent& operator=(const CWindowComponent&) = delete;
    // Destroys a window that still exists.
    ~CWindowComponent() override;

    // The component's record first, then the schema word and the rectangle.
    void Serialize(CArchive& ar) override;
    CComponent* Clone() const override;
    BOOL IsClosedShape() override;
    // Edit mode (390) of the diagram enables the window when it is 0.
    void OnPropertyChanged(int nId) override;
    void DrawShape(CDC* pDC) override;
    // The rectangle's corners through the own transform.
    COutline* GetBounds(COutline* pOut) override;
    // The rectangle's corners through the drawing transform.
    void BuildOutline(COutline* pOutline) override;
    // The window takes the keyboard focus; answers TRUE.
    BOOL SetFocus() override;
    // Besides the component's interfaces, the property-notification sink.
    bool QueryInterface(const GUID& iid, void** ppOut) override;

    // ---- Operations added by the window components ----
    // Takes the rectangle and finishes the component as a "Window".
    virtual BOOL Create(const RECT& rect);
    // Makes the window as a child of hWndParent; FALSE when one exists
    // already or creation fails. The base classes make none.
    virtual BOOL CreateControlWindow(HWND hWndParent);
    // Destroys the window: the system's answer, or TRUE when none exists.
    virtual BOOL DestroyControlWindow();
    // Whether hWnd lies inside the hosted window.
    virtual BOOL IsChildWindow(HWND hWnd);

    // ---- Not virtual ----
    HWND GetWindow() const { return m_wnd.m_hWnd; }
    // Hidden (440); a component without it counts as hidden.
    BOOL IsHidden();
    const RECT& GetControlRect() const { return m_rect; }
    IPropertyNotifySink* GetPropertyNotifySink() { return &m_sink; }

protected:
    // A handle that still names a window. The handle of a window destroyed
    // with its parent stays behind until a new window replaces it.
    BOOL HasControlWindow() const;

    CPropertyNotifySink m_sink;
    CWnd m_wnd;
    RECT m_rect = {0, 0, 0, 0};
};
