// CFormatComboButton: a format box's place on a toolbar. It is a kit toolbar
// button, so that the Customize sheet's catalogue can hold a copy of it and
// a bar given a copy makes the box: the button makes its box (its own box
// class, with the button's style and its command as control id) when it is
// placed on the bar, forwards the box's notifications to it and answers the
// box's format-state interface for the bar's idle update.
//
// Each box has its own button class; copies are made through the run-time
// class, so every class can be made empty and filled by CopyFrom.
#pragma once

#include <memory>

#include "framework/Rect.h"
#include "toolbarkit/KitToolbarButton.h"
#include "toolbars/ToolBarFormatCombo.h"

class CFormatComboButton : public CKitToolbarButton {
    DECLARE_DYNCREATE(CFormatComboButton)
public:
    CFormatComboButton() = default;
    CFormatComboButton(UINT nID, DWORD dwStyle, int nWidth);
    ~CFormatComboButton() override;

    UINT GetCommandID() const { return m_nID; }
    int GetWidth() const { return m_nWidth; }
    DWORD GetStyle() const { return m_dwStyle; }
    CToolBarFormatCombo* GetCombo() const { return m_pCombo.get(); }
    // The box's format-state interface; null while the button has no box.
    IFormatStateSink* GetFormatStateSink() const;

    // The command, style and width; never the box, which belongs to the bar
    // the button stands on.
    void CopyFrom(const CKitToolbarButton& src) override;

    // Makes the box in the bar; FALSE (and no box) when its window cannot be
    // made.
    BOOL CreateCombo(CWnd* pBar, const CRect& rect);
    // Runs the box's operation for a combo box notification; FALSE when the
    // button has no box or the code is not one of them.
    BOOL NotifyCommand(int nCode);

protected:
    // The box object of the button's class (null for the base).
    virtual CToolBarFormatCombo* NewCombo() const { return nullptr; }
    // After the window exists: the pattern boxes and the font name box fill
    // their lists at once.
    virtual void OnComboCreated() {}

    DWORD m_dwStyle = 0;
    int m_nWidth = 0;
    std::unique_ptr<CToolBarFormatCombo> m_pCombo;
};

#define DECLARE_FORMAT_COMBO_BUTTON(class_name)                                                                       \
    class class_name : public CFormatComboButton {                                                                    \
        DECLARE_DYNCREATE(class_name)                                                                                 \
    public:                                                                                                           \
        class_name();                                                                                                 \
                                                                                                                      \
    protected:                                                                                                        \
        CToolBarFormatCombo* NewCombo() const override;                                                               \
        void OnComboCreated() override;                                                                               \
    };

DECLARE_FORMAT_COMBO_BUTTON(CStyleComboButton)
DECLARE_FORMAT_COMBO_BUTTON(CLayerComboButton)
DECLARE_FORMAT_COMBO_BUTTON(CFontNameComboButton)
DECLARE_FORMAT_COMBO_BUTTON(CFontSizeComboButton)
DECLARE_FORMAT_COMBO_BUTTON(CZoomComboButton)
DECLARE_FORMAT_COMBO_BUTTON(CFillPatternComboButton)
DECLARE_FORMAT_COMBO_BUTTON(CLinePatternComboButton)
DECLARE_FORMAT_COMBO_BUTTON(CLineWidthComboButton)
DECLARE_FORMAT_COMBO_BUTTON(CBeginLineEndComboButton)
DECLARE_FORMAT_COMBO_BUTTON(CEndLineEndComboButton)

// The button of the box of command nID, or null when the command has none.
std::unique_ptr<CFormatComboButton> CreateFormatComboButton(UINT nID);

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
