/*
 * Keeps a list of panes (command id, style, text width, text) and mirrors it into the common
 * status control. SetIndicators fills the list; UpdateAllPanes turns the widths into part edges,
 * and UpdatePaneText sends one pane's text and drawing style. During command updates OnUpdateCmdUI
 * offers each pane to the handlers through a CStatusCmdUI, whose calls come back to the pane
 * setters. Once the list holds panes, the window-text messages read and write pane 0 instead of
 * the control's own text.
 */
#include "framework/StatusBar.h"

#include <algorithm>

#include "framework/CmdUI.h"
#include "framework/FrameWnd.h"

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
ON_WM_SIZE()
ON_MESSAGE(WM_SETTEXT, &CStatusBar::OnSetText)
ON_MESSAGE(WM_GETTEXT, &CStatusBar::OnGetText)
ON_MESSAGE(WM_GETTEXTLENGTH, &CStatusBar::OnGetTextLength)
END_MESSAGE_MAP()

namespace {
// The room around a pane's text inside its borders.
constexpr int kPaneBorder = 6;
// The control takes at most this many parts.
constexpr int kMaxPanes = 255;

// The state of a status pane while its command's update handler runs.
class CStatusCmdUI : public CCmdUI {
public:
    CStatusBar* m_pBar = nullptr;
    void Enable(BOOL bOn) override
    {
        m_bEnableChanged = TRUE;
        // The bit is taken out first and put back only for a pane that is off, so the other style
        // bits stay as they were.
        UINT nStyle = m_pBar->GetPaneStyle(static_cast<int>(m_nIndex)) & ~SBPS_DISABLED;
        m_pBar->SetPaneStyle(static_cast<int>(m_nIndex), bOn ? nStyle : (nStyle | SBPS_DISABLED));
    }
    // A checked pane looks pushed out.
    void SetCheck(int nCheck) override
    {
        UINT nStyle = m_pBar->GetPaneStyle(static_cast<int>(m_nIndex)) & ~SBPS_POPOUT;
        m_pBar->SetPaneStyle(static_cast<int>(m_nIndex), nCheck ? (nStyle | SBPS_POPOUT) : nStyle);
    }
    void SetRadio(BOOL bOn) override { SetCheck(bOn ? 1 : 0); }
    void SetText(LPCSTR lpszText) override { m_pBar->SetPaneText(static_cast<int>(m_nIndex), lpszText); }
};
} // namespace

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) { return CreateEx(pParentWnd, 0, dwStyle, nID); }

BOOL CStatusBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID)
{
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&icc);
    m_dwStyle = SplitBarStyle(dwStyle);
    // The frame places the bar; the control neither moves nor sizes itself.
    dwStyle |= dwCtrlStyle | CCS_NOPARENTALIGN | CCS_NOMOVEY | CCS_NODIVIDER | CCS_NORESIZE;
    if (!CWnd::Create(STATUSCLASSNAMEA, nullptr, dwStyle, CRect(0, 0, 0, 0), pParentWnd, nID))
        return FALSE;
    // Texts are measured and drawn in the same font.
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    return TRUE;
}

HFONT CStatusBar::GetBarFont() const
{
    // WM_GETFONT gives null when no font has been set, and also when there is no window yet, so
    // SetIndicators can measure either way.
    HFONT hFont = reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0));
    return hFont != nullptr ? hFont : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
    // A refused list leaves the present panes untouched, because this check comes before the
    // assignment.
    if (nIDCount < 0 || nIDCount > kMaxPanes || (nIDCount > 0 && lpIDArray == nullptr))
        return FALSE;
    m_panes.assign(static_cast<size_t>(nIDCount), Pane());
    BOOL bResult = TRUE;
    HDC hDC = ::GetDC(nullptr);
    // Extents depend on the selected font, so the bar's font goes in before measuring and the old
    // one goes back before the DC is released.
    HGDIOBJ hOldFont = ::SelectObject(hDC, GetBarFont());
    for (int i = 0; i < nIDCount; i++) {
        Pane& pane = m_panes[static_cast<size_t>(i)];
        pane.nID = lpIDArray[i];
        if (pane.nID == ID_SEPARATOR) {
            pane.nStyle = SBPS_NOBORDERS | SBPS_STRETCH;
            continue;
        }
        // A missing string does not stop the loop: the pane stays, with width 0, so pane indexes
        // still match lpIDArray.
        if (!pane.strText.LoadString(pane.nID)) {
            bResult = FALSE;
            continue;
        }
        SIZE size = {};
        ::GetTextExtentPoint32A(hDC, pane.strText, pane.strText.GetLength(), &size);
        pane.cxText = size.cx;
    }
    ::SelectObject(hDC, hOldFont);
    ::ReleaseDC(nullptr, hDC);
    // Edges go before texts, since a text can only be set in a part that exists.
    UpdateAllPanes(TRUE, TRUE);
    return bResult;
}

