#include "toolbars/FormatComboButton.h"

#include "resources/res_app.h"
#include "toolbars/ToolBarBoxes.h"
#include "toolbars/ToolBarMetrics.h"

CFormatComboButton::~CFormatComboButton()
{
    if (m_pCombo != nullptr && m_pCombo->m_hWnd != nullptr)
        m_pCombo->DestroyWindow();
}

IFormatStateSink* CFormatComboButton::GetFormatStateSink() const
{
    return m_pCombo != nullptr && m_pCombo->m_hWnd != nullptr ? m_pCombo.get() : nullptr;
}

BOOL CFormatComboButton::CreateCombo(CWnd* pBar, const CRect& rect)
{
    std::unique_ptr<CToolBarFormatCombo> pCombo(NewCombo());
    if (!pCombo->Create(m_dwStyle | WS_CHILD, rect, pBar, m_nID))
        return FALSE;
    m_pCombo = std::move(pCombo);
    OnComboCreated();
    return TRUE;
}

BOOL CFormatComboButton::NotifyCommand(int nCode)
{
    if (m_pCombo == nullptr || m_pCombo->m_hWnd == nullptr)
        return FALSE;
    switch (nCode) {
    case CBN_SELCHANGE:
        m_pCombo->OnSelChange();
        return TRUE;
    case CBN_SETFOCUS:
        m_pCombo->OnSetFocus();
        return TRUE;
    case CBN_KILLFOCUS:
        m_pCombo->OnKillFocus();
        return TRUE;
    case CBN_DROPDOWN:
        m_pCombo->OnDropDown();
        return TRUE;
    case CBN_CLOSEUP:
        m_pCombo->OnCloseUp();
        return TRUE;
    default:
        return FALSE;
    }
}

namespace {

// The editable drop-down of the text boxes, and the font list's owner-drawn
// sorted form of it.
constexpr DWORD kEditableStyle = 0x10210002;
constexpr DWORD kFontNameStyle = 0x10210352;
// The pattern boxes are owner-drawn drop-down lists.
constexpr DWORD kPatternStyle = (kEditableStyle & ~static_cast<DWORD>(CBS_SORT | 0x3)) | CBS_DROPDOWNLIST |
                                CBS_OWNERDRAWVARIABLE;

template <class TCombo>
class CSimpleComboButton : public CFormatComboButton {
public:
    using CFormatComboButton::CFormatComboButton;

protected:
    CToolBarFormatCombo* NewCombo() const override { return new TCombo; }
};

template <class TCombo>
class CFilledComboButton : public CSimpleComboButton<TCombo> {
public:
    using CSimpleComboButton<TCombo>::CSimpleComboButton;

protected:
    void OnComboCreated() override { this->m_pCombo->Fill(); }
};

class CLineEndComboButton : public CFormatComboButton {
public:
    CLineEndComboButton(UINT nID, DWORD dwStyle, int nWidth, DWORD dwEndFlag)
        : CFormatComboButton(nID, dwStyle, nWidth), m_dwEndFlag(dwEndFlag)
    {
    }

protected:
    CToolBarFormatCombo* NewCombo() const override { return new CToolBarLineEndCombo(m_dwEndFlag); }
    void OnComboCreated() override { m_pCombo->Fill(); }
    DWORD m_dwEndFlag;
};

int Chars(int n, int nExtra) { return n * GetToolBarCharWidth() + nExtra; }

} // namespace

std::unique_ptr<CFormatComboButton> CreateStyleComboButton()
{
    return std::make_unique<CSimpleComboButton<CToolBarStyleCombo>>(ID_FORMAT_STYLE, kEditableStyle, Chars(20, 7));
}

std::unique_ptr<CFormatComboButton> CreateLayerComboButton()
{
    return std::make_unique<CSimpleComboButton<CToolBarLayerCombo>>(ID_FORMAT_LAYER, kEditableStyle, Chars(20, 7));
}

std::unique_ptr<CFormatComboButton> CreateFontNameComboButton()
{
    return std::make_unique<CFilledComboButton<CToolBarFontNameCombo>>(ID_FORMAT_FONT, kFontNameStyle, Chars(48, 0));
}

std::unique_ptr<CFormatComboButton> CreateFontSizeComboButton()
{
    return std::make_unique<CSimpleComboButton<CToolBarFontSizeCombo>>(ID_FORMAT_FONT_SIZE, kEditableStyle,
                                                                       Chars(10, 7));
}

std::unique_ptr<CFormatComboButton> CreateZoomComboButton()
{
    return std::make_unique<CSimpleComboButton<CToolBarZoomCombo>>(ID_VIEW_ZOOM_CUSTOM, kEditableStyle,
                                                                   Chars(12, 10));
}

std::unique_ptr<CFormatComboButton> CreateFillPatternComboButton()
{
    return std::make_unique<CFilledComboButton<CToolBarFillPatternCombo>>(ID_FORMAT_FILL_PATTERN, kPatternStyle,
                                                                          Chars(12, 7));
}

std::unique_ptr<CFormatComboButton> CreateLinePatternComboButton()
{
    // Five entries need no scroll bar.
    return std::make_unique<CFilledComboButton<CToolBarLinePatternCombo>>(
        ID_FORMAT_LINE_PATTERN, kPatternStyle & ~static_cast<DWORD>(WS_VSCROLL), Chars(12, 10));
}

std::unique_ptr<CFormatComboButton> CreateLineWidthComboButton()
{
    return std::make_unique<CFilledComboButton<CToolBarLineWidthCombo>>(ID_FORMAT_LINE_WIDTH, kPatternStyle,
                                                                        Chars(12, 10));
}

std::unique_ptr<CFormatComboButton> CreateLineEndComboButton(BOOL bBegin)
{
    return std::make_unique<CLineEndComboButton>(bBegin ? ID_FORMAT_BEGIN_LINEEND : ID_FORMAT_END_LINEEND,
                                                 kPatternStyle, Chars(8, 7), bBegin ? FSF_BEGIN_END : FSF_END_END);
}
