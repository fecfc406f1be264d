// The editing controller's answers to the view's context-menu request and to
// the colour requests of the controls that live in the view: the window
// components' controls and the in-place text editor.
#include "editing/DiagramController.h"

#include "document/DiagramModel.h"
#include "editing/ViewShell.h"
#include "framework/DC.h"
#include "resources/res_editing.h"
#include "shapes/TextComponent.h"
#include "shapes/TextEditWnd.h"

void CDiagramController::OnContextMenu(CWnd*, CPoint point)
{
    IDiagramModel* pDiagram = GetModel();
    const HWND hHost = m_pHostWnd != nullptr ? m_pHostWnd->GetSafeHwnd() : nullptr;
    if (pDiagram == nullptr || !pDiagram->IsEditMode() || hHost == nullptr) {
        // Outside editing the view's own handling decides.
        SetMsgHandled(FALSE);
        return;
    }
    POINT screen = point;
    // From the keyboard (Shift+F10, the menu key) there is no point: the
    // menu opens at the drawing area's corner.
    if (screen.x == -1 && screen.y == -1) {
        screen = POINT{1, 1};
        ::ClientToScreen(hHost, &screen);
    }
    CWnd* pOwner = m_pHostWnd->GetTopLevelParent();
    if (IViewShell* pShell = GetViewShell())
        pShell->ShowContextMenu(GetContextMenuId(), screen, pOwner != nullptr ? pOwner : m_pHostWnd);
}

UINT CDiagramController::GetContextMenuId() const
{
    return m_selection.GetSize() > 0 ? IDR_DIAGRAM_OBJECT_CONTEXT : IDR_DIAGRAM_CONTEXT;
}

HBRUSH CDiagramController::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    const HBRUSH hBrush = GetControlColors(pDC, pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr, nCtlColor);
    // No brush: the view's default processing paints the control.
    if (hBrush == nullptr)
        SetMsgHandled(FALSE);
    return hBrush;
}

HBRUSH CDiagramController::GetControlColors(CDC* pDC, HWND hControl, UINT nCtlColor)
{
    if (pDC == nullptr || pDC->GetSafeHdc() == nullptr)
        return nullptr;
    if (nCtlColor == CTLCOLOR_EDIT && hControl != nullptr && m_pTextInEdit) {
        CTextEditWnd* pEditor = m_pTextInEdit->GetEditWindow();
        if (pEditor != nullptr && pEditor->GetSafeHwnd() == hControl) {
            if (HBRUSH hFill = m_pTextInEdit->ApplyFill(pDC))
                return hFill;
        }
    }
    if (nCtlColor > CTLCOLOR_STATIC || nCtlColor == CTLCOLOR_SCROLLBAR)
        return nullptr;
    const int nBack = nCtlColor == CTLCOLOR_EDIT || nCtlColor == CTLCOLOR_LISTBOX ? COLOR_WINDOW : COLOR_BTNFACE;
    pDC->SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
    pDC->SetBkColor(::GetSysColor(nBack));
    return ::GetSysColorBrush(nBack);
}
