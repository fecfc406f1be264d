// CToolBarFormatCombo: the base of every combo box on a program toolbar (style,
// layer, pattern, line, font, size and zoom boxes). It shows one format of
// the selection as the toolbar's idle update hands it over, lets the user
// pick another, sends the choice to the active view when it loses the
// focus, and gives the focus back to the drawing on Enter, Esc and
// close-up. While the focus is in the box no update touches it, so that
// the user's typing is never overwritten.
//
// CToolBarPatternCombo: the owner-drawn boxes whose entries carry a number
// and show a drawn sample of it (fill pattern, line width, line pattern,
// line ends).
#pragma once

#include "framework/CmdUI.h"
#include "toolbars/FlatComboBox.h"
#include "toolbars/FormatNotify.h"

class IFormatStateSink {
public:
    virtual ~IFormatStateSink() = default;
    // TRUE when the box has updated itself from the state.
    virtual BOOL UpdateFromState(const FORMATSTATE* pState) = 0;
};

class CToolBarFormatCombo : public CFlatComboBox, public IFormatStateSink {
public:
    CToolBarFormatCombo() = default;

    // Sends the box's value from the toolbar that holds it.
    virtual void Commit(CWnd* /*pBar*/) {}
    virtual void Fill() {}
    virtual void OnSetFocus() {}
    virtual void OnKillFocus() { Commit(GetParent()); }
    virtual void OnSelChange() {}
    virtual void OnDropDown() {}
    virtual void OnCloseUp()
    {
        TakePickedEntry();
        SendFormatCode(GetParent(), FCN_RETURNFOCUS);
    }

    // Whether the box may be updated now: it has a window and the focus is
    // neither in it nor in its edit field or list.
    BOOL UpdateFromState(const FORMATSTATE* pState) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The toolbar remembers the window the box took the focus from.
    void OnFocusEntered(HWND hWndFrom) override;

    // The box's window text.
    CString GetText() const;
    // Enables or disables the box only when its state differs.
    void EnableBox(BOOL bEnable);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    int OnCreate(LPCREATESTRUCTA lpCreateStruct);

    // The end of an update: a new text arrives selected in the edit field,
    // which would show it highlighted though the focus is elsewhere.
    BOOL NoteShown()
    {
        if (m_edit.m_hWnd != nullptr && AfxGetUpdateFocus() != m_edit.m_hWnd) {
            const DWORD dwSel = GetEditSel();
            if (LOWORD(dwSel) != HIWORD(dwSel))
                SetEditSel(-1, 0);
        }
        return TRUE;
    }
    // An entry picked in the open list becomes the edit field's text before
    // the close-up hands the focus back (and so commits): the list may tell
    // of the close-up before it has written the entry into the field.
    void TakePickedEntry();
    BOOL m_bPicked = FALSE;

    DECLARE_MESSAGE_MAP()
};

class CToolBarPatternCombo : public CToolBarFormatCombo {
public:
    CToolBarPatternCombo();

    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void OnSelChange() override;
    void Commit(CWnd* pBar) override;

    virtual void DrawSample(CDC* /*pDC*/, const RECT& /*rect*/, int /*nValue*/) {}

    // The item data of the selected entry, -1 when none.
    int GetSelectedValue() const;
    // Selects the first entry with this value; none shows the box empty.
    void SelectValue(int nValue);
    void SetSampleColor(COLORREF color);
    COLORREF GetSampleColor() const { return m_crSample; }

    // The flag of the shape record this box sends and the record's field it
    // shows.
    virtual DWORD GetFlag() const = 0;

protected:
    // The value shown from the shape record: TRUE with the value (or -1 when
    // mixed) when the box is enabled.
    virtual BOOL ReadValue(const FORMATSHAPE& shape, int* pValue) = 0;
    virtual void StoreValue(FORMATSHAPE& shape, int nValue) = 0;
    BOOL UpdateFromState(const FORMATSTATE* pState) override;
    void AddValue(int nValue);

    DWORD m_dwReserved = 0;
    COLORREF m_crSample;
    COLORREF m_crBack;
    int m_nEntryHeight;
    int m_nSelected = -1;
};

class CToolBarFillPatternCombo : public CToolBarPatternCombo {
public:
    void Fill() override;
    void DrawSample(CDC* pDC, const RECT& rect, int nValue) override;
    DWORD GetFlag() const override { return FSF_FILL_PATTERN; }

protected:
    BOOL ReadValue(const FORMATSHAPE& shape, int* pValue) override;
    void StoreValue(FORMATSHAPE& shape, int nValue) override { shape.nFillPattern = nValue; }
};

class CToolBarLineWidthCombo : public CToolBarPatternCombo {
public:
    void Fill() override;
    void DrawSample(CDC* pDC, const RECT& rect, int nValue) override;
    DWORD GetFlag() const override { return FSF_LINE_WIDTH; }

protected:
    BOOL ReadValue(const FORMATSHAPE& shape, int* pValue) override;
    void StoreValue(FORMATSHAPE& shape, int nValue) override { shape.nLineWidth = nValue; }
};

class CToolBarLinePatternCombo : public CToolBarPatternCombo {
public:
    void Fill() override;
    void DrawSample(CDC* pDC, const RECT& rect, int nValue) override;
    DWORD GetFlag() const override { return FSF_LINE_PATTERN; }

protected:
    BOOL ReadValue(const FORMATSHAPE& shape, int* pValue) override;
    void StoreValue(FORMATSHAPE& shape, int nValue) override { shape.nLinePattern = nValue; }
};

class CToolBarLineEndCombo : public CToolBarPatternCombo {
public:
    // dwEndFlag: FSF_BEGIN_END or FSF_END_END.
    explicit CToolBarLineEndCombo(DWORD dwEndFlag) : m_dwEndFlag(dwEndFlag) {}
    void Fill() override;
    void DrawSample(CDC* pDC, const RECT& rect, int nValue) override;
    DWORD GetFlag() const override { return m_dwEndFlag; }

protected:
    BOOL ReadValue(const FORMATSHAPE& shape, int* pValue) override;
    void StoreValue(FORMATSHAPE& shape, int nValue) override;

    DWORD m_dwEndFlag;
};

// Whether the system is of the Windows NT family, whose pens draw patterns
// at every width.
BOOL IsNTFamilySystem();
