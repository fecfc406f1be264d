// IViewShell: what the diagram views and their editing controller need of
// the application's shell: the context menus, the commands a double click
// on a view runs, and the print preview's view. The shell (the toolbar kit's
// managers) lies above the editor; the application installs an IViewShell
// over it at start-up. Without one no context menu opens, a double click
// only beeps and print preview shows the framework's own preview view.
#pragma once

#include <windows.h>

class CWnd;
struct CRuntimeClass;

class IViewShell {
public:
    // Shows the menu resource's first popup at the screen point, owned by
    // pOwner, and sends the chosen command to it; the chosen id, or 0.
    virtual UINT ShowContextMenu(UINT nMenuId, POINT ptScreen, CWnd* pOwner) = 0;
    // Runs the command the user tied to a double click on views of nViewId;
    // FALSE when there is none.
    virtual BOOL OnViewDoubleClick(CWnd* pView, int nViewId) = 0;
    // The class of the print preview's view.
    virtual CRuntimeClass* GetPreviewViewClass() = 0;

protected:
    ~IViewShell() = default;
};

// The installed shell, or null.
IViewShell* GetViewShell();
// Installs the shell (null removes it) and answers the one it replaces.
IViewShell* SetViewShell(IViewShell* pShell);