int CStatusBar::CommandToIndex(UINT nIDFind) const
{
    for (int i = 0; i < GetCount(); i++) {
        if (m_panes[static_cast<size_t>(i)].nID == nIDFind)
            return i;
    }
    return -1;
}

UINT CStatusBar::GetItemID(int nIndex) const
{
    return IsValidIndex(nIndex) ? m_panes[static_cast<size_t>(nIndex)].nID : 0;
}

void CStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    ::SetRectEmpty(lpRect);
    if (IsValidIndex(nIndex))
        ::SendMessageA(m_hWnd, SB_GETRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpRect));
}

void CStatusBar::GetPaneText(int nIndex, CString& rString) const
{
    if (IsValidIndex(nIndex))
        rString = m_panes[static_cast<size_t>(nIndex)].strText;
    else
        rString.Empty();
}

CString CStatusBar::GetPaneText(int nIndex) const
{
    CString str;
    GetPaneText(nIndex, str);
    return str;
}

BOOL CStatusBar::SetPaneText(int nIndex, LPCSTR lpszNewText, BOOL bUpdate)
{
    if (!IsValidIndex(nIndex))
        return FALSE;
    Pane& pane = m_panes[static_cast<size_t>(nIndex)];
    LPCSTR lpszText = lpszNewText != nullptr ? lpszNewText : "";
    // The same text again would only make the pane flicker.
    if (pane.strText == lpszText)
        return TRUE;
    // With bUpdate FALSE only the list changes. The same text sent later returns above without
    // drawing, so the control catches up only when something else calls UpdatePaneText.
    pane.strText = lpszText;
    if (bUpdate)
        UpdatePaneText(nIndex);
    return TRUE;
}

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const
{
    if (!IsValidIndex(nIndex)) {
        nID = 0;
        nStyle = 0;
        cxWidth = 0;
        return;
    }
    const Pane& pane = m_panes[static_cast<size_t>(nIndex)];
    nID = pane.nID;
    nStyle = pane.nStyle;
    cxWidth = pane.cxText;
}

void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth)
{
    if (!IsValidIndex(nIndex))
        return;
    Pane& pane = m_panes[static_cast<size_t>(nIndex)];
    pane.nID = nID;
    // The XOR leaves the stretch bit set only if the old and new styles differ in it; that or a
    // new width moves the edges. Negative widths count as 0.
    BOOL bNewWidth = pane.cxText != std::max(cxWidth, 0) || ((pane.nStyle ^ nStyle) & SBPS_STRETCH);
    pane.cxText = std::max(cxWidth, 0);
    BOOL bNewStyle = pane.nStyle != nStyle;
    pane.nStyle = nStyle;
    if (bNewWidth)
        UpdateAllPanes(TRUE, FALSE);
    if (bNewStyle)
        UpdatePaneText(nIndex);
}

UINT CStatusBar::GetPaneStyle(int nIndex) const
{
    return IsValidIndex(nIndex) ? m_panes[static_cast<size_t>(nIndex)].nStyle : 0;
}

void CStatusBar::SetPaneStyle(int nIndex, UINT nStyle)
{
    if (!IsValidIndex(nIndex))
        return;
    Pane& pane = m_panes[static_cast<size_t>(nIndex)];
    // Update handlers may set an unchanged style at each pass; stopping here spares the control a
    // redraw.
    if (pane.nStyle == nStyle)
        return;
    BOOL bNewWidth = (pane.nStyle ^ nStyle) & SBPS_STRETCH;
    pane.nStyle = nStyle;
    if (bNewWidth)
        UpdateAllPanes(TRUE, FALSE);
    UpdatePaneText(nIndex);
}

void CStatusBar::UpdatePaneText(int nIndex)
{
    if (m_hWnd == nullptr || !IsValidIndex(nIndex))
        return;
    const Pane& pane = m_panes[static_cast<size_t>(nIndex)];
    // SB_SETTEXT takes the part number in the low byte of wParam and the drawing type above it, so
    // pane 2 with SBT_POPOUT (0x0200) sends 0x0202. The disabled and stretch bits are this class's
    // own and are masked off.
    UINT nDrawStyle = pane.nStyle & (SBT_NOBORDERS | SBT_POPOUT | SBT_OWNERDRAW);
    LPCSTR lpszText = (pane.nStyle & SBPS_DISABLED) ? "" : static_cast<LPCSTR>(pane.strText);
    ::SendMessageA(m_hWnd, SB_SETTEXTA, static_cast<WPARAM>(nIndex) | nDrawStyle, reinterpret_cast<LPARAM>(lpszText));
}

