// CKitColorBar: the kit's colour palette window: swatches of a palette in
// rows of a given number of columns, with an optional automatic button above
// them and an optional button below that opens the colour dialog. It lives
// as a child window or drops down as a popup from a button; choosing a
// colour (click, or Enter on the keyboard's cell) sends WM_KIT_COLORCHOSEN to
// its owner and closes a popup; Esc or a click elsewhere closes a popup
// without a choice. Each swatch has the colour's name as its tooltip, from
// the kit's colour-name map. A popup that may be torn off has a strip above
// its cells: dragging the strip closes the popup and leaves the same colours
// in a floating palette window (CKitColorPaletteWnd) that keeps telling the
// popup's owner of every choice.
#pragma once

#include <windows.h>

#include <vector>

#include "framework/Point.h"
#include "framework/Rect.h"
#include "framework/Size.h"
#include "framework/String.h"
#include "framework/ToolTipCtrl.h"
#include "framework/Wnd.h"
#include "toolbarkit/KitIds.h"

class CPalette;

class CKitColorBar : public CWnd {
public:
    CKitColorBar() = default;
    ~CKitColorBar() override;

    // Cells of the bar: swatch indexes from 0, and the two buttons.
    enum { kNone = -1, kAutomaticCell = -2, kOtherCell = -3, kTearOffCell = -4 };
    enum { kCellSize = 18, kMargin = 3, kButtonHeight = 22, kTearOffHeight = 9 };

    // Set-up, before the window is made.
    void SetPalette(CPalette* pPalette);
    void SetColors(const std::vector<COLORREF>& colors) { m_colors = colors; }
    void SetColumnsNumber(int nColumns) { m_nColumns = nColumns > 0 ? nColumns : 1; }
    void EnableAutomaticButton(LPCSTR lpszLabel, COLORREF crAutomatic, BOOL bEnable = TRUE);
    void EnableOtherButton(LPCSTR lpszLabel, BOOL bEnable = TRUE);
    void SetCommandID(UINT nID) { m_nCommandID = nID; }
    // A dropped popup offers its tear-off strip; the floating palette it
    // leaves is known by nTearOffID (one window an id) and has the title.
    void EnableTearOff(UINT nTearOffID, LPCSTR lpszTitle);
    UINT GetTearOffID() const { return m_nTearOffID; }
    const CString& GetTearOffTitle() const { return m_strTearOffTitle; }
    // Takes the colours, columns, buttons, command, colour and tear-off of
    // another bar (a set-up object).
    void CopySettings(const CKitColorBar& src);
    UINT GetCommandID() const { return m_nCommandID; }
    // The colour shown as selected.
    void SetColor(COLORREF color);
    COLORREF GetColor() const { return m_color; }

    // A child window at the point given.
    BOOL Create(CWnd* pParent, UINT nID, CPoint ptTopLeft);
    // A popup below or above the screen rectangle of the button that drops
    // it; the object deletes itself when it closes.
    static CKitColorBar* DropDown(const CKitColorBar& settings, CWnd* pOwner, const RECT& rcButtonScreen);

    CSize CalcSize() const;
    CRect GetCellRect(int nCell) const;
    // The cell under a point of the client area, or kNone.
    int HitTest(CPoint point) const;
    int GetCellCount() const { return static_cast<int>(m_colors.size()); }
    COLORREF GetCellColor(int nCell) const { return m_colors[static_cast<size_t>(nCell)]; }
    int GetHotCell() const { return m_nHotCell; }
    BOOL IsPopup() const { return m_bPopup; }
    BOOL HasTearOffStrip() const { return m_bPopup && m_nTearOffID != 0; }
    // The tooltip text of a swatch (its colour's name).
    BOOL GetCellTip(int nCell, CString& rText);

    // The kit's map from colour to name, for the tooltips of every bar.
    static void SetColorName(COLORREF color, LPCSTR lpszName);
    static BOOL GetColorName(COLORREF color, CString& rName);

    // The colour dialog behind the other button: TRUE and the colour when
    // the user chose one. Tests stand in for it.
    using ColorDialogFn = BOOL (*)(HWND hOwner, COLORREF& rColor);
    static ColorDialogFn SetColorDialog(ColorDialogFn pfn);

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

    void Paint(HDC hdc);
    void SetHotCell(int nCell);
    void Choose(int nCell);
    void Close();
    void MoveHot(int dx, int dy);
    // Leaves the floating palette at the screen point where the strip was
    // dragged to, and closes the popup.
    void TearOff(CPoint ptScreen);
    void AddTips();
    HWND NotifyTarget() const;

    std::vector<COLORREF> m_colors;
    int m_nColumns = 8;
    BOOL m_bAutomatic = FALSE;
    CString m_strAutomatic;
    COLORREF m_crAutomatic = 0;
    BOOL m_bOther = FALSE;
    CString m_strOther;
    UINT m_nCommandID = 0;
    UINT m_nTearOffID = 0;
    CString m_strTearOffTitle;
    BOOL m_bTearing = FALSE;
    CPoint m_ptTearStart;
    COLORREF m_color = static_cast<COLORREF>(-2);
    int m_nHotCell = kNone;
    BOOL m_bPopup = FALSE;
    BOOL m_bClosing = FALSE;
    BOOL m_bInDialog = FALSE;
    HWND m_hWndOwner = nullptr;
    CToolTipCtrl m_toolTip;
};
