/*
 * Paints the icons of one library into an off-screen bitmap, copies it to the window in one step,
 * and updates the view's context menu. OnPaint takes each position from GetItemRect, which answers
 * with two rectangles only: the icon box, or the cell for every other part. Without a library, a
 * style or a visible area nothing is drawn.
 */
#include "libraries/LibraryPreview.h"

#include <algorithm>

#include "framework/Brush.h"
#include "framework/CmdUI.h"
#include "framework/DC.h"
#include "framework/MemoryDC.h"
#include "framework/Menu.h"
#include "libraries/LibraryEnvironment.h"
#include "libraries/LibraryItem.h"
#include "libraries/LibraryViewStyle.h"
#include "libraries/SymbolLibrary.h"

BEGIN_MESSAGE_MAP(CLibraryPreview, CLibraryItemView)
ON_WM_PAINT()
ON_WM_INITMENUPOPUP()
END_MESSAGE_MAP()

CRect CLibraryPreview::GetItemRect(int nIndex, int nPart) const
{
    // The icon box as in the icons-only layout; anything else is the cell.
    return CLibraryItemView::GetItemRect(nIndex, nPart == partIcon ? partIcon : partCell);
}

void CLibraryPreview::OnPaint()
{
    PAINTSTRUCT ps;
    HDC hPaint = ::BeginPaint(m_hWnd, &ps);
    CRect rc;
    GetClientRect(&rc);
    CSymbolLibrary* pLibrary = GetLibrary();
    // BeginPaint has already run, so this way out needs its own EndPaint as well.
    if (!pLibrary || rc.IsRectEmpty() || !GetStyle()) {
        ::EndPaint(m_hWnd, &ps);
        return;
    }
    MemoryBitmap canvas(rc.Width(), rc.Height(), hPaint);
    const HDC hdc = canvas.GetDC();
    CBrush background;
    background.CreateSolidBrush(GetLibraryEnvironment().crBackground);
    ::FillRect(hdc, &rc, background);
    BorrowedDC borrowed(hdc);
    CDC& dc = borrowed.dc;
    const int s = GetStyle()->m_nIconSize;
    for (int i = 0; i < pLibrary->GetItemCount(); ++i) {
        const CRect box = GetItemRect(i, partIcon);
        if (box.bottom < 0 || box.top > rc.bottom)
            continue;
        // The icon is centred in its box: a box 40 wide with icons of 32 puts it 4 pixels in from
        // the left.
        pLibrary->GetItem(i)->DrawIcon(&dc, box.left + (box.Width() - s) / 2, box.top + (box.Height() - s) / 2, s,
                                       FALSE);
    }
    ::BitBlt(hPaint, 0, 0, rc.Width(), rc.Height(), hdc, 0, 0, SRCCOPY);
    ::EndPaint(m_hWnd, &ps);
}

void CLibraryPreview::OnInitMenuPopup(CMenu* pMenu, UINT, BOOL bSysMenu)
{
    // The dialog's owner knows nothing of this view's items: the view
    // enables its menu itself, and what it does not handle stays disabled.
    if (bSysMenu || !pMenu)
        return;
    CCmdUI state;
    state.m_pMenu = pMenu;
    state.m_nIndexMax = static_cast<UINT>(pMenu->GetMenuItemCount());
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = pMenu->GetMenuItemID(static_cast<int>(state.m_nIndex));
        // GetMenuItemID gives 0 for a separator and -1 for an entry that opens a submenu; neither
        // is a command to ask the view about.
        if (state.m_nID != 0 && state.m_nID != static_cast<UINT>(-1))
            state.DoUpdate(this, TRUE);
    }
}
