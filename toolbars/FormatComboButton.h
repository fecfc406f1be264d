// CFormatComboButton: a format box's place on a toolbar. The bar keeps one
// per box; the button makes its box (its own box class, with the button's
// style and its command as control id) when it is placed on the bar,
// forwards the box's notifications to it and answers the box's format-state
// interface for the bar's idle update.
#pragma once

#include <memory>

#include "framework/Rect.h"
#include "toolbars/ToolBarFormatCombo.h"

class CFormatComboButton {
public:
    CFormatComboButton(UINT nID, DWORD dwStyle, int nWidth) : m_nID(nID), m_dwStyle(dwStyle), m_nWidth(nWidth) {}
    virtual ~CFormatComboButton();

    UINT GetCommandID() const { return m_nID; }
    int GetWidth() const { return m_nWidth; }
    DWORD GetStyle() const { return m_dwStyle; }
    CToolBarFormatCombo* GetCombo() const { return m_pCombo.get(); }
    // The box's format-state interface; null while the button has no box.
    IFormatStateSink* GetFormatStateSink() const;

    // Makes the box in the bar; FALSE (and no box) when its window cannot be
    // made.
    BOOL CreateCombo(CWnd* pBar, const CRect& rect);
    // Runs the box's operation for a combo box notification; FALSE when the
    // button has no box or the code is not one of them.
    BOOL NotifyCommand(int nCode);

protected:
    // The box object of the button's class.
    virtual CToolBarFormatCombo* NewCombo() const = 0;
    // After the window exists: the pattern boxes and the font name box fill
    // their lists at once, the font size box limits its text.
    virtual void OnComboCreated() {}

    UINT m_nID;
    DWORD m_dwStyle;
    int m_nWidth;
    std::unique_ptr<CToolBarFormatCombo> m_pCombo;
};

// The buttons of the program's boxes, each with its command, style and width.
std::unique_ptr<CFormatComboButton> CreateStyleComboButton();
std::unique_ptr<CFormatComboButton> CreateLayerComboButton();
std::unique_ptr<CFormatComboButton> CreateFontNameComboButton();
std::unique_ptr<CFormatComboButton> CreateFontSizeComboButton();
std::unique_ptr<CFormatComboButton> CreateZoomComboButton();
std::unique_ptr<CFormatComboButton> CreateFillPatternComboButton();
std::unique_ptr<CFormatComboButton> CreateLinePatternComboButton();
std::unique_ptr<CFormatComboButton> CreateLineWidthComboButton();
std::unique_ptr<CFormatComboButton> CreateLineEndComboButton(BOOL bBegin);