void CStatusBar::UpdateAllPanes(BOOL bUpdateRects, BOOL bUpdateText)
{
    if (m_hWnd == nullptr)
        return;
    if (bUpdateRects) {
        int nCount = GetCount();
        RECT rcClient;
        ::GetClientRect(m_hWnd, &rcClient);
        // Receives the side border's width, the top and bottom border's height, and the gap
        // between parts.
        int borders[3] = {};
        ::SendMessageA(m_hWnd, SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders));
        int cxGap = std::max(borders[2], 0);
        // The width the panes need; the first stretching pane gets the rest.
        int cxNeeded = std::max(borders[0], 0);
        for (const Pane& pane : m_panes)
            cxNeeded += pane.cxText + kPaneBorder + cxGap;
        // With a client width of 400, borders {0, 2, 2}, a stretching pane of text width 0 and a
        // plain one of 40, cxNeeded is 8 + 48 = 56 and cxExtra 344; the right edges become 350 and
        // 398. In a bar too narrow for its panes cxExtra is 0.
        int cxExtra = std::max(0, static_cast<int>(rcClient.right) - cxNeeded);
        // At least one part is sent: with no panes its edge stays -1, which tells the control to
        // run it to the right border.
        std::vector<int> rights(static_cast<size_t>(std::max(nCount, 1)), -1);
        int x = std::max(borders[0], 0);
        BOOL bStretched = FALSE;
        for (int i = 0; i < nCount; i++) {
            const Pane& pane = m_panes[static_cast<size_t>(i)];
            x += pane.cxText + kPaneBorder;
            if ((pane.nStyle & SBPS_STRETCH) && !bStretched) {
                x += cxExtra;
                bStretched = TRUE;
            }
            rights[static_cast<size_t>(i)] = x;
            x += cxGap;
        }
        ::SendMessageA(m_hWnd, SB_SETPARTS, static_cast<WPARAM>(std::max(nCount, 1)),
                       reinterpret_cast<LPARAM>(rights.data()));
    }
    if (bUpdateText) {
        for (int i = 0; i < GetCount(); i++)
            UpdatePaneText(i);
    }
}

CSize CStatusBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    // Only the height is added to here: a text height of 13, a vertical border of 2 and a window
    // border of 1 add 13 + 4 + 2 = 19.
    CSize size = CControlBar::CalcFixedLayout(bStretch, bHorz);
    HDC hDC = ::GetDC(nullptr);
    HGDIOBJ hOldFont = ::SelectObject(hDC, GetBarFont());
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(hDC, &tm);
    ::SelectObject(hDC, hOldFont);
    ::ReleaseDC(nullptr, hDC);
    int borders[3] = {};
    ::SendMessageA(m_hWnd, SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders));
    // The text, the room above and below it, and the panes' edges.
    size.cy += tm.tmHeight + 2 * std::max(borders[1], 1) + 2 * ::GetSystemMetrics(SM_CYBORDER);
    return size;
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    CStatusCmdUI state;
    state.m_pBar = this;
    state.m_pOther = this;
    state.m_nIndexMax = static_cast<UINT>(GetCount());
    // The state's own index is the loop counter, so the overrides in CStatusCmdUI find the pane
    // being updated.
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; state.m_nIndex++) {
        state.m_nID = GetItemID(static_cast<int>(state.m_nIndex));
        // The bar's own update handlers first, then the frame's routing.
        // Panes are never disabled for want of a handler: an indicator
        // without one simply shows its text.
        if (CWnd::OnCmdMsg(state.m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr))
            continue;
        state.DoUpdate(pTarget, FALSE);
    }
    UpdateDialogControls(pTarget, bDisableIfNoHndler);
}

void CStatusBar::OnSize(UINT, int, int)
{
    // The control handles the new size first; the edges are then worked out again because the
    // stretching pane depends on the bar's width.
    Default();
    UpdateAllPanes(TRUE, FALSE);
}

LRESULT CStatusBar::OnSetText(WPARAM, LPARAM lParam)
{
    // The window text is pane 0's: the frame's status texts go there.
    if (GetCount() == 0)
        return Default();
    return SetPaneText(0, reinterpret_cast<LPCSTR>(lParam));
}

LRESULT CStatusBar::OnGetText(WPARAM wParam, LPARAM lParam)
{
    if (GetCount() == 0)
        return Default();
    int nMax = static_cast<int>(wParam);
    LPSTR lpszDest = reinterpret_cast<LPSTR>(lParam);
    if (nMax <= 0 || lpszDest == nullptr)
        return 0;
    const CString& str = m_panes[0].strText;
    // One byte is kept for the terminator: a 10-byte buffer takes 9 characters of a longer text,
    // and 9 is returned.
    int nLen = std::min(str.GetLength(), nMax - 1);
    memcpy(lpszDest, static_cast<LPCSTR>(str), static_cast<size_t>(nLen));
    lpszDest[nLen] = '\0';
    return nLen;
}

LRESULT CStatusBar::OnGetTextLength(WPARAM, LPARAM)
{
    if (GetCount() == 0)
        return Default();
    // Taken from the same stored text as OnGetText, so a buffer of this length plus one holds it
    // whole, even while pane 0 is disabled.
    return m_panes[0].strText.GetLength();
}
